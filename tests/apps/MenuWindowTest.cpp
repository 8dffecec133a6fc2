// The menus played in a window on the shipped data: what the title, its panels, the help, the map
// choice, the loading scene and the level panel draw, and what the player hears.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace fs = std::filesystem;
using testsupport::Picture;
using testsupport::Rgb;
using testsupport::Show;

namespace {

const fs::path kMenuData = fs::path(GAME_SOURCE_DIR) / "data";

bool MenuOrange(int r, int g, int b) { return r > 220 && g > 110 && g < 170 && b < 80; }     // buttons, arrows
bool MenuGold(int r, int g, int b) { return r > 230 && g > 190 && b < 120; }                 // stars
bool MenuAmber(int r, int g, int b) { return r > 240 && g > 165 && g < 186 && b < 60; }      // locks, the lit page dot
bool MenuWhite(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool MenuGreen(int r, int g, int b) { return g > 160 && r < 90 && b < 110; }                 // a switch that is on

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("menus-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        // A player who has started and played before (so Play opens the garage) and has been in
        // the garage today (no daily panel).
        engine::Prefs::Open(dir / "save/prefs.db");
        engine::Prefs::SetInt("hasStartUpBefore", 1);
        engine::Prefs::SetInt("FristTime", 1);
        engine::Prefs::SetInt("IsFirstEnter_TodayData", static_cast<int>(engine::Clock::Today().DaysSinceEpoch()));
        engine::Prefs::SetInt("level1_nowStars", 2);
        engine::Prefs::SetInt("level2_isunlcok", 1);
        engine::Prefs::Close();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Plays the script in a window at 12 frames a second (light on a busy machine); sound goes to
    // `sound` (SDL's disk driver) when given.
    int Play(const std::string& script, const fs::path& sound = {}, const std::string& scene = "",
             const std::string& size = "1280x720", const std::string& lang = "C.UTF-8") {
        fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        std::string env = "LANG=" + lang + " LC_ALL= LC_MESSAGES=";
        if (!sound.empty()) env += " SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + sound.string();
        out.clear();
        return testsupport::RunGameInWindow("--fps 12 --data " + kMenuData.string() + " --save " + (dir / "save").string() + " --script " +
                                                file.string() + (sound.empty() ? " --mute" : "") +
                                                (scene.empty() ? "" : " --scene " + scene),
                                            &out, size, env);
    }
    Picture Shot(const std::string& name) {
        Picture pic;
        EXPECT_TRUE(pic.Load(dir / (name + ".png"))) << name << "\n" << out;
        return pic;
    }
    std::string At(const std::string& name) const { return (dir / (name + ".png")).string(); }

    // The sound the device played, 48 kHz stereo floats.
    static std::vector<float> Samples(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
    // The loudest sample within [from, to) seconds of the capture; a negative `from` counts from its end.
    static float Loudest(const std::vector<float>& s, double from, double to) {
        const double perSecond = 48000.0 * 2;
        double n = static_cast<double>(s.size());
        size_t a = static_cast<size_t>(std::clamp(from < 0 ? n + from * perSecond : from * perSecond, 0.0, n));
        size_t b = static_cast<size_t>(std::clamp(to <= 0 ? n + to * perSecond : to * perSecond, 0.0, n));
        float m = 0;
        for (size_t i = a; i < b; ++i) m = std::max(m, std::fabs(s[i]));
        return m;
    }

    fs::path dir;
    std::string out;
};

// Every menu screen and panel, drawn and looked at: the parts a player reads are where they belong
// and nothing of what lies under a panel shows through it.
TEST_F(MenuWindowTest, EveryMenuScreenIsDrawnInTheGameStyle) {
    ASSERT_EQ(Play("frames 8\nscreenshot " + At("splash") + R"(
wait 2
expect-scene Cover
wait 0.6
screenshot )" + At("cover") + R"(
click Canvas/Cover/SettingButton
wait 0.5
click Canvas/Setting/Music
wait 0.5
screenshot )" + At("settings") + R"(
click Canvas/Setting/Music
click Canvas/Setting/CloseButton
wait 0.4
click Canvas/Cover/HelpButton
wait 1.5
screenshot )" + At("help") + R"(
click Canvas/Help/PlayButton
wait 1.5
screenshot )" + At("maps") + "\n"),
              0)
        << out;
    // From the map choice on its own, before the ad hub's first interstitial could cover it.
    ASSERT_EQ(Play(R"(wait 0.5
click Canvas/NextButton
wait 1.2
expect-scene Loading
screenshot )" + At("loading") + R"(
wait 3
expect-scene Garage
click Canvas/GarageScreen/Play
wait 0.8
screenshot )" + At("levels") + "\n",
                   {}, "SceneSelect"),
              0)
        << out;

    Picture splash = Shot("splash");
    Rgb badge = splash.At(540, 400);
    EXPECT_TRUE(MenuOrange(badge.r, badge.g, badge.b)) << Show(badge);

    // The title: sky above, the road below with the buses on it, the title and an orange PLAY.
    Picture cover = Shot("cover");
    Rgb sky = cover.At(40, 700), road = cover.At(640, 100);
    EXPECT_TRUE(sky.b > 200 && sky.r < 150) << Show(sky);
    EXPECT_TRUE(road.r < 90 && road.g < 90 && road.b < 110) << Show(road);
    EXPECT_GT(cover.CountAt(0, 400, 20, 200, [](int r, int g, int b) { return r > 220 && g > 170 && b < 80; }), 5000);  // the yellow bus
    EXPECT_GT(cover.CountAt(200, 1080, 560, 660, MenuWhite), 3000);                                                            // DRIVING GAME
    EXPECT_GT(cover.CountAt(480, 800, 320, 420, MenuOrange), 20000);                                                           // PLAY

    // The settings panel is opaque over PLAY and shows each switch's state: music off, sound on.
    Picture settings = Shot("settings");
    EXPECT_EQ(settings.CountAt(480, 800, 320, 420, MenuOrange), 0);
    EXPECT_EQ(settings.CountAt(730, 850, 370, 430, MenuGreen), 0);    // MUSIC's switch
    EXPECT_GT(settings.CountAt(730, 850, 268, 328, MenuGreen), 1500); // SOUND's switch

    Picture help = Shot("help");
    EXPECT_GT(help.CountAt(300, 980, 496, 562, [](int r, int g, int b) { return b > 200 && r < 90; }), 10000);  // the blue header
    EXPECT_TRUE(MenuWhite(help.At(320, 200).r, help.At(320, 200).g, help.At(320, 200).b)) << Show(help.At(320, 200));

    // Four map cards in a row, each a white card.
    Picture maps = Shot("maps");
    for (int k = 0; k < 4; ++k) {
        Rgb c = maps.At(85 + 290 * k, 360);
        EXPECT_TRUE(c.r > 240 && c.g > 240 && c.b > 240) << k << " " << Show(c);
    }

    Picture loading = Shot("loading");
    EXPECT_GT(loading.CountAt(300, 980, 460, 540, MenuWhite), 2000);  // LOADING
    EXPECT_TRUE(loading.At(20, 20).b < 80) << Show(loading.At(20, 20));

    // The level panel: level 1 with two of its three stars, its number once; level 3 locked;
    // the first of four page dots lit, and the arrows.
    Picture levels = Shot("levels");
    const int x1 = 240, y1 = 465;
    EXPECT_GT(levels.CountAt(x1 - 40, x1 + 40, y1 - 10, y1 + 55, MenuWhite), 150);
    EXPECT_EQ(levels.CountAt(x1 - 82, x1 - 42, y1 - 10, y1 + 70, MenuWhite), 0);
    EXPECT_EQ(levels.CountAt(x1 + 42, x1 + 82, y1 - 10, y1 + 70, MenuWhite), 0);
    EXPECT_GT(levels.CountAt(x1 - 54, x1 - 34, y1 - 50, y1 - 30, MenuGold), 120);
    EXPECT_GT(levels.CountAt(x1 - 10, x1 + 10, y1 - 44, y1 - 24, MenuGold), 120);
    EXPECT_EQ(levels.CountAt(x1 + 34, x1 + 54, y1 - 50, y1 - 30, MenuGold), 0);
    EXPECT_GT(levels.CountAt(x1 + 24, x1 + 64, y1 - 60, y1 - 20, [](int r, int g, int b) { return r < 140 && b < 200; }), 50);  // the empty slot
    const int x3 = 640;
    EXPECT_GT(levels.CountAt(x3 - 26, x3 + 26, y1 - 64, y1 - 12, MenuAmber), 300);  // the lock
    EXPECT_EQ(levels.CountAt(x3 - 70, x3 + 70, y1 - 64, y1 - 12, MenuGold), 0);
    EXPECT_GT(levels.CountAt(575, 605, 30, 58, MenuAmber), 100);                     // the lit dot
    EXPECT_EQ(levels.CountAt(608, 710, 30, 58, MenuAmber), 0);
    EXPECT_GT(levels.CountAt(12, 88, 330, 410, MenuOrange), 2500);                    // the arrows
    EXPECT_GT(levels.CountAt(1192, 1268, 330, 410, MenuOrange), 2500);
}

// The title plays the menu music; the garage goes on with it after the loading scene.
TEST_F(MenuWindowTest, TheTitleMusicPlaysOnIntoTheGarage) {
    fs::path sound = dir / "sound.raw";
    ASSERT_EQ(Play(R"(wait 2
expect-scene Cover
expect-music Cover
click Canvas/Cover/PlayButton
wait 0.8
expect-scene Loading
expect-music Cover
wait 3
expect-scene Garage
expect-music Cover
wait 1.5
)",
                   sound, "", "480x270"),
              0)
        << out;
    // The capture follows the device's clock: its last second is the garage.
    auto s = Samples(sound);
    ASSERT_GT(s.size(), 48000u * 2 * 4) << out;
    EXPECT_GT(Loudest(s, -1.1, -0.3), 0.05f);
}

// The title's switches: music off silences the playlist at once; both off, stored, hold after a
// restart: the garage's own switches show off and nothing is heard.
TEST_F(MenuWindowTest, SwitchesSetOnTheTitleSilenceTheGameAfterARestart) {
    fs::path first = dir / "first.raw";
    ASSERT_EQ(Play(R"(wait 2.2
expect-scene Cover
expect-music Cover
click Canvas/Cover/SettingButton
wait 0.5
click Canvas/Setting/Music
expect-music off
wait 1.6
click Canvas/Setting/Sound
expect-pref AudioLayer_MusicVolume 0
expect-pref AudioLayer_MixerVolume 0
wait 0.5
)",
                   first, "", "480x270"),
              0)
        << out;
    auto s = Samples(first);
    EXPECT_GT(Loudest(s, 0, 0), 0.05f);          // the music before the switch
    EXPECT_LT(Loudest(s, -1.4, -0.2), 1e-4f);    // silence after it

    fs::path second = dir / "second.raw";
    ASSERT_EQ(Play(R"(wait 2
expect-scene Cover
expect-music off
click Canvas/Cover/PlayButton
wait 3.6
expect-scene Garage
expect-music off
click TopBarCanvas/TopBar/Settings
wait 0.6
screenshot )" + At("garage-settings") + "\n",
                   second),
              0)
        << out;
    EXPECT_LT(Loudest(Samples(second), 0, 0), 1e-4f);
    // Both of the garage's switches show off: grey, not green.
    Picture garage = Shot("garage-settings");
    EXPECT_EQ(garage.CountAt(500, 780, 250, 400, MenuGreen), 0);
    EXPECT_GT(garage.CountAt(500, 780, 250, 400, [](int r, int g, int b) { return std::abs(r - 136) < 12 && std::abs(b - 168) < 12; }), 3000);
}

// The pause panel lights the control scheme in use, and the one chosen there once tapped.
TEST_F(MenuWindowTest, ThePausePanelLightsTheChosenScheme) {
    engine::Prefs::Open(dir / "save/prefs.db");
    engine::Prefs::SetInt("UserData_nowlevel", 3);  // a level without the driving lesson
    engine::Prefs::Close();
    ASSERT_EQ(Play(R"(wait 5
click Canvas/HUD/PauseButton
wait 0.6
click AdNetworkInterstitial/Close   # the ad the pause asks for
wait 0.2
screenshot )" + At("pause") + R"(
click Canvas/HUD/Pause/Card/Schemes/Tilt
wait 0.3
expect-pref ControlType Tilt
screenshot )" + At("pause-tilt") + "\n",
                   {}, "ingame"),
              0)
        << out;
    // The scheme buttons' row: Buttons on the left, Tilt on the right, their labels in the middle.
    auto lit = [](const Picture& p, int x0) { return p.CountAt(x0, x0 + 40, 280, 326, MenuOrange); };
    Picture pause = Shot("pause"), tilt = Shot("pause-tilt");
    EXPECT_GT(lit(pause, 364), 1200);
    EXPECT_EQ(lit(pause, 876), 0);
    EXPECT_EQ(lit(tilt, 364), 0);
    EXPECT_GT(lit(tilt, 876), 1200);
}

// The start gate's cover page (a device set to Simplified Chinese stays on it) and the title's
// exit dialog: opaque cards over the dimmed backdrop.
TEST_F(MenuWindowTest, TheStartGatesCoverPageAndTheExitDialog) {
    ASSERT_EQ(Play("frames 6\nscreenshot " + At("gate") + "\n", {}, "StartGate", "1280x720", "zh_CN.UTF-8"), 0) << out;
    // Started on the title the ad hub comes with the key press, too late for an ad before the dialog.
    ASSERT_EQ(Play(R"(wait 0.5
key Escape
wait 0.3
expect-active ExitGame
screenshot )" + At("exit") + "\n",
                   {}, "Cover"),
              0)
        << out;
    Picture gate = Shot("gate"), exit = Shot("exit");
    EXPECT_GT(gate.CountAt(350, 930, 200, 350, MenuWhite), 30000);                                           // the card
    EXPECT_GT(gate.CountAt(380, 620, 235, 300, MenuGreen), 8000);                                            // GOOGLE PLAY
    EXPECT_GT(gate.CountAt(360, 920, 460, 530, MenuOrange), 12000);                                          // its header
    EXPECT_GT(exit.CountAt(360, 920, 250, 350, MenuWhite), 20000);
    EXPECT_GT(exit.CountAt(560, 720, 240, 300, MenuGreen), 5000);                                            // NO
}

}  // namespace
