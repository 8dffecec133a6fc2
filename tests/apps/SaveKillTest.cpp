// The game executable killed in the middle of a player's session, right before each of its
// writes to the save in turn: after every kill each reward and purchase is whole or absent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;
using engine::Prefs;

namespace {

constexpr int kStartCoins = 2000;
constexpr int kDailyCoins = 100;   // the first day's claim
constexpr int kBusPrice = 800;     // the second bus
constexpr int kUpgradePrice = 300;  // one upgrade of it

// The first garage visit of the day: the day's claim, the second bus bought and upgraded once,
// then level 1 driven to its finish and the win's coins taken back to the garage.
const char* kSession = R"(wait 2.5
click Canvas/Cover/PlayButton
wait 5.5
click PanelCanvas/DailyPanel(Clone)/Card/Claim
wait 2.5
click TopBarCanvas/TopBar/Daily
wait 1
click Canvas/GarageScreen/BuyCarBanner/CarScroller/Content/Cell_9_1
wait 0.5
click Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
wait 0.4
click Canvas/GarageScreen/Tabs/UpgradeTab
wait 0.4
click Canvas/GarageScreen/UpgardeBanner/UpgradeButton/Upgrade
wait 0.4
click Canvas/GarageScreen/Play
wait 0.5
click Canvas/LevelPanel/Pages/Level_0
wait 3.2
click AdNetworkInterstitial/Close
wait 1.5
click-at 640 360
wait 3.5
axis Vertical 1
wait 12.5
click-at 640 360          # the nitro tip
wait 3.5
click-at 640 360          # the ramp tip
wait 17
expect-active Canvas/HUD/Win
wait 4
click AdNetworkInterstitial/Close
wait 0.5
click Canvas/HUD/Win/Card/Buttons/Next
wait 4
expect-scene Garage
expect-pref HasGotReward 1
expect-pref car2_isunlcok 1
expect-pref car2_nowLevel 1
expect-pref level2_isunlcok 1
)";

struct Saved {
    std::map<std::string, int> ints;
    int Int(const std::string& key) const {
        auto it = ints.find(key);
        return it == ints.end() ? 0 : it->second;
    }
};

// What a save holds of the session's flows, read as the next start of the game would.
Saved Read(const fs::path& save) {
    Saved saved;
    EXPECT_TRUE(Prefs::Open(save / "prefs.db"));
    EXPECT_TRUE(Prefs::TakeNotices().empty()) << "the save was left damaged";
    for (const char* key : {"UserData_money", "HasGotReward", "car2_isunlcok", "car2_nowLevel", "level2_isunlcok",
                            "level1_nowStars", "UserData_nowStars"})
        if (Prefs::HasKey(key)) saved.ints[key] = Prefs::GetInt(key);
    Prefs::Close();
    return saved;
}

class SaveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("save-kill-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "base");
        ASSERT_TRUE(Prefs::Open(dir / "base/prefs.db"));
        Prefs::SetInt("UserData_money", kStartCoins);
        Prefs::SetInt("FristTime", 1);  // played before: the title's Play opens the garage
        Prefs::Close();
        std::ofstream(dir / "session.txt") << kSession;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The session on a copy of the base save, killed right before its write number `killAt`
    // (0: never), at 30 frames a second as a slower device plays it. The game's exit code, or -1
    // when it was killed.
    int Run(int killAt, const fs::path& save, std::string* out) {
        fs::remove_all(save);
        fs::copy(dir / "base", save, fs::copy_options::recursive);
        const std::string env = killAt > 0 ? "PREFS_TEST_KILL_AT_WRITE=" + std::to_string(killAt) + " " : "";
        int code = testsupport::RunCommand(env + GAME_BINARY_DIR + "/apps/game/game --headless --seed 7 --fps 30 --data " +
                                               (fs::path(GAME_SOURCE_DIR) / "data").string() + " --save " +
                                               save.string() + " --script " + (dir / "session.txt").string(),
                                           out);
        return code == 128 + 9 ? -1 : code;  // the shell's word for a process killed by SIGKILL
    }

    fs::path dir;
};

TEST_F(SaveKillTest, EveryRewardAndPurchaseIsWholeOrAbsentAfterAKillBeforeAnyWrite) {
    // One game per core, each killed before the next write in turn, until one runs to its end.
    struct Result {
        int code = 0;
        std::string out;
    };
    std::map<int, Result> results;
    std::mutex mutex;
    int next = 1;
    int end = 0;  // the first kill the session ended before
    auto worker = [&](int w) {
        const fs::path save = dir / ("run" + std::to_string(w));
        for (;;) {
            int n;
            {
                std::lock_guard lock(mutex);
                if ((end && next > end) || next > 400) return;
                n = next++;
            }
            Result r;
            r.code = Run(n, save, &r.out);
            std::lock_guard lock(mutex);
            if (r.code == 0 && (!end || n < end)) {
                end = n;
                fs::remove_all(dir / "whole");
                fs::copy(save, dir / "whole", fs::copy_options::recursive);
            } else if (r.code == -1) {
                fs::copy(save, dir / ("kill" + std::to_string(n)), fs::copy_options::recursive);
            }
            results[n] = std::move(r);
        }
    };
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 2, 8);
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w) pool.emplace_back(worker, w);
    for (auto& t : pool) t.join();
    ASSERT_GT(end, 10) << "the session ran to its end with fewer writes than its flows make";

    const Saved whole = Read(dir / "whole");
    const int winCoins = whole.Int("UserData_money") - (kStartCoins + kDailyCoins - kBusPrice - kUpgradePrice);
    ASSERT_GT(winCoins, 0) << "the win paid nothing:\n" << results[end].out;
    std::map<int, Saved> afterKill;
    for (int n = 1; n < end; ++n) {
        ASSERT_EQ(results[n].code, -1) << "the kill before write " << n << " ended otherwise:\n" << results[n].out;
        afterKill[n] = Read(dir / ("kill" + std::to_string(n)));
    }

    for (const auto& [n, saved] : afterKill) {
        SCOPED_TRACE("killed before write " + std::to_string(n));
        const bool claimed = saved.Int("HasGotReward") == 1;
        const bool bought = saved.Int("car2_isunlcok") == 1;
        const int upgrades = saved.Int("car2_nowLevel");
        const bool won = saved.Int("level2_isunlcok") == 1;
        EXPECT_LE(upgrades, 1);
        EXPECT_TRUE(bought || upgrades == 0) << "an upgrade of a bus not owned";
        // Every flow whole or absent: the balance holds exactly what the marks say was paid.
        EXPECT_EQ(saved.Int("UserData_money"), kStartCoins + (claimed ? kDailyCoins : 0) - (bought ? kBusPrice : 0) -
                                                   upgrades * kUpgradePrice + (won ? winCoins : 0));
        EXPECT_EQ(saved.Int("level1_nowStars"), won ? whole.Int("level1_nowStars") : 0);
        EXPECT_EQ(saved.Int("UserData_nowStars"), won ? whole.Int("UserData_nowStars") : 0);
    }
}

}  // namespace
