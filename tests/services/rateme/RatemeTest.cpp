#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/GameObject.h"
#include "services/rateme/RatemeLevelHandler.h"
#include "services/rateme/StarHandler.h"
#include "tests/services/ads/AdsFixture.h"
#include "ui/dialogs/MessageBox.h"

using namespace engine;
using adstest::AdsTest;

namespace {

class RatemeTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        hub = Hub();
    }
    // A won level: the handler gets the id and a continuation that counts.
    void Win(int level) {
        handler()->CompleteLevel("level_" + std::to_string(level), [this] { ++continued; });
        Frames(1);
    }
    RatemeLevelHandler* handler() { return RatemeLevelHandler::Instance(); }
    MessageBox* Box() {
        MessageBox* box = MessageBox::_instance.get();
        return box && box->gameObject()->activeInHierarchy() ? box : nullptr;
    }
    void Press(const Ref<Button>& b) {
        ASSERT_TRUE(b);
        b->onClick.Invoke();
        Frames(1);
    }
    StarHandler* Stars() {
        MessageBox* box = Box();
        return box ? box->GetComponentInChildren<StarHandler>(false) : nullptr;
    }
    // A restart: the handler is made again from its template.
    void Restart() {
        Destroy(handler()->gameObject());
        Frames(1);
        handler();
    }
    SDKManager* hub = nullptr;
    int continued = 0;
};

TEST_F(RatemeTest, ThreeNewLevelsBringThePromptAndEachAnswerIsRemembered) {
    Win(1);
    Win(2);
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(Box(), nullptr);
    Win(2);  // a replay counts nothing
    EXPECT_EQ(continued, 3);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(Prefs::GetString("Rateme_nowLevel"), "level_1,level_2");

    Win(3);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->messageText->text(), "Are you enjoying DrivingGame ?");
    EXPECT_EQ(continued, 3) << "the continuation waits for the answer";
    EXPECT_EQ(Prefs::GetString("Rateme_preLevel"), "level_1,level_2,level_3");
    EXPECT_EQ(Prefs::GetInt("Rateme_nowShowRateme"), 1);

    // "Yes" turns the box into the star panel; "maybe later" only closes it.
    Press(Box()->yesButton);
    ASSERT_NE(Stars(), nullptr);
    EXPECT_EQ(continued, 3);
    Stars()->MaybeClicked();
    Frames(1);
    EXPECT_EQ(continued, 4);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(hub->IsRatemeDisabled());
    EXPECT_EQ(Prefs::GetInt("rating maybelater tap times {0}"), 1);

    // Three more new levels for the next prompt; "No" closes it.
    Win(4);
    Win(5);
    EXPECT_EQ(Box(), nullptr);
    Win(6);
    ASSERT_NE(Box(), nullptr);
    Press(Box()->noButton);
    EXPECT_EQ(continued, 7);
    EXPECT_EQ(Box(), nullptr);

    // A third prompt never comes in the same run...
    Win(7), Win(8), Win(9);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(continued, 10);
    // ...but after a restart the counter starts again, the snapshot kept.
    Restart();
    EXPECT_EQ(Prefs::GetInt("Rateme_nowShowRateme"), 0);
    Win(10);
    ASSERT_NE(Box(), nullptr) << "three new levels since the last prompt";

    // "Never" ends prompting for good.
    Press(Box()->yesButton);
    Stars()->NeverClicked();
    Frames(1);
    EXPECT_TRUE(hub->IsRatemeDisabled());
    Restart();
    Win(11), Win(12), Win(13);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatemeTest, AStarOpensTheRatePageAndSwitchesThePromptOff) {
    Win(1), Win(2), Win(3);
    Press(Box()->yesButton);
    StarHandler* stars = Stars();
    ASSERT_NE(stars, nullptr);
    Frames(1);
    // The stars know their place and fill up to the one under the pointer.
    auto children = stars->StarRoot->transform()->children();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[3]->gameObject()->GetComponent<StarButton>()->ID, 3);
    stars->HoverStar(2);
    EXPECT_EQ(children[2]->gameObject()->GetComponent<Image>()->sprite(), stars->SelectedSprite.get());
    EXPECT_EQ(children[3]->gameObject()->GetComponent<Image>()->sprite(), stars->UnselectedSprite.get());

    stars->StarClicked();
    Frames(1);
    EXPECT_EQ(continued, 3);
    EXPECT_TRUE(hub->IsRatemeDisabled());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("details?id=com.studio.drivinggame"), std::string::npos) << opened[0];
}

TEST_F(RatemeTest, IdListsAndTheNextSceneMode) {
    std::vector<std::string> ids;
    RatemeLevelHandler::String2List(ids, "");
    EXPECT_TRUE(ids.empty());
    RatemeLevelHandler::String2List(ids, ",a,,b");
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "", "b"})) << "only a leading empty piece goes";
    EXPECT_EQ(RatemeLevelHandler::List2String({"a", "b"}), "a,b");

    // Shown after the next scene has loaded; the continuation ran at once.
    handler()->onlyShowDiaglogAfterGameCompleteMenu = false;
    Win(1), Win(2), Win(3);
    EXPECT_EQ(continued, 3);
    EXPECT_EQ(Box(), nullptr);
    SceneManager::LoadSceneFromJson("Next", {{"objects", nlohmann::json::array()}});
    Frames(1);
    EXPECT_NE(Box(), nullptr);
}

}  // namespace
