#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "apps/game/GameApp.h"
#include "apps/game/ScriptDriver.h"
#include "engine/prefs/Prefs.h"
#include "tests/apps/fixtures/ClickToLoad.h"

namespace fs = std::filesystem;

ENGINE_COMPONENT(ClickToLoad)

namespace {

const fs::path kFixture = fs::path(GAME_SOURCE_DIR) / "tests/apps/fixtures/game";

class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("driver-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path WriteScript(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p;
    }
    game::GameOptions Options(const fs::path& script) {
        game::GameOptions o;
        o.headless = true;
        o.dataDir = kFixture;
        o.saveDir = dir / "save";
        o.script = script;
        return o;
    }
    // Runs the real executable; returns its exit code and what it printed.
    int RunExecutable(const std::string& args, std::string* output) {
        std::string cmd = std::string(GAME_BINARY_DIR) + "/apps/game/game " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[512];
        while (fgets(buf, sizeof buf, p)) *output += buf;
        int status = ::pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir;
};

TEST_F(ScriptDriverTest, PlayerScriptClicksKeysAndChecks) {
    auto script = WriteScript(R"(# a player's walk through the fixture
frames 1
expect-scene First
expect-active Menu/Play
expect-inactive Menu/Hidden
key Escape
expect-pref escape pressed
axis Horizontal 1
frames 2
expect-pref axis 1
click Menu/Play
wait 0.1
expect-scene Second
expect-pref clicked 1
expect-active Arrived
)");
    EXPECT_EQ(game::RunGame(Options(script)), 0);
}

TEST_F(ScriptDriverTest, FailedCheckSaysWhatItSawAndExitsOne) {
    auto script = WriteScript("frames 1\nexpect-scene Garage\nexpect-scene First\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(game::RunGame(Options(script)), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 2 (expect-scene): expected scene Garage, saw First"), std::string::npos) << err;
}

TEST_F(ScriptDriverTest, BadLinesAreErrorsNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (auto c : {Case{"wait 1\njump 3\n", "script line 2: unknown command 'jump'"},
                   Case{"wait soon\n", "script line 1: expected a non-negative number"},
                   Case{"key Flux\n", "script line 1: unknown key 'Flux'"},
                   Case{"click\n", "script line 1: wrong number of arguments"},
                   Case{"expect-text A \"open\n", "script line 1: unclosed quote"}}) {
        std::string error;
        EXPECT_FALSE(game::ScriptDriver::Parse(c.script, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    auto lines = game::ScriptDriver::Parse("expect-text Canvas/HUD/Time \"Time: 00:50\"  # trailing\n", &error);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0].args[1], "Time: 00:50");
}

TEST_F(ScriptDriverTest, ExecutableRunsFramesAndReportsScriptResults) {
    std::string out;
    std::string common = "--headless --data " + kFixture.string() + " --save " + (dir / "save").string();
    EXPECT_EQ(RunExecutable(common + " --frames 30", &out), 0) << out;

    out.clear();
    auto bad = WriteScript("frames 1\nexpect-scene Nowhere\n");
    EXPECT_EQ(RunExecutable(common + " --script " + bad.string(), &out), 1);
    EXPECT_NE(out.find("expected scene Nowhere, saw First"), std::string::npos) << out;

    out.clear();
    auto broken = WriteScript("fly away\n");
    EXPECT_EQ(RunExecutable(common + " --script " + broken.string(), &out), 2);
    EXPECT_NE(out.find("script line 1"), std::string::npos) << out;

    out.clear();
    EXPECT_EQ(RunExecutable("--fps nope", &out), 2);
}

TEST_F(ScriptDriverTest, PlayerPicksALevelInTheGarageAndReachesTheLevelThroughLoading) {
    // A player who has opened level 2 before.
    ASSERT_TRUE(engine::Prefs::Open(dir / "save/prefs.db"));
    engine::Prefs::SetInt("level2_isunlcok", 1);
    engine::Prefs::Close();
    auto script = WriteScript(R"(frames 2
expect-scene Garage
click Canvas/GarageScreen/Play
frames 2
click Canvas/LevelPanel/Pages/Level_1
expect-pref UserData_nowlevel 2
wait 0.6
expect-scene Loading
wait 2.5
expect-scene ingame
)");
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = RunExecutable("--headless --data " + data + " --save " + (dir / "save").string() + " --script " +
                                 script.string(), &out);
    EXPECT_EQ(code, 0) << out;
}

TEST_F(ScriptDriverTest, CorruptStoreIsMovedAsideAndTheGameStartsFresh) {
    fs::create_directories(dir / "save");
    std::ofstream(dir / "save/prefs.db") << "this is not a database at all, just noise";
    auto script = WriteScript("click Menu/Play\nwait 0.1\nexpect-pref clicked 1\n");
    EXPECT_EQ(game::RunGame(Options(script)), 0);
    bool asideFound = false;
    for (auto& e : fs::directory_iterator(dir / "save"))
        asideFound = asideFound || e.path().filename().string().find("prefs.db.corrupt-") == 0;
    EXPECT_TRUE(asideFound);
}

}  // namespace
