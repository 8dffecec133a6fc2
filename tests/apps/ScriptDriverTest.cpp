/*
 * Runs the game from short text scripts and from prepared saves, and checks what it reports back.
 * Some tests call game::RunGame or the parser in this process, while others start the built
 * executable and read its exit code and printed text. The codes tell outcomes apart: 0 for a run
 * whose checks held, 1 for a failed check, 2 for a script or option that was refused. Script and
 * save live in a folder made for each fixture test, and a save prepared here is closed before the
 * game opens it, except where a store in use is the point.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/game/GameApp.h"
#include "apps/game/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/time/Clock.h"
#include "tests/apps/fixtures/ClickToLoad.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

ENGINE_COMPONENT(ClickToLoad)

namespace {

// A small data folder with scenes First and Second. The tests that need the real title, garage or
// message box use the data folder at the source root instead.
const fs::path kGameFixture = fs::path(GAME_SOURCE_DIR) / "tests/apps/fixtures/game";

// Gives each test an empty folder and helpers that put the script and the save inside it, so no
// run sees another's progress.
class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one process.
        dir = fs::temp_directory_path() /
              ("driver-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed before TearDown may have left a folder
        // of this very name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every call writes the same script.txt and returns the same path, so a script has to be run
    // before the next one is written.
    fs::path WriteScript(const std::string& text) {
        fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p;
    }
    // Options for a run inside this process, on the fixture data. The save folder is only named
    // here; a test that needs it to exist beforehand creates it.
    game::GameOptions Options(const fs::path& script) {
        game::GameOptions o;
        o.headless = true;
        o.dataDir = kGameFixture;
        o.saveDir = dir / "save";
        o.script = script;
        return o;
    }
    // Runs the real executable; returns its exit code and what it printed.
    int RunExecutable(const std::string& args, std::string* output, bool addGame = true) {
        // With addGame false, args is the whole command, which lets a caller put another program
        // such as setpriv in front of the game.
        return testsupport::RunCommand((addGame ? std::string(GAME_BINARY_DIR) + "/apps/game/game " : std::string()) + args,
                                       output);
    }
    fs::path dir;
};

TEST_F(ScriptDriverTest, PlayerScriptClicksKeysAndChecks) {
    // The prefs serve as the fixture's witness: a key, an axis or a click leaves a value that
    // expect-pref can read. The short wait after the click gives the change to Second time to
    // happen.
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
                   Case{"expect-text A \"open\n", "script line 1: unclosed quote"},
                   // Values are checked as the command runs them: no overflow, no silent nothing.
                   Case{"axis H 1e39\n", "script line 1: expected an axis value from -1 to 1"},
                   Case{"axis H nan\n", "script line 1: expected an axis value"},
                   Case{"frames 2\nclick-at 1e39 5\n", "script line 2: expected two pixel coordinates"},
                   Case{"frames 1e300\n", "script line 1: expected a non-negative whole number of frames"},
                   Case{"frames 1.5\n", "script line 1: expected a non-negative whole number of frames"},
                   Case{"wait 1e300\n", "script line 1: expected a non-negative number of seconds"},
                   Case{"wait -1\n", "script line 1: expected a non-negative number of seconds"},
                   Case{"print foo bar\n", "script line 1: print takes"},
                   // Names the game never reads would pass and drive nothing.
                   Case{"axis Nope 1\n", "script line 1: unknown axis 'Nope' (the game reads Horizontal, Vertical"},
                   Case{"key LeftControl+Nope\n", "script line 1: unknown key 'Nope'"},
                   Case{"key \"mouse 9\"\n", "script line 1: unknown key 'mouse 9'"}}) {
        // Declared inside the loop so that a message from the case before cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(game::ScriptDriver::Parse(c.script, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // The quotes join "Time: 00:50" into one argument despite its space, and the trailing remark
    // is dropped. The path is args[0], so the text is args[1].
    auto lines = game::ScriptDriver::Parse("expect-text Canvas/HUD/Time \"Time: 00:50\"  # trailing\n", &error);
    ASSERT_TRUE(lines);
    EXPECT_EQ((*lines)[0].args[1], "Time: 00:50");
}

TEST_F(ScriptDriverTest, ExecutableRefusesUnknownNamesAndShowsBadBytesEscaped) {
    std::string common = "--headless --data " + kGameFixture.string() + " --save " + (dir / "save").string();
    std::string out;
    // An unknown name gives 2 and not 1, although a valid frames line comes before it: the script
    // is refused, not failed.
    EXPECT_EQ(RunExecutable(common + " --script " + WriteScript("frames 1\naxis Nope 1\n").string(), &out), 2);
    EXPECT_NE(out.find("script line 2: unknown axis 'Nope'"), std::string::npos) << out;
    out.clear();
    // Printed raw, the bytes ESC [2J would clear the terminal of whoever reads the output. The
    // doubled backslashes below look for the visible text \x1b, and the last check makes sure that
    // no real escape byte got through.
    EXPECT_EQ(RunExecutable(common + " --script " + WriteScript("jump \x1b[2J\x01\xff\n").string(), &out), 2);
    EXPECT_NE(out.find("unknown command 'jump': jump \\x1b[2J\\x01\\xff"), std::string::npos) << out;
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
}

TEST_F(ScriptDriverTest, ExecutableRunsFramesAndReportsScriptResults) {
    std::string out;
    std::string common = "--headless --data " + kGameFixture.string() + " --save " + (dir / "save").string();
    // Without a script, the frame count alone ends the run.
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
    // A bad option value ends with the same code as a bad script.
    EXPECT_EQ(RunExecutable("--fps nope", &out), 2);

    // Only a regular file of sane size is a script: a folder or an endless device is refused at once.
    for (const char* path : {"/tmp", "/dev/zero"}) {
        // Reading /dev/zero to its end would never finish, so the refusal has to come before the
        // contents are read.
        out.clear();
        EXPECT_EQ(RunExecutable(common + " --script " + path, &out), 2) << path;
        EXPECT_NE(out.find("not a file"), std::string::npos) << out;
    }
}

TEST_F(ScriptDriverTest, PlayerPicksALevelInTheGarageAndReachesTheLevelThroughLoading) {
    // A player who has played before and opened level 2; the title's Play leads to the garage.
    ASSERT_TRUE(engine::Prefs::Open(dir / "save/prefs.db"));
    engine::Prefs::SetInt("level2_isunlcok", 1);
    engine::Prefs::SetInt("FristTime", 1);
    // Already in the garage today: no daily panel over the level panel.
    engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
    // The store must be released before the executable starts, since a game that finds its save
    // held by another process plays without keeping progress.
    engine::Prefs::Close();
    // The buttons count from 0 and the levels from 1, so Level_1 picks level 2, the one unlocked
    // above. The check at 0.6 s catches the Loading scene while it is still up; 2.5 s later the
    // level itself must be there.
    auto script = WriteScript(R"(wait 2.5
expect-scene Cover
click Canvas/Cover/PlayButton
wait 4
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
    // Plain text without the header of an SQLite file, so it cannot be opened as a store.
    std::ofstream(dir / "save/prefs.db") << "this is not a database at all, just noise";
    // The click must be recorded in the new store, which shows that it works and not only that the
    // old one was moved.
    auto script = WriteScript("click Menu/Play\nwait 0.1\nexpect-pref clicked 1\n");
    // The fixture's data has no message box to tell the player in (SaveNoticesTest shows it).
    engine::Log::Capture log;
    EXPECT_EQ(game::RunGame(Options(script)), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "moved it to"));
    bool asideFound = false;
    // Only the start of the name is compared, because what follows the prefix differs from run to
    // run.
    for (auto& e : fs::directory_iterator(dir / "save"))
        asideFound = asideFound || e.path().filename().string().find("prefs.db.corrupt-") == 0;
    EXPECT_TRUE(asideFound);
}

// Builds a scene big enough to keep the loader busy, sends SIGTERM while it loads and expects an
// orderly exit soon after.
TEST_F(ScriptDriverTest, TheGameAnswersATerminateSignalDuringALongLoad) {
    fs::path data = dir / "data";
    fs::create_directories(data / "Scenes");
    std::ofstream(data / "build.json") << R"({"scenes": ["Big"]})";
    {
        // The inner block closes the stream, so the whole scene is on disk before the game is
        // started.
        std::ofstream big(data / "Scenes/Big.json");
        big << R"({"objects": [)";
        // 1000 rows of 190 children each make 191,000 objects.
        for (int i = 0; i < 1000; ++i) {
            big << (i ? "," : "") << R"({"name": "row", "children": [)";
            for (int k = 0; k < 190; ++k) big << (k ? "," : "") << R"({"name": "o", "layer": 1})";
            big << "]}";
        }
        big << "]}";
    }
    std::string game = std::string(GAME_BINARY_DIR) + "/apps/game/game";
    std::string save = (dir / "save").string(), dataDir = data.string();
    // Forked and executed directly, without a shell between, so that pid is the game itself and
    // the signal reaches it.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child becomes the game, with a frame count too large to end the run first. If the exec
    // fails, _exit leaves at once, so the copy does not carry on as a second test runner.
    if (pid == 0) {
        ::freopen("/dev/null", "w", stderr);
        ::execl(game.c_str(), game.c_str(), "--headless", "--data", dataDir.c_str(), "--save", save.c_str(),
                "--frames", "1000000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Past start-up (its store is open) and into the load, which takes seconds; then asked to stop.
    for (int i = 0; i < 1000 && !fs::exists(dir / "save/prefs.db"); ++i) ::usleep(10 * 1000);
    ::usleep(50 * 1000);
    // Taken just before the signal, so the wait for start-up, at most 1000 polls of 10 ms or about
    // 10 s, is not counted.
    auto asked = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    // A process killed by the signal's default action would not count as exited, so this tells a
    // handled signal from an unhandled one.
    ASSERT_TRUE(WIFEXITED(status)) << "the game did not exit by itself";
    // The shell convention for ending on a signal: 128 + 15 = 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_LT(took, 3.0);
}

// Four ways a save can be unusable. In each, the game must run to the end with exit code 0, name
// the reason in its message box, and leave what was in the folder as it was.
TEST_F(ScriptDriverTest, ASaveThatCannotBeKeptIsLeftInPlaceAndThePlayerIsTold) {
    // Permissions do not bind root, so the game runs as nobody then.
    const std::string asPlayer = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const fs::path save = dir / "save";
    const fs::path store = save / "prefs.db";
    auto makeStore = [&] {
        ASSERT_TRUE(engine::Prefs::Open(store));
        engine::Prefs::SetInt("UserData_money", 175);
        engine::Prefs::Close();
    };
    // Plays the second game: the test holds the store open through this pointer while the
    // executable runs.
    std::unique_ptr<engine::PrefsStore> otherGame;
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* told;
        // Whether the case needs a player bound by permissions. The last one does not: the store
        // made by root could be closed to nobody, and the game would then report permissions
        // instead of the other copy.
        bool byPermissions = true;
    };
    const Case cases[] = {
        {"store the game may not open",
         [&] {
             makeStore();
             fs::permissions(store, fs::perms::none);
         },
         "The game has no permission to use its save. Progress made now will not be kept."},
        {"save folder the game may not write in",
         [&] { fs::permissions(save, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                         fs::perms::others_exec); },
         "The game has no permission to use its save. Progress made now will not be kept."},
        {"--save naming a file",
         [&] {
             fs::remove_all(save);
             std::ofstream(save) << "notes";
         },
         "The save folder is a file, not a folder. Progress made now will not be kept."},
        {"second game on the same folder",
         [&] {
             makeStore();
             otherGame = engine::PrefsStore::OpenFile(store).store;
             ASSERT_NE(otherGame, nullptr);
         },
         "Another copy of the game is using this save. Progress made now will not be kept.", false},
    };
    // Prints the message instead of checking it, so one script serves all the cases and each
    // compares its own text.
    auto script = WriteScript("frames 1\nprint text MessageBox(Clone)/MessageBoxRoot/Message\n");
    // The game may run as another user, who must be able to enter this folder and read the script.
    fs::permissions(dir, fs::perms::all);
    fs::permissions(script, fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works whether the case before left a folder or, as with --save naming a file, a plain
        // file.
        fs::remove_all(save);
        fs::create_directories(save);
        fs::permissions(save, fs::perms::all);
        c.prepare();
        // Noted before the run, to tell a store that was there from one the game made. It is true
        // for the first and last cases; when save is a file, the path below it counts as not
        // existing.
        const bool hadStore = fs::exists(store);
        std::string out;
        int code = RunExecutable((c.byPermissions ? asPlayer : "") + std::string(GAME_BINARY_DIR) + "/apps/game/game --headless --data " +
                                     (fs::path(GAME_SOURCE_DIR) / "data").string() + " --save " + save.string() +
                                     " --script " + script.string(),
                                 &out, false);
        EXPECT_EQ(code, 0) << out;
        EXPECT_NE(out.find(std::string("text MessageBox(Clone)/MessageBoxRoot/Message = \"") + c.told + "\""),
                  std::string::npos)
            << out;
        // Lets go of the store so that the test can open it again below.
        otherGame.reset();
        // Only the case that put a file in the folder's place comes here; its text must be
        // untouched, and there is no folder to list.
        if (!fs::is_directory(save)) {
            std::ifstream named(save);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(named), {}), "notes");
            continue;
        }
        // Access is given back before the folder is listed, and so that the next case can clear it
        // away.
        fs::permissions(save, fs::perms::all);
        int entries = 0;
        for (auto& e : fs::directory_iterator(save)) {
            ++entries;
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
        }
        if (hadStore) {
            // The first case took all access from the store, so the owner needs it back to read
            // the coins.
            fs::permissions(store, fs::perms::owner_read | fs::perms::owner_write);
            ASSERT_TRUE(engine::Prefs::Open(store));
            EXPECT_EQ(engine::Prefs::GetInt("UserData_money"), 175);
            engine::Prefs::Close();
        } else {
            // In the folder that could not be written in, the game must not have left anything
            // behind.
            EXPECT_EQ(entries, 0);
        }
    }
}

}  // namespace

namespace {

// A player's sessions draw their random places afresh; a given seed, a script or a counted run
// replay the same draws every time.
TEST(GameSessionSeed, PlayersDrawAfreshWhileScriptedAndSeededRunsReplay) {
    // Parses the arguments as the game would and returns the seed its session would get. The
    // pointers in argv reach into the strings of args, so the program name is inserted before they
    // are taken.
    auto seedOf = [](std::vector<std::string> args) {
        args.insert(args.begin(), "game");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::string error;
        auto o = game::ParseOptions(static_cast<int>(argv.size()), argv.data(), &error);
        return o ? game::SessionSeed(*o) : std::nullopt;
    };
    // A given seed wins even when a script is named too.
    EXPECT_EQ(seedOf({"--seed", "7", "--script", "s.txt"}), 7u);
    EXPECT_EQ(seedOf({"--headless", "--script", "s.txt"}), std::nullopt);
    EXPECT_EQ(seedOf({"--headless", "--frames", "10"}), std::nullopt);
    // Neither a script nor a frame count, so each call draws its own seed. Both must hold a value
    // before they are compared, as two empty results would say nothing about the draw.
    const auto first = seedOf({"--window"}), second = seedOf({"--window"});
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

}  // namespace
