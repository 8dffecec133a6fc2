// The game executable played by scripts in the garage: buses bought, painted and upgraded, locked
// and sold-out buses refused, the daily bonus, the back key through every panel, and the window.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"

#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;

namespace {

// A save holding `coins`, as a player who has earned them; one who has been in the garage today
// does not get the daily panel on entry.
fs::path SaveWithCoins(const fs::path& dir, int coins, bool visitedToday = true) {
    fs::path save = dir / "save";
    fs::create_directories(save);
    engine::Prefs::Open(save / "prefs.db");
    engine::Prefs::SetInt("UserData_money", coins);
    engine::Prefs::SetInt("FristTime", 1);  // played before: the title's Play opens the garage
    if (visitedToday)
        engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
    engine::Prefs::Close();
    return save;
}

// From the start through the title into the garage.
const char* kToGarage = R"(wait 2.5
expect-scene Cover
click Canvas/Cover/PlayButton
wait 3.2
expect-scene Garage
wait 0.3
)";

const char* kBuyAndPaint = R"(click Canvas/GarageScreen/BuyCarBanner/CarScroller/Content/Cell_9_1   # the bus right of the centre
wait 0.5
expect-active Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
click Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
wait 0.4
expect-pref car2_isunlcok 1
expect-pref UserData_money 700
click Canvas/GarageScreen/Tabs/PaintTab
wait 0.4
click Canvas/GarageScreen/PaintBanner/PaintScroller/Content/Cell_6_1  # the red paint, still locked
wait 0.5
expect-text Canvas/GarageScreen/UnlockDialog/Info "Do you wanna unlock this paint?"
click Canvas/GarageScreen/UnlockDialog/Buy
wait 0.4
expect-pref car2_nowpaint car2_Paint2
expect-pref car2_temppaint car2_Paint2
expect-pref car2_Paint2_isunlcok 1
expect-pref UserData_money 400
)";

// The second bus's bars: speed 90 (+4 a level) over 60..185, handling 33000 (+1500) over 24000..66000.
const char* kBarsAtLevelZero = R"(expect-fill Canvas/GarageScreen/Stats/Speed/Now 0.24
expect-fill Canvas/GarageScreen/Stats/Speed/Target 0.4
expect-fill Canvas/GarageScreen/Stats/Handling/Now 0.2143
expect-fill Canvas/GarageScreen/Stats/Handling/Target 0.3929
expect-fill Canvas/GarageScreen/Stats/Level/Now 0
)";

TEST(GarageScriptTest, TheSecondBusIsBoughtPaintedUpgradedAndDrivenInLevelOne) {
    fs::path dir = fs::temp_directory_path() / ("garage-run-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 1500);
    fs::path script = dir / "garage.txt";
    std::ofstream(script) << kToGarage << kBuyAndPaint << kBarsAtLevelZero << R"(click Canvas/GarageScreen/Tabs/UpgradeTab
wait 0.4
expect-text Canvas/GarageScreen/UpgardeBanner/UpgradeButton/Price "300"
click Canvas/GarageScreen/UpgardeBanner/UpgradeButton/Upgrade
wait 0.4
expect-pref car2_nowLevel 1
expect-pref UserData_money 100
expect-fill Canvas/GarageScreen/Stats/Speed/Now 0.272
expect-fill Canvas/GarageScreen/Stats/Speed/Target 0.4
expect-fill Canvas/GarageScreen/Stats/Handling/Now 0.25
expect-fill Canvas/GarageScreen/Stats/Level/Now 0.2
click Canvas/GarageScreen/UpgardeBanner/UpgradeButton/Upgrade   # 100 coins: not enough
wait 0.4
expect-text Dialog(Clone)/Body/Info "Not enough cash!\nDo you wanna buy some?"
click Dialog(Clone)/Body/No
expect-pref car2_nowLevel 1
expect-pref UserData_money 100
click Canvas/GarageScreen/Play
wait 0.5
expect-pref UserData_nowcar car2
click Canvas/LevelPanel/Pages/Level_0
wait 3.2
expect-scene ingame
click AdNetworkInterstitial/Close   # the ad as the level opens
wait 1.5
click-at 640 360
wait 3.5
axis Vertical 1
wait 6
expect-inactive Canvas/HUD/Fail
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunCommand(std::string(GAME_BINARY_DIR) + "/apps/game/game --headless --data " + data + " --save " + save.string() +
                       " --script " + script.string(),
                   &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// The first garage visit of the day: the daily panel opens by itself, the claim pays the day's
// coins and the top bar's counter rolls to the new balance; the day's video pays its extra and
// puts out the daily button's red point.
TEST(GarageScriptTest, TheFirstVisitOfTheDayOpensTheDailyPanelAndTheClaimPays) {
    fs::path dir = fs::temp_directory_path() / ("garage-daily-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 1500, false);
    fs::path script = dir / "daily.txt";
    std::ofstream(script) << kToGarage << R"(expect-text TopBarCanvas/TopBar/Coins/Amount "1500"
wait 2
expect-active PanelCanvas/DailyPanel(Clone)/Card/Claim
expect-text PanelCanvas/DailyPanel(Clone)/Card/Days/Row/Day1/DayText "Today"
click PanelCanvas/DailyPanel(Clone)/Card/Claim
wait 0.2
expect-pref UserData_money 1600
expect-pref HasGotReward 1
wait 2.5
expect-text TopBarCanvas/TopBar/Coins/Amount "1600"
expect-active PanelCanvas/DailyPanel(Clone)/Card/Days/Row/Day1/Offer
expect-active TopBarCanvas/TopBar/Daily/RedPoint
click PanelCanvas/DailyPanel(Clone)/Card/Watch
wait 5.5
click AdNetworkRewardedVideo/Close   # the video ran to its end
wait 0.3
expect-pref HasGotADsReward 1
expect-pref UserData_money 1650
wait 3
expect-inactive TopBarCanvas/TopBar/Daily/RedPoint
expect-text TopBarCanvas/TopBar/Coins/Amount "1650"
click TopBarCanvas/TopBar/Daily
wait 1
expect-active Canvas/GarageScreen/Play
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunCommand(std::string(GAME_BINARY_DIR) + "/apps/game/game --headless --data " + data +
                                           " --save " + save.string() + " --script " + script.string(),
                                       &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// The locked second bus through its unlock panel: both ways on offer, the coin price shown, the
// coins paid and the bus owned in one go; then the stunt list, where a card becomes the choice.
TEST(GarageScriptTest, ALockedBusIsUnlockedByCoinsThroughItsUnlockPanel) {
    fs::path dir = fs::temp_directory_path() / ("garage-unlock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 1000);
    fs::path script = dir / "unlock.txt";
    std::ofstream(script) << kToGarage << R"(click Canvas/GarageScreen/BuyCarBanner/CarScroller/Content/Cell_9_1
wait 0.5
expect-active Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
expect-active Canvas/GarageScreen/BuyCarBanner/CarLock/Watch
expect-text Canvas/GarageScreen/BuyCarBanner/CarLock/Buy/Price "800"
click Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
wait 0.4
expect-pref UserData_money 200
expect-pref car2_isunlcok 1
expect-inactive Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
expect-inactive Canvas/GarageScreen/BuyCarBanner/CarLock/Watch
click Canvas/GarageScreen/StuntsButton
wait 0.5
expect-text PanelCanvas/StuntPanel(Clone)/Preview/Name "Wheelie"
expect-text PanelCanvas/StuntPanel(Clone)/Preview/Time/Value "1.0S"
click PanelCanvas/StuntPanel(Clone)/Cards/Card_2
wait 0.3
expect-text PanelCanvas/StuntPanel(Clone)/Preview/Name "Back Flip"
expect-text PanelCanvas/StuntPanel(Clone)/Preview/Keys/Value "4KEYS"
expect-pref UserData_nowStunt stunt3
click PanelCanvas/StuntPanel(Clone)/Back
wait 0.5
expect-inactive PanelCanvas/StuntPanel(Clone)
drag 700 400 1000 400 20
wait 0.3
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --data " + data + " --save " + save.string() + " --script " + script.string(),
                                    &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// Runs the game headless from the title on `save`; the exit code, with the game's output in `out`.
int RunScript(const fs::path& dir, const fs::path& save, const std::string& text, std::string* out) {
    fs::path script = dir / "script.txt";
    std::ofstream(script) << text;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    return testsupport::RunGame("--headless --data " + data + " --save " + save.string() + " --script " + script.string(), out);
}

// A bus not bought has no Play; a sold-out one is not sold, whatever the balance; a bus that is
// bought is played.
TEST(GarageScriptTest, ALockedBusCannotBePlayedAndASoldOutBusCannotBeBought) {
    fs::path dir = fs::temp_directory_path() / ("garage-owned-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 5000);
    engine::Prefs::Open(save / "prefs.db");
    engine::Prefs::SetInt("carUnlock2_goodCount", 0);  // the second bus is sold out
    engine::Prefs::SetInt("car2_isunlcok", 0);
    engine::Prefs::SetString("UserData_nowcar", "car1");
    engine::Prefs::Close();
    std::string out;
    const int code = RunScript(dir, save, std::string(kToGarage) + R"(expect-active Canvas/GarageScreen/Play
click Canvas/GarageScreen/BuyCarBanner/CarScroller/Content/Cell_9_1
wait 0.5
expect-inactive Canvas/GarageScreen/Play
expect-active Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
click Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
wait 0.4
expect-pref UserData_money 5000
expect-pref car2_isunlcok 0
expect-pref carUnlock2_goodCount 0
expect-inactive Canvas/GarageScreen/Play
expect-pref UserData_nowcar car1
click Canvas/GarageScreen/BuyCarBanner/CarScroller/Content/Cell_10_2
wait 0.5
expect-inactive Canvas/GarageScreen/Play
expect-text Canvas/GarageScreen/BuyCarBanner/CarLock/Buy/Price "1,500"
click Canvas/GarageScreen/BuyCarBanner/CarLock/Buy
wait 0.4
expect-pref UserData_money 3500
expect-pref car3_isunlcok 1
expect-active Canvas/GarageScreen/Play
click Canvas/GarageScreen/Play
wait 0.5
expect-pref UserData_nowcar car3
)",
                               &out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("CarLock (carUnlock2) is sold out"), std::string::npos) << out;
    fs::remove_all(dir);
}

// A save naming a bus the player does not own: the very first Play stores level 1 and the level
// drives the last owned bus, saying so.
TEST(GarageScriptTest, ALevelAskedForAnUnownedBusDrivesTheLastOwnedOne) {
    fs::path dir = fs::temp_directory_path() / ("garage-unowned-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    engine::Prefs::Open(dir / "save" / "prefs.db");
    engine::Prefs::SetString("UserData_nowcar", "car5");
    engine::Prefs::Close();
    std::string out;
    const int code = RunScript(dir, dir / "save", R"(wait 2.5
expect-scene Cover
click Canvas/Cover/PlayButton
wait 3.2
expect-scene ingame
expect-pref UserData_nowlevel 1
expect-pref FristTime 1
expect-pref UserData_nowcar car5
)",
                               &out);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("the bus 'car5' is not owned; the level drives 'car1'"), std::string::npos) << out;
    fs::remove_all(dir);
}

// Yesterday's daily claim, then the older window opened today from the debugging screen: the
// daily panel still sees a new day, offers the next cell and pays it.
TEST(GarageScriptTest, TheDailyBonusPaysAfterTheOlderWindowWasOpened) {
    fs::path dir = fs::temp_directory_path() / ("garage-two-dailies-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 1000, false);
    const int today = static_cast<int>(engine::Clock::Today().DaysSinceEpoch());
    engine::Prefs::Open(save / "prefs.db");
    engine::Prefs::SetInt("NowDay", today - 1);
    engine::Prefs::SetInt("DayNumber", 0);
    engine::Prefs::SetInt("HasGotReward", 1);
    engine::Prefs::SetInt("HasGotADsReward", 1);
    engine::Prefs::Close();
    std::string out;
    const int code = RunScript(dir, save, R"(wait 2.5
expect-scene Cover
key LeftControl+LeftShift+D
wait 0.5
expect-scene DebugTools
click Canvas/TestWindow/DailyButton
wait 0.5
click DailyBonusCanvas/DailyBonusWindow/Claim
wait 0.5
expect-pref DailyTodayGet 1
expect-pref UserData_money 1100
click DailyBonusCanvas/DailyBonusWindow/Close
wait 0.3
click Canvas/Scenes/Titlescreen
wait 2
expect-scene Cover
click Canvas/Cover/PlayButton
wait 3.2
expect-scene Garage
wait 2.3
expect-active PanelCanvas/DailyPanel(Clone)/Card/Claim
expect-text PanelCanvas/DailyPanel(Clone)/Card/Days/Row/Day2/DayText "Today"
click PanelCanvas/DailyPanel(Clone)/Card/Claim
wait 0.2
expect-pref HasGotReward 1
expect-pref DayNumber 1
expect-pref UserData_money 1250
)",
                               &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// Escape closes the innermost open layer, one a press: the daily panel, the shop, the settings,
// the buy dialog, the stunt list and the level panel; then it leads back to the title.
TEST(GarageScriptTest, EscapeClosesEachPanelAndThenLeadsToTheTitle) {
    fs::path dir = fs::temp_directory_path() / ("garage-escape-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 100);
    std::string out;
    const int code = RunScript(dir, save, std::string(kToGarage) + R"(click TopBarCanvas/TopBar/Daily
wait 0.6
expect-active PanelCanvas/DailyPanel(Clone)/Card
key Escape
wait 1.1
expect-inactive PanelCanvas/DailyPanel(Clone)/Card
click TopBarCanvas/TopBar/Coins
wait 0.6
expect-active PanelCanvas/ShopPanle(Clone)/Card
key Escape
wait 1.1
expect-inactive PanelCanvas/ShopPanle(Clone)/Card
click TopBarCanvas/TopBar/Settings
wait 0.6
expect-active PanelCanvas/SettingPanel(Clone)/Card
key Escape
wait 1.1
expect-inactive PanelCanvas/SettingPanel(Clone)/Card
click Canvas/GarageScreen/Tabs/PaintTab
wait 0.4
click Canvas/GarageScreen/PaintBanner/PaintScroller/Content/Cell_6_1
wait 0.5
expect-text Canvas/GarageScreen/UnlockDialog/Info "Do you wanna unlock this paint?"
key Escape
wait 1.1
click Canvas/GarageScreen/StuntsButton
wait 0.6
expect-active PanelCanvas/StuntPanel(Clone)
key Escape
wait 1.1
expect-inactive PanelCanvas/StuntPanel(Clone)
click Canvas/GarageScreen/Play
wait 0.6
key Escape
wait 1.1
expect-scene Garage
key Escape
wait 3
expect-scene Cover
)",
                               &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// The map selection offers a locked map through the same panel: its price chip pays for it.
TEST(GarageScriptTest, ALockedMapIsUnlockedByItsPriceChip) {
    fs::path dir = fs::temp_directory_path() / ("map-unlock-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 5000);
    fs::path script = dir / "map.txt";
    std::ofstream(script) << testsupport::kTitleToMapScreen << R"(expect-active Canvas/Pages/Map_2/Watch
click Canvas/Pages/Map_2
expect-pref UserData_money 5000
click Canvas/Pages/Map_2/Price
wait 0.3
expect-pref scene3_isunlcok 1
expect-pref UserData_money 1000
expect-pref UserData_nowScene scene3
expect-inactive Canvas/Pages/Map_2/Price
expect-inactive Canvas/Pages/Map_2/Watch
expect-inactive Canvas/Pages/Map_2/Lock
expect-active Canvas/Pages/Map_2/OutLine
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --data " + data + " --save " + save.string() + " --script " + script.string(),
                                    &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// Seventeen stars reach two stunts: the garage's marker is lit, opening the list announces them
// one after the other, and the marker is dark once the list closes.
TEST(GarageScriptTest, StarsUnlockStuntsThatTheListAnnouncesOnce) {
    fs::path dir = fs::temp_directory_path() / ("garage-stunts-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 0);
    engine::Prefs::Open(save / "prefs.db");
    engine::Prefs::SetInt("UserData_nowStars", 17);
    engine::Prefs::Close();
    fs::path script = dir / "stunts.txt";
    std::ofstream(script) << kToGarage << R"(wait 0.2
expect-text Canvas/GarageScreen/Stars/Count "17/120"
expect-active Canvas/GarageScreen/StuntsButton/Marker
click Canvas/GarageScreen/StuntsButton
wait 4.5
expect-pref UserData_nowStunt stunt2
expect-pref stunt2_hasShowUnlcok 1
wait 3
expect-pref UserData_nowStunt stunt3
expect-pref stunt3_hasShowUnlcok 1
click PanelCanvas/StuntPanel(Clone)/Back
wait 0.5
expect-inactive Canvas/GarageScreen/StuntsButton/Marker
)";
    std::string out;
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    int code = testsupport::RunGame("--headless --data " + data + " --save " + save.string() + " --script " + script.string(),
                                    &out);
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

// Pixels in the box around the stand that are mostly red / mostly yellow-orange.
int StandPixels(const testsupport::Picture& shot, bool red) {
    return shot.CountTop(520, 860, 280, 420, [red](int r, int g, int b) {
        return red ? r > 110 && g < 40 && b < 40 : r > 180 && g > 90 && b < 80;
    });
}

// Two buses and two paints in a real window: the first bus in its own colours, the second in red.
TEST(GarageScriptTest, TheWindowShowsEachBusInItsPaint) {
    fs::path dir = fs::temp_directory_path() / ("garage-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::path save = SaveWithCoins(dir, 1500);
    fs::path script = dir / "shots.txt";
    std::ofstream(script) << kToGarage << "wait 0.2\nscreenshot " << (dir / "first.png").string() << "\n"
                          << kBuyAndPaint << "screenshot " << (dir / "second.png").string() << "\n";
    std::string data = (fs::path(GAME_SOURCE_DIR) / "data").string();
    std::string out;
    const int code = testsupport::RunGameInWindow(
        "--mute --data " + data + " --save " + save.string() + " --script " + script.string(), &out);
    ASSERT_EQ(code, 0) << out;
    testsupport::Picture first, second;
    ASSERT_TRUE(first.Load(dir / "first.png")) << out;
    ASSERT_TRUE(second.Load(dir / "second.png")) << out;
    EXPECT_GT(StandPixels(first, false), 2000) << "the yellow bus on the stand";
    EXPECT_LT(StandPixels(first, true), 200);
    EXPECT_GT(StandPixels(second, true), 2000) << "the second bus painted red";
    fs::remove_all(dir);
}

}  // namespace
