// The debugging screens played by scripts through the real game: the key chord from the title,
// the older daily window opened from the test window, a banner option changed in the banner
// test, and the overlay over a level reaching the level's stunt controller.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

int RunScript(const std::string& name, const std::string& startScene, const std::string& script, std::string* out) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    std::ofstream(dir / "script.txt") << script;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --data " + data + " --save " + (dir / "save").string() + " --scene " +
                                        startScene + " --script " + (dir / "script.txt").string(),
                                    out);
    fs::remove_all(dir);
    return code;
}

TEST(DebugScreensScriptTest, TheChordOpensTheDebugScreenWhoseWindowsAndBannerOptionsWork) {
    std::string out;
    int code = RunScript("debug-screens", "Cover", R"(wait 1
expect-scene Cover
key LeftControl+LeftShift+D
wait 0.5
expect-scene DebugTools
click Canvas/TestWindow/DailyButton
wait 0.5
expect-text DailyBonusCanvas/DailyBonusWindow/Days/Day1/Day "TODAY"
click DailyBonusCanvas/DailyBonusWindow/Claim
wait 0.5
expect-pref DailyTodayGet 1
expect-pref DailyBouns 0
expect-inactive DailyBonusCanvas/DailyBonusWindow/Claim
click DailyBonusCanvas/DailyBonusWindow/Close
wait 0.3
click Canvas/TestWindow/SettingsButton
expect-active Canvas/SettingsPanel
click Canvas/SettingsPanel/CloseSettings
expect-inactive Canvas/SettingsPanel
click Canvas/Scenes/Bannertest
wait 0.5
expect-scene BannerTest
click Canvas/BannerTest/HousebannerDropDown/HousebannerMenu/None
wait 0.6
click Canvas/HousebannerMenu/List/ForcePromotBanner
wait 0.6
expect-text Canvas/HousebannerMenu/ForcePromotBanner/Label "ForcePromotBanner"
)",
                         &out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("AddSpecialPromotBannerOption ForcePromotBanner"), std::string::npos) << out;
}

TEST(DebugScreensScriptTest, TheOverlayLiesOverTheLevelAndOpensItsStuntTestPanel) {
    std::string out;
    int code = RunScript("debug-overlay", "DebugTools", R"(wait 0.2
click Canvas/Scenes/Leveloverlay
wait 2
expect-scene ingame
expect-active DebugOverlay/DebugHUD/Fps
click DebugOverlay/DebugHUD/StuntTest
wait 0.5
expect-text DebugOverlay/StuntTestPanel/Count/Text "3"
key LeftControl+LeftShift+O
wait 0.5
expect-active Canvas/HUD
print active DebugOverlay
)",
                         &out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("active DebugOverlay = (missing)"), std::string::npos) << out;
}

// The stand-in's rewarded video after a tap, played to its end and closed.
const char* const kWatchTheVideo = R"(wait 0.2
expect-active AdNetworkRewardedVideo
wait 5.2
click AdNetworkRewardedVideo/Close
)";

// The test window's older item shop: the bus's paints, a locked one bought through the unlock
// dialog, the next one unlocked for a video by the new-unlock item, and its coin button refused
// when the coins run short.
TEST(DebugScreensScriptTest, TheTestWindowsItemShopSellsPaintsForCoinsAndVideos) {
    std::string out;
    int code = RunScript("debug-shop", "DebugTools", R"(wait 0.2
click Canvas/TestWindow/ShopButton
wait 0.3
expect-active Canvas/ItemShop/List/ItemListInfo_[4]
expect-inactive Canvas/ItemShop/List/ItemListInfo_[0]/Lock
expect-text Canvas/ItemShop/List/ItemListInfo_[1]/Lock/Price "300"
click Canvas/ItemShop/List/ItemListInfo_[1]
wait 0.3
expect-text Canvas/ItemShop/DialogSpot/UnlockDialog/Info "Do you wanna unlock this paint?"
click Canvas/ItemShop/DialogSpot/UnlockDialog/Buy
wait 0.3
expect-pref car1_Paint2_isunlcok 1
expect-pref UserData_money 200
expect-inactive Canvas/ItemShop/List/ItemListInfo_[1]/Lock
click Canvas/ItemShop/NewUnlock/Video
)" + std::string(kWatchTheVideo) + R"(wait 0.2
expect-pref car1_Paint3_isunlcok 1
expect-inactive Canvas/ItemShop/List/ItemListInfo_[2]/Lock
click Canvas/ItemShop/NewUnlock/Buy
wait 0.3
expect-pref UserData_money 200
expect-active Canvas/ItemShop/List/ItemListInfo_[3]/Lock
)",
                         &out);
    EXPECT_EQ(code, 0) << out;
}

// The test window's reward card: a video pays the shown reward again (the reward, the total and
// the multiplier count up and that video button goes), another pays half of the new reward more.
TEST(DebugScreensScriptTest, TheRewardCardsVideosPayTheShownRewardAgainAndHalfMore) {
    std::string out;
    int code = RunScript("debug-rewards", "DebugTools", R"(wait 0.2
click Canvas/TestWindow/RewardsButton
wait 1.5                                 # the first video is ready
click Canvas/RewardTest/Again
)" + std::string(kWatchTheVideo) + R"(expect-pref UserData_money 600
wait 3.5
expect-text Canvas/RewardTest/Reward/Value "200"
expect-text Canvas/RewardTest/Total/Value "350"
expect-text Canvas/RewardTest/Multiplier/Value "x4"
expect-inactive Canvas/RewardTest/Again/Available
click Canvas/RewardTest/HalfMore
)" + kWatchTheVideo + R"(expect-pref UserData_money 700
wait 3.5
expect-text Canvas/RewardTest/Reward/Value "300"
expect-text Canvas/RewardTest/Total/Value "450"
)",
                         &out);
    EXPECT_EQ(code, 0) << out;
}

}  // namespace
