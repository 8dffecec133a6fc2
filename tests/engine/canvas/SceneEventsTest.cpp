/*
 * Checks calls that are stored as data on buttons and toggles: a target, a method name and perhaps
 * an argument, looked up by name when the event fires. The fixture loads the Menu scene from the
 * fixtures folder and keeps its CanvasTestGarage. Tests then click controls by path and read
 * g_calls, where the two test components note what reached them, or the garage's level. The last
 * test covers ScriptHooks itself, which ClickAt uses to turn an object into a screen position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Registration.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ScriptHooks.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;

namespace {

// Shared by both components and the tests' listeners, so its order is the order of the calls
// across objects. SetUp empties it before the scene is loaded.
std::vector<std::string> g_calls;

// What a screen's controller looks like to its buttons.
class CanvasTestGarage : public Behaviour {
public:
    int level = 0;
    void OnPlay() { g_calls.push_back("OnPlay"); }
    void SetLevel(int l) { level = l; }
    void Ping() { g_calls.push_back("Ping garage"); }
    void OnMusic(bool on) { g_calls.push_back(on ? "music on" : "music off"); }
    // Stored calls name their method as text, so a method has to be listed here to be found. The
    // names must match those in the scene file and in the tests.
    static void Reflect(TypeInfo<CanvasTestGarage>& t) {
        t.method("OnPlay", &CanvasTestGarage::OnPlay)
            .method("SetLevel", &CanvasTestGarage::SetLevel)
            .method("Ping", &CanvasTestGarage::Ping)
            .method("OnMusic", &CanvasTestGarage::OnMusic);
    }
};

class CanvasTestPinger : public Behaviour {
public:
    void Ping() { g_calls.push_back("Ping pinger"); }
    static void Reflect(TypeInfo<CanvasTestPinger>& t) { t.method("Ping", &CanvasTestPinger::Ping); }
};

}  // namespace

ENGINE_COMPONENT(CanvasTestGarage)
ENGINE_COMPONENT(CanvasTestPinger)

namespace {

class SceneEventsTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        g_calls.clear();
        ASSERT_TRUE(SceneManager::Configure(GAME_SOURCE_DIR "/tests/engine/canvas/fixtures"));
        ASSERT_NE(SceneManager::LoadSceneNow("Menu"), nullptr);
        scene = SceneManager::GetActiveScene();
        Frames(1);
        garage = GameObject::Find("GarageCtrl")->GetComponent<CanvasTestGarage>();
        ASSERT_NE(garage, nullptr);
    }
    // What the script driver's "click" does.
    void ClickAt(const std::string& path) {
        // A failed ASSERT leaves only this helper, not the test that called it. The checks after
        // the call still run then and may fail as well.
        GameObject* go = GameObject::Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(ScriptHooks::screenPoint);
        std::optional<Vector2> p = ScriptHooks::screenPoint(go);
        ASSERT_TRUE(p) << path << " is not on screen";
        Click(*p);
    }
    CanvasTestGarage* garage = nullptr;
};

TEST_F(SceneEventsTest, ClickRunsTheCallsStoredInTheSceneFile) {
    // Find passes over inactive objects, so this shows that the banner is on before the click.
    // Without it the null result at the end would prove nothing.
    ASSERT_TRUE(GameObject::Find("Canvas/Banner"));
    GameObject::Find("Canvas/PlayButton")->GetComponent<Button>()->onClick.AddListener([] {
        g_calls.push_back("listener");
    });
    ClickAt("Canvas/PlayButton");
    // Stored calls first, each component with the method gets the one without a component named.
    EXPECT_THAT(g_calls, ::testing::ElementsAre("OnPlay", "Ping garage", "Ping pinger", "listener"));
    EXPECT_EQ(garage->level, 3);
    EXPECT_EQ(GameObject::Find("Canvas/Banner"), nullptr) << "switched off by its SetActive call";
}

TEST_F(SceneEventsTest, CopiesOfAControlKeepItsStoredCalls) {
    GameObject* original = GameObject::Find("Canvas/PlayButton");
    GameObject* copy = Instantiate(original, original->transform()->parent());
    // With the original gone, the click can only reach the copy, and the calls cannot lean on the
    // object they were copied from. The garage lies outside the copied button, so the copy must
    // still point at the same one.
    DestroyImmediate(original);
    Frames(1);
    ASSERT_EQ(copy->name, "PlayButton(Clone)");
    ClickAt("Canvas/PlayButton(Clone)");
    EXPECT_EQ(garage->level, 3);
    EXPECT_EQ(g_calls.front(), "OnPlay");
}

TEST_F(SceneEventsTest, StoredCallsTakeTheEventsValueUnlessTheyCarryTheirOwn) {
    Image* box = MakeImageAt("Music", MakeCanvas("Settings", 1), {100, 600}, {60, 60});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    // This call has no argument of its own and gets the toggle's new state: true on the first
    // click, false on the second. The SetActive call below carries its own false.
    toggle->onValueChanged.AddPersistentCall(garage, "OnMusic");
    toggle->onValueChanged.AddPersistentCall(GameObject::Find("Canvas/Banner"), "SetActive", false);
    Click({100, 600});
    Click({100, 600});
    EXPECT_THAT(g_calls, ::testing::ElementsAre("music on", "music off"));
    EXPECT_EQ(GameObject::Find("Canvas/Banner"), nullptr);
}

TEST_F(SceneEventsTest, BrokenStoredCallsAreReportedAndSkipped) {
    Json doc = Json::parse(R"({"objects": [
      {"name": "Ctrl", "id": "c", "components": [{"type": "CanvasTestGarage"}]},
      {"name": "Canvas2", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas", "sortingOrder": 3}],
       "children": [{"name": "B", "transform": {"type": "RectTransform"},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [
           {"target": {"$ref": "c"}, "method": "NoSuchMethod"},
           {"target": {"$ref": "c"}, "component": "CanvasTestGarage", "method": "SetLevel", "arg": "not a number"},
           {"target": {"$ref": "nobody"}, "method": "OnPlay"},
           {"target": {"$ref": "c"}, "method": "OnPlay"}]}]}]}]})");
    // Capturing starts before the load, so an error counts whether it is logged while the scene is
    // read or when the button is clicked. Of the four stored calls only the last is whole, and the
    // single OnPlay shows that the one with the unknown target added nothing.
    Log::Capture capture;
    ASSERT_NE(SceneManager::LoadSceneFromJson("Broken", doc, LoadSceneMode::Additive), nullptr);
    Frames(1);
    ClickAt("Canvas2/B");
    EXPECT_THAT(g_calls, ::testing::ElementsAre("OnPlay"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "NoSuchMethod"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SetLevel"));
}

TEST_F(SceneEventsTest, ScriptHooksFindControlsAndTheirText) {
    GameObject* play = GameObject::Find("Canvas/PlayButton");
    // 1280 x 720 against 800 x 450: 1.6 pixels a unit; the button sits 40 units up, 80 high.
    std::optional<Vector2> p = ScriptHooks::screenPoint(play);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 640, 1e-3f);
    EXPECT_NEAR(p->y, (40 + 40) * 1.6f, 1e-3f);
    ASSERT_TRUE(ScriptHooks::textOf);
    // The text comes back as written, with its colour tags still in it.
    EXPECT_EQ(ScriptHooks::textOf(play), std::optional<std::string>("<color=#ffcc00>Play</color>"));
    EXPECT_EQ(ScriptHooks::textOf(GameObject::Find("Canvas/Banner")), std::nullopt);

    GameObject::Find("Canvas")->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    EXPECT_EQ(ScriptHooks::screenPoint(play), std::nullopt) << "no camera to place a world-space canvas";
    // Back to overlay, so that the next null result can only come from the button being inactive.
    GameObject::Find("Canvas")->GetComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
    play->SetActive(false);
    EXPECT_EQ(ScriptHooks::screenPoint(play), std::nullopt);
}

}  // namespace
