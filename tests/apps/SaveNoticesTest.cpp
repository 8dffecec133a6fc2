// The game executable telling the player, in a message box, when progress cannot be kept: a
// damaged or foreign save moved aside, a disk that fills during play.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveNoticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("save-notices-" + std::to_string(::getpid()));
        save = dir / "save";
        fs::remove_all(dir);
        fs::create_directories(save);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Game(const std::string& script, std::string* out, const std::string& env = "") {
        std::ofstream(dir / "script.txt") << script;
        return testsupport::RunCommand(env + " " + GAME_BINARY_DIR + "/apps/game/game --headless --data " +
                                           (fs::path(GAME_SOURCE_DIR) / "data").string() + " --save " +
                                           save.string() + " --script " + (dir / "script.txt").string(),
                                       out);
    }
    void StoreCoins(int coins) {
        ASSERT_TRUE(Prefs::Open(save / "prefs.db"));
        Prefs::SetInt("UserData_money", coins);
        Prefs::SetInt("FristTime", 1);  // played before: the title's Play opens the garage
        Prefs::Close();
    }
    // The stores moved aside (a store's log, when it has one, goes beside it).
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(save)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal")) found.push_back(e.path());
        }
        return found;
    }

    fs::path dir;
    fs::path save;
};

// The old copy is moved aside as found, the player told where it went, and the fresh save kept.
TEST_F(SaveNoticesTest, ADamagedOrForeignSaveIsMovedAsideAndThePlayerToldWhere) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"random bytes", [&] { std::ofstream(save / "prefs.db") << std::string(3000, '\x93'); }},
        {"a truncated save",
         [&] {
             StoreCoins(900);
             fs::resize_file(save / "prefs.db", 1000);
         }},
        {"another program's database",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open((save / "prefs.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me')", nullptr,
                          nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& [name, damage] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(save);
        fs::create_directories(save);
        damage();
        const std::string before = ReadAll(save / "prefs.db");
        std::string out;
        EXPECT_EQ(Game("frames 1\nprint text MessageBox(Clone)/MessageBoxRoot/Message\n"
                       "click MessageBox(Clone)/MessageBoxRoot/OK\nframes 2\n"
                       "expect-inactive MessageBox(Clone)\nexpect-inactive SaveMarker\nwait 1\n",
                       &out),
                  0)
            << out;
        const std::vector<fs::path> aside = Aside();
        ASSERT_EQ(aside.size(), 1u) << out;
        EXPECT_TRUE(ReadAll(aside[0]) == before) << "the old copy was changed";
        EXPECT_NE(out.find("text MessageBox(Clone)/MessageBoxRoot/Message = \"The save was damaged and could not be "
                           "read. It was moved to " +
                           aside[0].string() + " and a new save was started.\""),
                  std::string::npos)
            << out;
        ASSERT_TRUE(Prefs::Open(save / "prefs.db"));
        EXPECT_TRUE(Prefs::HasKey("hasStartUpBefore")) << "the fresh save keeps progress";
        Prefs::Close();
    }
}

// The disk fills with the game's first write: the player is told once and plays on, the garage's
// claim paying in memory with a marker on screen, and the save keeps what it held.
TEST_F(SaveNoticesTest, ADiskThatFillsDuringPlayIsToldOnceAndTheGamePlaysOn) {
    StoreCoins(1500);
    std::string out;
    const int code = Game(R"(wait 2.5
expect-scene Cover
expect-text MessageBox(Clone)/MessageBoxRoot/Message "The disk is full, so the game can no longer save. Progress made from now on will not be kept."
expect-text SaveMarker/Strip/Text "Progress is not being saved"
click MessageBox(Clone)/MessageBoxRoot/OK
wait 0.2
expect-inactive MessageBox(Clone)
click Canvas/Cover/PlayButton
wait 5.5
expect-scene Garage
click PanelCanvas/DailyPanel(Clone)/Card/Claim
wait 0.3
expect-pref UserData_money 1600
expect-pref HasGotReward 1
expect-inactive MessageBox(Clone)
expect-text SaveMarker/Strip/Text "Progress is not being saved"
)",
                          &out, "PREFS_TEST_FULL_FROM_WRITE=1");
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("game: The disk is full"), out.rfind("game: The disk is full")) << "told more than once";
    ASSERT_TRUE(Prefs::Open(save / "prefs.db"));
    EXPECT_EQ(Prefs::GetInt("UserData_money"), 1500);
    EXPECT_FALSE(Prefs::HasKey("HasGotReward"));
    Prefs::Close();
}

}  // namespace
