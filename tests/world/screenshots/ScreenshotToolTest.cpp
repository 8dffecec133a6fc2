/*
 * Runs the Screenshot component frame by frame to check that it hides listed objects only while
 * its picture is drawn, and that a single tool survives. The first tool to start takes the static
 * instance, which later ones are measured against, so it is reset after each test. The last checks
 * cover the file name and the remembered save location.
 */
#include "world/screenshots/Screenshot.h"

#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "engine/scene/SceneManager.h"
#include "tests/world/screenshots/ScreenshotFixture.h"

using engine::GameObject;
using shottest::ScreenshotTest;

namespace {

class ScreenshotToolTest : public ScreenshotTest {
protected:
    void TearDown() override {
        // Cleared before the engine stops, or the next test's first tool could meet a stale
        // instance.
        Screenshot::instance = nullptr;
        ScreenshotTest::TearDown();
    }
};

TEST_F(ScreenshotToolTest, ListedObjectsAreHiddenForTheOneDrawnFrame) {
    auto* tool = GameObject::Create("Tools", scene)->AddComponent<Screenshot>();
    Frames(1);
    EXPECT_EQ(tool->gameObject()->name, "Screenshot");
    EXPECT_EQ(Screenshot::instance.get(), tool);

    GameObject* hud = GameObject::Create("HUD", scene);
    GameObject* hidden = GameObject::Create("Hidden", scene);
    hidden->SetActive(false);
    GameObject* gone = GameObject::Create("Gone", scene);
    tool->disableObject = {hud, hidden, gone, nullptr};
    // Destroyed after being listed, so the tool meets a dead reference as well as the plain null.
    engine::DestroyImmediate(gone);

    std::vector<bool> seenWhileDrawing;
    // Hiding lasts less than a frame, so it can be seen only from inside the render phase; checks
    // after Frames would find everything restored.
    int hook = engine::GameLoop::AddHook(engine::FramePhase::Render, [&] {
        seenWhileDrawing = {hud->activeSelf(), hidden->activeSelf()};
    });
    tool->GetScreenShot();
    Frames(1);
    // The hook refers to locals of this test and must go before they do.
    engine::GameLoop::RemoveHook(hook);
    EXPECT_EQ(seenWhileDrawing, (std::vector<bool>{false, false}));
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    // Dead and null entries keep their slots as false, so indexes still match disableObject.
    // Restoring follows these values, which is why Hidden stays hidden.
    EXPECT_EQ(tool->disableObjectPreState, (std::vector<bool>{true, false, false, false}));
}

TEST_F(ScreenshotToolTest, ALaterToolRemovesItselfAndNamesAndFoldersFollowTheRules) {
    auto* first = GameObject::Create("Tools", scene)->AddComponent<Screenshot>();
    Frames(1);
    GameObject* other = GameObject::Create("Other", scene);
    other->AddComponent<Screenshot>();
    // On the first tool's own object only the extra component may go; on Other the whole object
    // does.
    auto* sameObject = first->gameObject()->AddComponent<Screenshot>();
    engine::Ref<Screenshot> sameRef(sameObject);
    engine::Ref<GameObject> otherRef(other);
    Frames(2);
    EXPECT_FALSE(otherRef);
    EXPECT_FALSE(sameRef);
    EXPECT_TRUE(first->IsAlive());

    engine::SceneManager::SetActiveScene(scene);
    // Date parts are not padded here, unlike the 14 digits of the player's captures.
    EXPECT_EQ(Screenshot::GetFileName(), "Test2026-3-5-9-7-2");
    // With nothing saved yet, the data path is the default.
    EXPECT_EQ(Screenshot::GetPreFileLocation(), engine::Application::dataPath());
    Screenshot::SaveFileLocationHistroy("/tmp/shots");
    EXPECT_EQ(Screenshot::GetPreFileLocation(), "/tmp/shots");
}

}  // namespace
