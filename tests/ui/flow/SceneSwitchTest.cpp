/*
 * Switches scenes through a loading panel, at once and in the background, and works the level
 * panel by its show and hide calls and by a mouse drag. Each test starts in "ingame" with the
 * game's own data and preferences held in memory, so a finished switch shows as a different active
 * scene name. Loads requested through the panel need frames to run before that name changes.
 */
#include <filesystem>

#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "ui/pages/PageSelect.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "ui/flow/SceneLoading.h"
#include "ui/levels/LevelAndScenePanelControl.h"

using namespace engine;

namespace {

const std::filesystem::path kData = std::filesystem::path(GAME_SOURCE_DIR) / "data";

class SceneSwitchTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
        Resources::SetRoot(kData / "Resources");
        ASSERT_TRUE(SceneManager::Configure(kData));
        SceneManager::LoadSceneNow("ingame");
    }
    void TearDown() override {
        // Preferences close last, the reverse of SetUp, so they stay open while the engine fixture
        // is taken down.
        EngineTest::TearDown();
        Prefs::Close();
    }
    std::string Active() { return SceneManager::GetActiveScene()->name; }
    // A switch panel with its progress display.
    SceneLoading* MakePanel(bool withProgress) {
        GameObject* go = GameObject::Create("Switch");
        go->AddComponent<RectTransform>();
        auto* panel = go->AddComponent<SceneLoading>();
        // Without progress the three display fields stay unset, and the load has to work without
        // them.
        if (withProgress) {
            GameObject* root = GameObject::Create("Progress");
            root->transform()->SetParent(go->transform());
            panel->loadingProcessInfoRoot = root;
            panel->loadingPercentText = root->AddComponent<Text>();
            GameObject* bar = GameObject::Create("Bar");
            bar->transform()->SetParent(root->transform());
            panel->loadingSprite = bar->AddComponent<Image>();
        }
        return panel;
    }
};

TEST_F(SceneSwitchTest, EmptyNameLoadsTheFirstSceneOfTheBuild) {
    SceneLoading* panel = MakePanel(false);
    Frames(1);
    Log::Capture cap;
    panel->LoadScene(std::string());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "ApplicationLoadLevel -> index0 -> isAsyncFalse Time "));
    Frames(1);
    EXPECT_EQ(Active(), "Splash");
}

TEST_F(SceneSwitchTest, AsyncLoadShowsProgressAndActivatesAfterASecond) {
    SceneLoading* panel = MakePanel(true);
    Frames(1);
    EXPECT_FALSE(panel->loadingProcessInfoRoot->activeSelf());  // nothing loading
    Time::SetTimeScale(0);  // the hold runs on real time
    panel->LoadScene(std::string("Loading"));
    // Five frames bring the display to 0.9, shown as "90.00%", while the old scene stays active
    // until the hold is over.
    Frames(5);
    EXPECT_EQ(Active(), "ingame");
    EXPECT_TRUE(panel->loadingProcessInfoRoot->activeSelf());
    EXPECT_EQ(panel->loadingPercentText->text(), "90.00%");
    EXPECT_FLOAT_EQ(panel->loadingSprite->fillAmount(), 0.9f);
    // With scaled time stopped, a hold counted in game time would never end and "Loading" would
    // not become active.
    Seconds(1.05);
    EXPECT_EQ(Active(), "Loading");
}

TEST_F(SceneSwitchTest, LevelPanelShowsAndHidesByScaleWithoutTweens) {
    GameObject* go = GameObject::Create("Panel");
    auto* panel = go->AddComponent<LevelAndScenePanelControl>();
    Frames(1);
    EXPECT_EQ(LevelAndScenePanelControl::instance(), panel);
    EXPECT_FALSE(panel->isShow);
    // Hiding a panel that is already hidden must still bring the scale to 0. No frame runs between
    // the calls and the checks, so both take effect at once.
    panel->Hide();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 0);
    panel->Show();
    EXPECT_TRUE(panel->isShow);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);
}

TEST_F(SceneSwitchTest, DraggingTheLevelPanelTurnsToTheNextPage) {
    SceneManager::LoadSceneNow("Garage");
    Frames(2);
    // The garage's Play button opens the level panel.
    GameObject::Find("Canvas/LevelPanel")->transform()->SetLocalScale(Vector3::one());
    auto* pages = dynamic_cast<RectTransform*>(GameObject::Find("Canvas/LevelPanel/Pages")->transform());
    ASSERT_NE(pages, nullptr);
    float start = pages->anchoredPosition().x;
    Input::SetMousePosition(Vector2(1000, 360));
    Input::SetMouseButton(0, true);
    Frames(1);
    // The first pass repeats x = 1000, then 14 moves of 50 carry the pointer 700 to the left, one
    // move per frame so that the drag is seen as motion.
    for (int x = 1000; x >= 300; x -= 50) {
        Input::SetMousePosition(Vector2(static_cast<float>(x), 360));
        Frames(1);
    }
    Input::SetMouseButton(0, false);
    // The release leaves the pages to settle by themselves; they end one page width of 1280 to the
    // left, at index 1.
    Seconds(2);
    EXPECT_NEAR(pages->anchoredPosition().x, start - 1280, 2.0f);
    auto* pager = GameObject::Find("Canvas/LevelPanel")->GetComponent<PageSelect>();
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->nowPage, 1);
}

}  // namespace
