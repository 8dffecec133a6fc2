/*
 * Loads the game's own scenes and steps the clock to check how one scene gives way to another
 * behind a fade or the loading screen, and how the level panel shows the saved records and starts
 * a level. The fixture opens empty in-memory preferences, resets the records and then points the
 * engine at the data folder; tests change records before they load the garage. Several tests look
 * just before and just after an expected moment, so their waiting times belong to the fade and
 * loading times they check. The target of the loading screen and the running fade overlay are
 * static state, shared by whatever asks for a change.
 */
#include <filesystem>

#include "core/flow/ChangeScene.h"
#include "core/flow/FadeEffect.h"
#include "core/flow/Loading.h"
#include "core/flow/LoadingPos.h"
#include "core/levels/LevelIcon.h"
#include "core/levels/LevelListMaker.h"
#include "core/main/Main.h"
#include "core/records/LevelDataRecord.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/UserDataRecord.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ScriptHooks.h"
#include "engine/tween/Tween.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

const std::filesystem::path kData = std::filesystem::path(GAME_SOURCE_DIR) / "data";

class Listener : public Behaviour {
public:
    // A count and not a flag, so a message delivered twice is noticed.
    int fadeChanges = 0;
    void FadeChange() { ++fadeChanges; }
    // The fade sends its message by name, and this entry is what lets that name reach the method.
    static void Reflect(TypeInfo<Listener>& t) { t.method("FadeChange", &Listener::FadeChange); }
};

class SceneFlowTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Opened before the records are reset, so they start from empty preferences and don't
        // touch a saved game on disk.
        Prefs::OpenInMemory();
        RecordDataExtensions::ResetRecordStore();
        Resources::SetRoot(kData / "Resources");
        // A fatal failure here keeps the test body from running without its scenes.
        ASSERT_TRUE(SceneManager::Configure(kData));
        // The cover's width and the distance between level pages below are both expected to be
        // 1280.
        Screen::SetSize(1280, 720);
    }
    void TearDown() override {
        // The engine goes first, so anything that runs while its objects are destroyed still finds
        // the preferences open.
        EngineTest::TearDown();
        Prefs::Close();
    }
    float ChangerAlpha() {
        GameObject* go = GameObject::Find("changer");
        // The value -1 lies outside the range of an alpha, so a missing changer can't pass for a
        // transparent one.
        return go ? go->GetComponent<ChangeScene>()->nowalpha : -1;
    }
    std::string Active() { return SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name : ""; }
};

TEST_F(SceneFlowTest, ChangerCoversLoadsAndUncoversInRealTimeWhateverTheTimeScale) {
    for (float scale : {1.0f, 0.0f}) {
        SceneManager::LoadSceneNow("ingame");
        Time::SetTimeScale(scale);
        // The 2 is alpha per second. At 0.4 s the cover stands at 0.8, at 0.5 s it is full and the
        // load happens, and by 1.0 s it has faded away. The last look comes at about 1.1 s. With a
        // time scale of 0 the same figures must hold.
        ChangeScene::StartChange("Garage", 2);
        Frames(1);
        EXPECT_NE(GameObject::Find("changer"), nullptr);
        Seconds(0.4);
        EXPECT_EQ(Active(), "ingame") << scale;
        EXPECT_NEAR(ChangerAlpha(), 0.8f, 0.05f);
        Seconds(0.15);  // full cover at about 0.5 s, the load lands at the end of that frame
        EXPECT_EQ(Active(), "Garage") << scale;
        EXPECT_NE(GameObject::Find("changer"), nullptr);  // it survives its own load
        Seconds(0.55);
        EXPECT_EQ(GameObject::Find("changer"), nullptr) << scale;
        Time::SetTimeScale(1);
    }
}

TEST_F(SceneFlowTest, ChangerDrawsItsCoverThroughTheGui) {
    SceneManager::LoadSceneNow("ingame");
    ChangeScene::StartChange("Garage", 2);
    Seconds(0.25);
    bool drawn = false;
    for (auto& c : GUI::DrawList())
        if (c.kind == GuiDrawCommand::Kind::Texture && c.rect.width == 1280 && c.color.a > 0.3f && c.color.a < 0.7f)
            drawn = true;
    EXPECT_TRUE(drawn);
}

TEST_F(SceneFlowTest, SecondRequestDuringAFadeIsDroppedAndLoadingKeepsTheLastTarget) {
    SceneManager::LoadSceneNow("Garage");
    Loading::LoadScene("ingame", "Loading");
    Frames(2);
    // The second call doesn't restart the fade but does replace the scene to load after it. The
    // third, made directly on the changer, is dropped whole: the fade still leads to Loading.
    Loading::LoadScene("Garage", "Loading");  // same fade: no second changer
    ChangeScene::StartChange("ingame", 2);
    int changers = 0;
    // Counts over all objects, since a search by name would find one changer and not show a
    // second.
    World::Get().ForEachObject([&](GameObject* go) { changers += go->name == "changer"; }, true);
    EXPECT_EQ(changers, 1);
    Seconds(0.6);
    EXPECT_EQ(Active(), "Loading");
    EXPECT_EQ(Loading::loadName, "Garage");
}

TEST_F(SceneFlowTest, AsyncLoadingBarWaitsASecondThenFollowsProgressFullFrom85) {
    // Set by hand because the scene is loaded directly here, without the call that normally names
    // the target.
    Loading::loadName = "ingame";
    SceneManager::LoadSceneNow("Loading");
    auto* loading = GameObject::Find("Canvas/Loading")->GetComponent<Loading>();
    auto* pos = GameObject::Find("Canvas/Bar")->GetComponent<LoadingPos>();
    ASSERT_TRUE(loading && pos);
    // Stops just short of the one-second wait; the next step of 0.1 s crosses it.
    Seconds(0.95);
    EXPECT_FLOAT_EQ(loading->value, 0);
    EXPECT_FALSE(loading->isStart);
    Seconds(0.1);
    EXPECT_TRUE(loading->isStart);
    Seconds(2);
    EXPECT_EQ(Active(), "ingame");

    // The bar itself: full from 0.85, the marker between its two ends.
    SceneManager::LoadSceneNow("Loading");
    // The earlier component went with its scene when ingame was loaded, so the old pointer can't
    // be used again.
    pos = GameObject::Find("Canvas/Bar")->GetComponent<LoadingPos>();
    // The fill is the progress divided by 0.85 and reaches full there: 0.425 gives one half.
    pos->SetPos(0.85f);
    EXPECT_FLOAT_EQ(pos->schledule->fillAmount(), 1.0f);
    pos->SetPos(0.425f);
    EXPECT_NEAR(pos->schledule->fillAmount(), 0.5f, 1e-5);
    pos->SetPos(0.5f);
    EXPECT_NEAR(pos->rectpos->anchoredPosition().x, 0.0f, 1e-4);
}

TEST_F(SceneFlowTest, TimedLoadingWithNoKeepTimeChangesOnTheFirstFrame) {
    Loading::loadName = "ingame";
    SceneManager::LoadSceneNow("Loading");
    auto* loading = GameObject::Find("Canvas/Loading")->GetComponent<Loading>();
    // Both fields are changed before the first frame, so the component hasn't acted on the scene's
    // own values yet.
    loading->isAsync = false;
    loading->keepTime = 0;
    Log::Capture cap;
    Frames(1);
    EXPECT_TRUE(cap.Contains("载入完毕."));
    EXPECT_TRUE(FadeEffect::single);
    // Long enough for the overlay to darken, change the scene and fade back, after which it must
    // be gone.
    Seconds(1.5);
    EXPECT_EQ(Active(), "ingame");
    EXPECT_FALSE(FadeEffect::single);  // gone after its fade back
}

TEST_F(SceneFlowTest, FadeOverlayDeliversItsMessageOnceAtFullBlack) {
    SceneManager::LoadSceneNow("ingame");
    auto* target = GameObject::Create("rider")->AddComponent<Listener>();
    Time::SetTimeScale(0);  // fades run on real time
    FadeEffect::DoFade(0.3f, target->gameObject(), "FadeChange", 0.2f);
    FadeEffect::DoFade(0.3f, target->gameObject(), "FadeChange", 0.2f);  // dropped: one overlay at a time
    // The message is due at 0.3 s, so the looks at 0.25 s and 0.35 s stand on either side of it.
    // At the second one the screen is still fully black.
    Seconds(0.25);
    EXPECT_EQ(target->fadeChanges, 0);
    Seconds(0.1);
    EXPECT_EQ(target->fadeChanges, 1);
    Image* fader = FadeEffect::single->fader.get();
    EXPECT_NEAR(fader->color().a, 1.0f, 1e-4);
    Seconds(0.6);
    // The way back to clear must not send the message a second time.
    EXPECT_EQ(target->fadeChanges, 1);
    EXPECT_FALSE(FadeEffect::single);
}

TEST_F(SceneFlowTest, FullCoverKillsOnlyTweensOfTheSceneBeingLeft) {
    SceneManager::LoadSceneNow("ingame");
    GameObject* local = GameObject::Create("local");
    GameObject* kept = GameObject::Create("kept");
    DontDestroyOnLoad(kept);
    bool localDone = false, keptDone = false, plainDone = false;
    // The move would last 2 s but the cover is full at about 0.5 s, so it is cut off midway. Being
    // killed must not run its completion callback.
    Tween::LocalMove(local->transform(), Vector3(5, 0, 0), 2)->SetUpdate(true)->OnComplete([&] { localDone = true; });
    Tween::LocalMove(kept->transform(), Vector3(5, 0, 0), 2)->SetUpdate(true)->OnComplete([&] { keptDone = true; });
    // This call belongs to no object, so leaving the scene must not take it along.
    Tween::DelayedCall(1.5f, [&] { plainDone = true; }, true);
    ChangeScene::StartChange("Garage", 2);
    // The last surviving tween ends at 2 s, which leaves 0.2 s to spare.
    Seconds(2.2);
    EXPECT_FALSE(localDone);
    EXPECT_TRUE(keptDone);
    EXPECT_TRUE(plainDone);
}

TEST_F(SceneFlowTest, LevelPanelListsEveryLevelInPagesWithStarsAndLocks) {
    auto level7 = RecordDataExtensions::TryGetCustom<LevelDataRecord>("level7");
    ASSERT_TRUE(level7);
    // The record is changed before the garage is loaded, so the icons find it when they are set
    // up.
    level7->set_isunlcok(true);
    level7->set_nowStars(2);
    SceneManager::LoadSceneNow("Garage");
    Frames(2);
    auto* maker = GameObject::Find("Canvas/LevelPanel/Pages")->GetComponent<LevelListMaker>();
    ASSERT_EQ(maker->list.size(), 40u);
    // Entries and names count from 0 and levels from 1, so list[6] is level 7 and list[11] is
    // level 12.
    EXPECT_EQ(maker->list[10]->name, "Level_10");
    // Four pages of ten, page backgrounds behind the entries.
    Transform* pages = maker->transform();
    for (int p = 0; p < 4; ++p) {
        EXPECT_NE(pages->Find("PageBg_" + std::to_string(p)), nullptr) << p;
    }
    EXPECT_EQ(pages->Find("PageBg_4"), nullptr);
    EXPECT_EQ(pages->Find("Level"), nullptr);  // the template is gone
    // Entries stand five to a row, 200 apart, with rows 190 apart and pages 1280 apart. Entry 6 is
    // in the second row and second column of page 0, giving x -200 and y -85. Entry 12 is third in
    // the first row of page 1, giving x 1280.
    auto place = [&](int i) { return static_cast<RectTransform*>(maker->list[i]->transform())->anchoredPosition(); };
    EXPECT_FLOAT_EQ(place(0).x, -400);
    EXPECT_FLOAT_EQ(place(6).x, -400 + 200);
    EXPECT_FLOAT_EQ(place(6).y, 105 - 190);
    EXPECT_FLOAT_EQ(place(12).x, 1280 - 400 + 400);
    // Takes the level number, not the index: level 10 closes page 0 and level 11 opens page 1.
    EXPECT_EQ(maker->GetLevelPage(10), 0);
    EXPECT_EQ(maker->GetLevelPage(11), 1);

    auto* icon7 = maker->list[6]->GetComponent<LevelIcon>();
    EXPECT_EQ(icon7->level, 7);
    EXPECT_FALSE(icon7->islock);
    // The number is drawn once, as text; the tile has no digit pictures besides it.
    EXPECT_TRUE(icon7->intImage.placeImage.empty());
    EXPECT_EQ(icon7->levelText->text(), "7");
    // With two stars earned, the pictures at 0 and 1 are on and the one at 2 is off.
    EXPECT_TRUE(icon7->stars[1]->gameObject()->activeSelf());
    EXPECT_FALSE(icon7->stars[2]->gameObject()->activeSelf());
    auto* icon12 = maker->list[11]->GetComponent<LevelIcon>();
    EXPECT_TRUE(icon12->islock);
    EXPECT_TRUE(icon12->lockimage->gameObject()->activeSelf());
    // A locked icon hides its stars by shrinking them to nothing; the check is on the scale, not
    // on whether they are active.
    EXPECT_FLOAT_EQ(icon12->star->transform()->localScale().x, 0);
    // Each map's levels wear the map's colour: the city's page blue, the desert's orange.
    Color city = maker->list[6]->GetComponent<Image>()->color(), desert = icon12->GetComponent<Image>()->color();
    EXPECT_GT(city.b, city.r);
    EXPECT_GT(desert.r, desert.b);
}

// An icon with digit pictures shows one per digit of its number, from the left, and hides the rest.
TEST_F(SceneFlowTest, LevelIconDigitPlacesShowTheNumberFromTheLeft) {
    GameObject* go = GameObject::Create("Icon", scene);
    auto* icon = go->AddComponent<LevelIcon>();
    for (int i = 0; i < 2; ++i) {
        GameObject* place = GameObject::Create("Digit" + std::to_string(i), go->scene());
        place->transform()->SetParent(go->transform());
        icon->intImage.placeImage.emplace_back(place->AddComponent<Image>());
    }
    // The sprites go in by value, so the index of a picture is the digit it shows.
    for (int d = 0; d < 10; ++d) icon->intImage.nums.emplace_back(Resources::Load<Sprite>("UI/Digits/" + std::to_string(d)));
    struct Case {
        int level;
        bool second;
        int first, last;
    };
    // One icon serves both cases in this order, so the second place is hidden for 7 and must come
    // back for 12. The -1 is never used as an index, because the last digit is looked at just when
    // a second place is expected.
    for (Case c : {Case{7, false, 7, -1}, Case{12, true, 1, 2}}) {
        icon->level = c.level;
        icon->SetUnLock();
        EXPECT_EQ(icon->intImage.placeImage[0]->sprite(), icon->intImage.nums[c.first].get()) << c.level;
        EXPECT_EQ(icon->intImage.placeImage[1]->gameObject()->activeSelf(), c.second) << c.level;
        if (c.second) EXPECT_EQ(icon->intImage.placeImage[1]->sprite(), icon->intImage.nums[c.last].get()) << c.level;
    }
}

TEST_F(SceneFlowTest, ClickingAnOpenLevelPlaysItThroughTheLoadingScene) {
    // Level 3 is opened and level 2 stays locked, which gives one icon of each kind to click.
    RecordDataExtensions::TryGetCustom<LevelDataRecord>("level3")->set_isunlcok(true);
    SceneManager::LoadSceneNow("Garage");
    Frames(2);
    // The garage's Play button opens the level panel.
    GameObject::Find("Canvas/LevelPanel")->transform()->SetLocalScale(Vector3::one());
    // A locked level does nothing.
    auto clickAt = [&](const std::string& path) {
        GameObject* go = GameObject::Find(path);
        // A failed assertion leaves just this helper and not the test.
        ASSERT_NE(go, nullptr) << path;
        auto p = ScriptHooks::screenPoint(go);
        ASSERT_TRUE(p) << path;
        Input::SetMousePosition(*p);
        // Press and release get a frame each, so the interface sees the button go down and come
        // up.
        Input::SetMouseButton(0, true);
        Frames(1);
        Input::SetMouseButton(0, false);
        Frames(1);
    };
    clickAt("Canvas/LevelPanel/Pages/Level_1");  // level 2 is still locked
    // Longer than the half second a fade needs to cover the screen, so a change that had started
    // by mistake would show.
    Seconds(0.7);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(GameObject::Find("changer"), nullptr);

    clickAt("Canvas/LevelPanel/Pages/Level_2");
    // Level_2 is the third entry and stands for level 3. The choice must be in the user's record
    // and in the preferences right after the click, before the scene changes.
    EXPECT_EQ(Main::Sington()->GetUserData()->nowlevel(), 3);
    EXPECT_EQ(Prefs::GetInt("UserData_nowlevel"), 3);
    Seconds(0.6);
    EXPECT_EQ(Active(), "Loading");
    // Covers the loading screen's one-second wait and the load that follows it.
    Seconds(2.5);
    EXPECT_EQ(Active(), "ingame");
}

}  // namespace

// Stands at global scope, outside the unnamed namespace, whose names can still be used here
// because it is the same source file.
ENGINE_COMPONENT(Listener)
