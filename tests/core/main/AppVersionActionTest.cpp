/*
 * Checks that an action tied to a version runs once, with the proof kept in Prefs under a key made
 * from the version and build. An in-memory Prefs store stands for what survives between starts, so
 * calling CheckAndInvoke again within one test plays the next start.
 */
#include "core/main/AppVersionAction.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

using engine::LogLevel;
using engine::Prefs;
using VersionAction = AppVersionAction::VersionAction;

namespace {

class AppVersionActionTest : public enginetest::EngineTest {
protected:
    // Opens a new store for each test, so marks left by another test cannot suppress an action.
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::OpenInMemory();
    }
    void TearDown() override {
        // The failure switch is static and would carry over into later tests. Prefs close last, so
        // they stay open while the engine shuts down.
        Prefs::SetWriteFailureForTesting(false);
        EngineTest::TearDown();
        Prefs::Close();
    }
    // Counts only messages equal to the whole text; each match adds 1.
    size_t Lines(const std::string& text) const {
        size_t n = 0;
        for (const auto& e : log.Entries()) n += e.message == text;
        return n;
    }

    engine::Log::Capture log;
};

TEST_F(AppVersionActionTest, WithNoActionsTheComponentOnlyReportsTheEndOfTheCheck) {
    engine::GameObject::Create("AppVersionAction")->AddComponent<AppVersionAction>();
    Frames(3);
    // Three frames but one line: the check does not repeat every frame.
    EXPECT_EQ(Lines("End VersionAction Checker"), 1u);
    EXPECT_TRUE(Prefs::Keys().empty());
}

TEST_F(AppVersionActionTest, EachVersionActionRunsOncePerKeyEvenWhenItThrows) {
    std::vector<std::string> ran;
    // The second entry repeats the first one's key, so it counts as done already. The lambdas hold
    // ran by reference.
    const std::vector<VersionAction> actions = {
        {"1.0", "10", [&] { ran.push_back("first"); }},
        {"1.0", "10", [&] { ran.push_back("same key"); }},
        {"2.0", "20", [&] { ran.push_back("throws"); throw std::runtime_error("disk full"); }},
        {"3.0", "30", [&] { ran.push_back("last"); }},
    };
    EXPECT_EQ(actions[0].prefsKey(), "VersionAction (1.0:10)");

    VersionAction::CheckAndInvoke(actions);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "throws", "last"}));
    EXPECT_TRUE(log.Contains("VersionAction (1.0:10) begin Invoke Addition Action"));
    EXPECT_TRUE(log.Contains("VersionAction (1.0:10) end Invoke Addition Action"));
    EXPECT_TRUE(log.Contains("VersionAction (1.0:10) Has Been Invoke Addition Action"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VersionAction (2.0:20) exception Invoke Addition Action : disk full"));
    EXPECT_FALSE(log.Contains("VersionAction (2.0:20) end Invoke Addition Action"));
    // The action that threw is marked as well, so it is not tried again.
    for (const char* key : {"VersionAction (1.0:10)", "VersionAction (2.0:20)", "VersionAction (3.0:30)"})
        EXPECT_EQ(Prefs::GetInt(key), 1) << key;

    // The next start: nothing runs again.
    ran.clear();
    VersionAction::CheckAndInvoke(actions);
    EXPECT_TRUE(ran.empty());
    // The first pass ran this action, so only the second reports it as already invoked.
    EXPECT_EQ(Lines("VersionAction (2.0:20) Has Been Invoke Addition Action"), 1u);
    EXPECT_EQ(Lines("End VersionAction Checker"), 2u);
}

TEST_F(AppVersionActionTest, AnActionThatCannotBeMarkedDoneWaitsForTheNextStart) {
    int runs = 0;
    const std::vector<VersionAction> actions = {{"4.0", "40", [&] { ++runs; }}};
    Prefs::SetWriteFailureForTesting(true);
    VersionAction::CheckAndInvoke(actions);
    // Zero runs show that the mark is written before the action starts; a failed write holds the
    // action back.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VersionAction (4.0:40) could not be marked as done"));

    Prefs::SetWriteFailureForTesting(false);
    VersionAction::CheckAndInvoke(actions);
    // Finds the mark left by the call above, so the count stays at 1.
    VersionAction::CheckAndInvoke(actions);
    EXPECT_EQ(runs, 1);
}

}  // namespace
