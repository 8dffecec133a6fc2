/*
 * Exercises the shared set of game windows, which are made on first use and kept under their
 * names. The state is static: Instance holds the windows by name, allWindow lists them and isInit
 * tells that the set was prepared, so a window made by one call is found by the next. Opening a
 * shown window closes it, which is why the tests have to know the present state before each open.
 * Loading a scene and asking for unknown windows or missing templates cover the ways an entry can
 * go away or fail to appear.
 */
#include "ui/dialogs/GameWindowInterface.h"

#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/ui/dialogs/DialogFixture.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

class GameWindowInterfaceTest : public dialogtest::DialogTest {
protected:
    // The flag and the object's active state must agree. A window where they differ is neither
    // Open nor Closed, and null is neither too.
    static bool Open(GameWindowInterface* w) { return w && w->isActivate && w->gameObject()->activeSelf(); }
    static bool Closed(GameWindowInterface* w) { return w && !w->isActivate && !w->gameObject()->activeSelf(); }
    void LoadNextScene() {
        // A document without objects is enough, since only the change of scene matters. The frame
        // lets the old scene's objects be gone before a test looks at them.
        ASSERT_NE(engine::SceneManager::LoadSceneFromJson("Next", {{"objects", nlohmann::json::array()}}), nullptr);
        Frames(1);
    }
};

TEST_F(GameWindowInterfaceTest, OpeningAnOpenWindowClosesItAndTheSameWindowIsKept) {
    GameWindowInterface* help = GameWindowInterface::OpenWindow(GameWindow::Help, false);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(GameWindowInterface::isInit);
    EXPECT_EQ(help->gameObject()->name, "HelpWindow(Clone)");
    EXPECT_TRUE(Open(help));
    EXPECT_EQ(GameWindowInterface::Instance["Help"].get(), help);

    // The window is returned even when the call closed it, so the result does not tell whether it
    // is showing.
    EXPECT_EQ(GameWindowInterface::OpenWindow(GameWindow::Help, false), help);
    EXPECT_TRUE(Closed(help));
    EXPECT_EQ(GameWindowInterface::OpenWindow(GameWindow::Help, true), help);
    EXPECT_TRUE(Open(help));
    EXPECT_EQ(GameWindowInterface::allWindow.size(), 1u);
}

TEST_F(GameWindowInterfaceTest, ClosingAWindowThatDoesNotExistMakesItClosed) {
    GameWindowInterface::CloseWindow(GameWindow::LevelSelect);
    // The key is the registered name, while the object is named after its template, so the two
    // differ here.
    GameWindowInterface* levels = GameWindowInterface::Instance["LevelSelect"].get();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->gameObject()->name, "LevelWindow(Clone)");
    EXPECT_TRUE(Closed(levels));
}

TEST_F(GameWindowInterfaceTest, OpeningWithCloseOthersClosesTheOtherOpenWindowsOnly) {
    for (bool closeOthers : {true, false}) {
        SCOPED_TRACE(closeOthers ? "close the others" : "keep the others");
        GameWindowInterface* help = GameWindowInterface::OpenWindow(GameWindow::Help, false);
        // If the window was already showing, the call above has just closed it, and this one opens
        // it again.
        if (!Open(help)) help = GameWindowInterface::OpenWindow(GameWindow::Help, false);
        ASSERT_TRUE(Open(help));
        GameWindowInterface* levels = GameWindowInterface::OpenWindow(GameWindow::LevelSelect, closeOthers);
        EXPECT_TRUE(Open(levels));
        EXPECT_EQ(Open(help), !closeOthers);
        // Leaves the level window closed, or the open in the next round would close it.
        GameWindowInterface::CloseWindow(GameWindow::LevelSelect);
    }
}

TEST_F(GameWindowInterfaceTest, TheHelpWindowOutlivesTheSceneAndTheLevelWindowIsMadeAgain) {
    GameWindowInterface* help = GameWindowInterface::OpenWindow(GameWindow::Help, false);
    GameWindowInterface* levels = GameWindowInterface::OpenWindow(GameWindow::LevelSelect, false);
    // A Ref becomes false once its object is destroyed; the raw levels pointer must not be used
    // after the scene change.
    engine::Ref<GameWindowInterface> helpRef(help), levelsRef(levels);
    LoadNextScene();
    ASSERT_TRUE(helpRef);
    EXPECT_TRUE(help->gameObject()->scene()->isPersistent);
    EXPECT_FALSE(levelsRef) << "the level window belongs to its scene";

    GameWindowInterface* again = GameWindowInterface::OpenWindow(GameWindow::LevelSelect, true);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Open(again));
    EXPECT_TRUE(Closed(help)) << "the closing of the others skips the window that is gone";
    EXPECT_EQ(GameWindowInterface::Instance["LevelSelect"].get(), again);
}

TEST_F(GameWindowInterfaceTest, TheWindowsCloseButtonClosesIt) {
    GameWindowInterface* help = GameWindowInterface::OpenWindow(GameWindow::Help, false);
    engine::Transform* close = help->transform()->Find("Close");
    ASSERT_NE(close, nullptr);
    Click(close->gameObject());
    EXPECT_TRUE(Closed(help));
    EXPECT_EQ(GameWindowInterface::OpenWindow(GameWindow::Help, false), help);
    EXPECT_TRUE(Open(help)) << "and the next open opens it again";
}

TEST_F(GameWindowInterfaceTest, AnUnregisteredWindowIsRefusedWithALogLine) {
    // The casts make values that no window is registered for. Both calls log the number and add
    // nothing to the set.
    EXPECT_EQ(GameWindowInterface::OpenWindow(static_cast<GameWindow>(7), true), nullptr);
    GameWindowInterface::CloseWindow(static_cast<GameWindow>(0));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameWindowInterface: no window registered as 7"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameWindowInterface: no window registered as 0"));
    EXPECT_TRUE(GameWindowInterface::allWindow.empty());
}

TEST_F(GameWindowInterfaceTest, AWindowWhoseTemplateIsMissingIsNotMade) {
    GameWindowInfo missing("Shop", "NoSuchWindow", false);
    EXPECT_EQ(GameWindowInterface::GetSingle(missing), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameWindowInterface: the window \"Shop\" cannot be made from \"Window/NoSuchWindow\""));
    // Asked with count, because operator[] would itself insert an empty entry for "Shop".
    EXPECT_EQ(GameWindowInterface::Instance.count("Shop"), 0u);
}

}  // namespace
