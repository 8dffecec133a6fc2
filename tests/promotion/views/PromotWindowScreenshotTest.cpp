// The real game in a window on a virtual X display, its promotion views fed by the local
// peer: the house banner and the more-games window, read back from screenshots.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/promotion/PromotManagerFixture.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"

namespace {

namespace fs = std::filesystem;
using Type = PromotSystem::PromotResourceType;

using testsupport::Picture;

// The game runs as a separate process, so a test cannot look into its objects. What passes between
// them is files, command-line options, environment variables and the local server. Results are
// read from the exit code, the screenshot and the server's record of requests.
class PromotWindowScreenshotTest : public promotion_test::PromotManagerTest {
protected:
    // A data folder with the game's promotion templates and one scene around them.
    fs::path MakeData(const std::string& viewTemplate) {
        fs::path data = root / "data";
        // Neither copying a file nor opening an output stream creates missing folders, so both are
        // made first.
        fs::create_directories(data / "Resources");
        fs::create_directories(data / "Scenes");
        for (auto name : {"PromotSystemManagers", "PromotBanner", "PromotMoregames", "PromotInterstital"})
            fs::copy_file(fs::path(GAME_SOURCE_DIR) / "data/Resources" / (std::string(name) + ".json"),
                          data / "Resources" / (std::string(name) + ".json"), fs::copy_options::overwrite_existing);
        // The name listed here must match the scene file written at the end of this method,
        // Scenes/Promo.json.
        std::ofstream(data / "build.json") << R"({ "scenes": ["Promo"] })";
        // The settings point the game at the local peer and carry the app key. The matching secret
        // is not written here but handed over through the environment in Play.
        std::ofstream(data / "settings.json")
            << Json{{"productName", "PromoWindow"}, {"applicationId", "com.studio.promowindow"}, {"version", "0.0.1"},
                    {"promotionHost", server.base()}, {"promotionAppKey", promotion_test::kAppKey}}
                   .dump();
        // The camera clears to #8FC7F0, which is red 143, green 199, blue 240. The banner test
        // tells sky from banner by that red value, so a change of colour here has to be carried
        // over to its limits.
        Json scene = {{"objects",
                       {{{"name", "Main Camera"},
                         {"tag", "MainCamera"},
                         {"transform", {{"localPosition", {0, 0, -10}}}},
                         {"components", {{{"type", "Camera"}, {"clearFlags", "SolidColor"}, {"backgroundColor", "#8FC7F0"}}}}},
                        {{"$template", "PromotSystemManagers"}},
                        {{"$template", viewTemplate}}}}};
        std::ofstream(data / "Scenes/Promo.json") << scene.dump(1);
        return data;
    }
    // Returns the game's exit code and fills the output text for failure messages. Saves and cache
    // are kept under the test's root, and the peer's own certificate file is passed along so that
    // the game's HTTPS requests to it can be verified.
    int Play(const fs::path& data, const std::string& script, std::string* out) {
        fs::path file = root / "script.txt";
        // The temporary stream is closed at the end of the statement, so the whole script is on
        // disk before the game starts.
        std::ofstream(file) << script;
        return testsupport::RunGameInWindow("--mute --data " + data.string() + " --save " + (root / "save").string() +
                                                " --script " + file.string(),
                                            out, "1280x720",
                                            "XDG_CACHE_HOME=" + (root / "cache").string() +
                                                " PROMOT_APP_SECRET=" + promotion_test::kSecret +
                                                " CURL_CA_BUNDLE=" + server.caFile().string());
    }
    // Games with flat-coloured icons made here.
    void ServeGames() {
        Json games = Json::array();
        // The screenshots are searched for these colours as bytes: 0.95, 0.35, 0.3 becomes 242,
        // 89, 77, and 0.55, 0.4, 0.9 becomes 140, 102, 230. The loop below needs one entry per
        // game.
        const engine::Color colors[] = {{0.95f, 0.35f, 0.3f, 1}, {0.3f, 0.75f, 0.4f, 1}, {0.98f, 0.75f, 0.2f, 1},
                                        {0.55f, 0.4f, 0.9f, 1}};
        for (int i = 0; i < 4; ++i) {
            engine::Texture2D icon(64, 64);
            icon.SetPixels(std::vector<engine::Color>(64 * 64, colors[i]));
            auto bytes = icon.EncodeToPNG();
            std::string id(1, static_cast<char>('a' + i));
            // The icon of game a gets the resource id "ia", and the banner test later counts
            // downloads of "ia.png" to "id.png".
            Json g = Game(id, {Resource("i" + id, Type::Icon, std::string(bytes.begin(), bytes.end()))});
            g["name"] = std::string("Stunt Racer ") + static_cast<char>('A' + i);
            g["rating_value"] = 4.5;
            games.push_back(g);
        }
        Answer("/game/promote/active/list", Ok({{"inner_games", games}, {"ext_games", Json::array()}}));
    }
};

TEST_F(PromotWindowScreenshotTest, BannerAtTheTopShowsAGameFromThePeer) {
    ServeGames();
    fs::path shot = root / "banner.png";
    std::string out;
    // The peer's answers must be in place before this call, because the game asks for them while
    // it runs. The 8 seconds leave time for the list and the icons to arrive before the picture is
    // taken.
    ASSERT_EQ(Play(MakeData("PromotBanner"), "wait 8\nscreenshot " + shot.string() + "\n", &out), 0) << out;
    // Setting the variable keeps a copy of the picture beyond the test. The folder it names must
    // already exist, as the copy does not create it.
    if (const char* keep = std::getenv("PROMOT_SCREENSHOT_DIR")) fs::copy_file(shot, fs::path(keep) / "banner.png", fs::copy_options::overwrite_existing);
    Picture pic;
    ASSERT_TRUE(pic.Load(shot)) << out;
    // The white banner, 768 x 100 at the top centre, over the sky-blue clear colour.
    EXPECT_GT(pic.CountNear({255, 255, 255}), 768 * 100 / 3) << out;
    // A banner 768 wide, centred in 1280, covers x from 256 to 1024, and its height of 100 covers
    // y = 92, so this point lies inside it. The second point, at y = 200, lies below.
    auto mid = pic.Top(700, 92);  // under the name, inside the banner
    EXPECT_GT(mid.r, 240);
    auto below = pic.Top(640, 200);
    EXPECT_LT(below.r, 180);  // sky
    EXPECT_GT(pic.CountNear({39, 174, 96}, 20), 1000);  // the install button
    EXPECT_FALSE(Requests("/game/promote/active/list").empty());
    // Which game the banner picks is not fixed, so one download among the four icons is enough.
    EXPECT_GE(FileHits("ia.png") + FileHits("ib.png") + FileHits("ic.png") + FileHits("id.png"), 1);
}

TEST_F(PromotWindowScreenshotTest, MoreGamesWindowListsThePeersGames) {
    ServeGames();
    fs::path shot = root / "moregames.png";
    std::string out;
    // The window's template is placed in the scene itself, so it comes up without any click in the
    // script.
    ASSERT_EQ(Play(MakeData("PromotMoregames"), "wait 8\nscreenshot " + shot.string() + "\n", &out), 0) << out;
    if (const char* keep = std::getenv("PROMOT_SCREENSHOT_DIR")) fs::copy_file(shot, fs::path(keep) / "moregames.png", fs::copy_options::overwrite_existing);
    Picture pic;
    ASSERT_TRUE(pic.Load(shot)) << out;
    // Four icons of the games' own colours.
    EXPECT_GT(pic.CountNear({242, 89, 77}, 20), 500) << out;
    // This is the fourth game's colour, after the first game's above, so both ends of the served
    // list have to be visible. An unscaled 64 x 64 icon has 4096 pixels, which leaves 500 plenty
    // of room for scaling and covered parts.
    EXPECT_GT(pic.CountNear({140, 102, 230}, 20), 500) << out;
}

}  // namespace
