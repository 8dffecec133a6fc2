/*
 * Exercises settings loading, folder selection, link opening, device identity, language, installed
 * apps and screen state through static calls on Application, Device, Screen and Settings. Because
 * that state outlives a single test, the shared fixture resets it before and after, and points the
 * environment at a temporary home. A test that needs settings or folders writes its files and
 * variables first, calls Configure, then reads the results back. Environment changes go through
 * one object that restores the old values when the fixture is destroyed, which is after teardown
 * has removed the temporary folder.
 */
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/device/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    // An empty optional marks a variable that did not exist before, so it is removed again rather
    // than left behind as an empty string.
    ~ScopedEnv() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::optional<std::string>& value) {
        // Only the first change of a name records the old value. A test may set XDG_CACHE_HOME
        // after SetUp has already cleared it, and saving again would store the cleared state as
        // the original.
        if (!saved_.count(name)) {
            // The text is copied into a string at once, since the pointer from getenv may stop
            // being valid after a later setenv.
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        // No value removes the variable, while an empty string keeps it set but empty. The
        // language cases rely on that difference.
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// A fresh temporary home with no XDG variables, folders configured to a test data folder.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "device-test-XXXXXX").string();
        // mkdtemp replaces the six X characters inside the string's own buffer, so pattern holds
        // the real folder name afterwards. The assertion leaves SetUp before any path is built
        // from a failed call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        home_ = root_ / "home";
        data_ = root_ / "data";
        fs::create_directories(home_);
        fs::create_directories(data_);
        env_.Set("HOME", home_.string());
        for (const char* v : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) env_.Set(v, std::nullopt);
        ResetAll();
    }
    void TearDown() override {
        ResetAll();
        // With an error code, a folder that cannot be deleted neither throws nor fails the test.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    static void ResetAll() {
        Device::Reset();
        Application::Reset();
        Screen::Reset();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Configure is called. Call this first when a test needs its own settings.
    void WriteSettings(const std::string& text) { std::ofstream(data_ / "settings.json") << text; }
    // An empty save path leaves the choice of the save folder to the environment; a given path
    // takes its place.
    void Configure(const fs::path& save = {}) { Device::Configure({data_, save, {}}); }

    fs::path root_, home_, data_;
    ScopedEnv env_;
};

// ---- settings ----

class SettingsTest : public DeviceTest {};

TEST_F(SettingsTest, MissingFileGivesDefaults) {
    // The capture has to exist before Configure, because the message is logged while the settings
    // load. A missing file is only a warning, whereas a broken one is an error.
    Log::Capture cap;
    Configure();
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "no settings file"));
    EXPECT_EQ(Application::productName(), "DrivingGame");
    EXPECT_EQ(Application::identifier(), "com.studio.drivinggame");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Settings::GetString("serverHost", "fallback"), "fallback");
}

class SettingsBrokenFile : public DeviceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsBrokenFile, GivesDefaultsAndLogsAnError) {
    WriteSettings(GetParam());
    Log::Capture cap;
    Configure();
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "settings.json"));
    EXPECT_EQ(Application::productName(), "DrivingGame");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_FALSE(Settings::Has("serverHost"));
}

// The texts are an empty file, an object cut off in the middle, two valid JSON values that are not
// objects, and a valid object followed by extra text. The last one shows that the whole file must
// parse, not just its beginning.
INSTANTIATE_TEST_SUITE_P(SettingsTexts, SettingsBrokenFile,
                         ::testing::Values("", "{\"productName\": \"Half", "[1, 2]", "\"text\"", "{} trailing"));

TEST_F(SettingsTest, FileValuesWinAndMissingKeysKeepDefaults) {
    WriteSettings(R"({"productName": "Rally", "companyName": "Studio", "serverHost": "api.example.com",
                      "retries": 3, "ratio": 0.5, "ads": true})");
    Configure();
    EXPECT_EQ(Application::productName(), "Rally");
    EXPECT_EQ(Application::companyName(), "Studio");
    // The file has no identifier, so this one key keeps its default while its neighbours are
    // replaced.
    EXPECT_EQ(Application::identifier(), "com.studio.drivinggame");
    EXPECT_EQ(Settings::GetString("serverHost"), "api.example.com");
    EXPECT_EQ(Settings::GetInt("retries"), 3);
    EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio"), 0.5);
    EXPECT_TRUE(Settings::GetBool("ads"));
    EXPECT_EQ(Settings::Get()["serverHost"], "api.example.com");
}

TEST_F(SettingsTest, WrongTypesFallBackToDefaults) {
    // Values are not converted between types. "three" read as an integer gives the caller's
    // fallback 7 but still reads as text, and the number 1 does not count as true.
    WriteSettings(R"({"productName": 5, "version": ["1"], "retries": "three", "ads": 1})");
    Log::Capture cap;
    Configure();
    EXPECT_EQ(Application::productName(), "DrivingGame");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Settings::GetInt("retries", 7), 7);
    EXPECT_FALSE(Settings::GetBool("ads", false));
    EXPECT_EQ(Settings::GetString("retries", "x"), "three");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "productName"));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "retries"));
}

TEST_F(SettingsTest, TheGamesOwnSettingsFileLoads) {
    Log::Capture cap;
    // The name, identifier and version expected below equal the built-in defaults, so those checks
    // alone would also pass without the file. The asserted load and the zero count of warnings and
    // errors show that the file was really used.
    ASSERT_TRUE(Settings::Load(fs::path(GAME_SOURCE_DIR) / "data" / "settings.json"));
    EXPECT_EQ(Application::productName(), "DrivingGame");
    EXPECT_EQ(Application::identifier(), "com.studio.drivinggame");
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::companyName(), "Studio");
    EXPECT_EQ(cap.Count(LogLevel::Warning) + cap.Count(LogLevel::Error), 0u);
}

// ---- folders ----

struct SaveCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::optional<std::string> xdgDataHome;  // relative to the test root when not absolute-looking
    bool saveFlag;
    std::string expected;  // relative to the test root
};

class DeviceSaveFolder : public DeviceTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(DeviceSaveFolder, FollowsFlagThenXdgThenHome) {
    const SaveCase& c = GetParam();
    if (c.xdgDataHome) {
        // A search that may only match at position 0 is a prefix test. "rel:relative/dir" is
        // passed on as "relative/dir", while plain "xdg" becomes a full path under the test root.
        bool relative = c.xdgDataHome->rfind("rel:", 0) == 0;
        env_.Set("XDG_DATA_HOME", relative ? c.xdgDataHome->substr(4) : (root_ / *c.xdgDataHome).string());
    }
    // The flag's folder is used as it stands, with no product folder added: the result is "flag",
    // not "flag/DrivingGame".
    Configure(c.saveFlag ? root_ / "flag" : fs::path());
    fs::path expected = root_ / c.expected;
    EXPECT_EQ(fs::path(Application::persistentDataPath()), expected);
    // The caller may write at once, since the folder already exists when its path has been
    // returned.
    EXPECT_TRUE(fs::is_directory(expected));
}

INSTANTIATE_TEST_SUITE_P(
    DeviceCases, DeviceSaveFolder,
    ::testing::Values(SaveCase{"XdgDataHome", "xdg", false, "xdg/DrivingGame"},
                      SaveCase{"HomeFallback", std::nullopt, false, "home/.local/share/DrivingGame"},
                      SaveCase{"RelativeXdgIsIgnored", "rel:relative/dir", false, "home/.local/share/DrivingGame"},
                      SaveCase{"SaveFlagWins", "xdg", true, "flag"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, CacheFolderFollowsXdgCacheHome) {
    Configure();
    EXPECT_EQ(fs::path(Application::temporaryCachePath()), home_ / ".cache" / "DrivingGame");
    // Configure is not called again, so this shows that the variable is read when the path is
    // asked for and not remembered from startup.
    env_.Set("XDG_CACHE_HOME", (root_ / "cache").string());
    EXPECT_EQ(fs::path(Application::temporaryCachePath()), root_ / "cache" / "DrivingGame");
    EXPECT_TRUE(fs::is_directory(root_ / "cache" / "DrivingGame"));
}

TEST_F(DeviceTest, PicturesFolderComesFromUserDirs) {
    Configure();
    EXPECT_EQ(fs::path(Application::picturesPath()), home_ / "Pictures" / "DrivingGame");
    fs::create_directories(home_ / ".config");
    // The comment and the desktop entry have to be skipped, and $HOME has to be replaced by the
    // home folder. "Bilder" differs from the default "Pictures", so the result can only come from
    // this file.
    std::ofstream(home_ / ".config" / "user-dirs.dirs") << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(fs::path(Application::picturesPath()), home_ / "Bilder" / "DrivingGame");
    EXPECT_TRUE(fs::is_directory(home_ / "Bilder" / "DrivingGame"));
    // The variable itself wins when absolute; a relative one is ignored.
    env_.Set("XDG_PICTURES_DIR", "relative/pics");
    EXPECT_EQ(fs::path(Application::picturesPath()), home_ / "Bilder" / "DrivingGame");
    env_.Set("XDG_PICTURES_DIR", (root_ / "pics").string());
    EXPECT_EQ(fs::path(Application::picturesPath()), root_ / "pics" / "DrivingGame");
}

TEST_F(DeviceTest, ProductNameThatIsAPathIsNotUsedAsAFolder) {
    // Joined to a base folder, this name would climb out of it. The default product folder is used
    // instead and a warning tells why.
    WriteSettings(R"({"productName": "../../escape"})");
    Log::Capture cap;
    Configure();
    EXPECT_EQ(fs::path(Application::persistentDataPath()), home_ / ".local/share/DrivingGame");
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "product name"));
    EXPECT_FALSE(fs::exists(root_ / "escape"));
}

TEST_F(DeviceTest, DataAndStreamingAssetsFolders) {
    Configure();
    EXPECT_EQ(fs::path(Application::dataPath()), data_);
    EXPECT_EQ(fs::path(Application::streamingAssetsPath()), data_ / "StreamingAssets");
}

// ---- links ----

class ApplicationOpenURL : public DeviceTest {
protected:
    // The base setup resets Application first, and the hook is installed on the state that leaves.
    // It captures this fixture, so it may only be called while the fixture is alive.
    void SetUp() override {
        DeviceTest::SetUp();
        Application::SetOpenURLHook([this](const std::string& url) { opened_.push_back(url); });
    }
    std::vector<std::string> opened_;
};

TEST_F(ApplicationOpenURL, OpensAllowedSchemes) {
    const std::vector<std::string> links = {"http://example.com/", "https://example.com/a?b=c",
                                            "market://details?id=com.studio.other", "mailto:help@example.com",
                                            "HTTPS://EXAMPLE.COM"};
    for (const auto& link : links) {
        EXPECT_TRUE(Application::OpenURL(link)) << link;
    }
    // Comparing the whole list checks order, count and text together. The upper-case link shows
    // that the scheme is matched without regard to case, yet the link is handed on unchanged.
    EXPECT_EQ(opened_, links);
}

TEST_F(ApplicationOpenURL, RefusesOtherSchemesAndMalformedLinks) {
    // Besides schemes that are not allowed, the list covers a missing scheme, an empty link,
    // nothing before the colon, a scheme starting with a hyphen, and a space or line break inside
    // the link.
    for (const char* link : {"file:///etc/passwd?key=SECRET", "javascript:alert(1)", "intent://x#Intent;end",
                             "ftp://example.com", "example.com/page", "", ":nothing", "-x:y", "https://a b",
                             "https://example.com/\nsecond"}) {
        // A new capture for each link keeps one link's warning from satisfying the check for the
        // next.
        Log::Capture cap;
        EXPECT_FALSE(Application::OpenURL(link)) << link;
        EXPECT_TRUE(cap.Contains(LogLevel::Warning, "refused")) << link;
        // The warning may say that a link was refused, but must not repeat its query text.
        EXPECT_FALSE(cap.Contains("SECRET"));
    }
    EXPECT_TRUE(opened_.empty());
}

// ---- identity and language ----

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKeptInTheSaveFolder) {
    Configure(root_ / "save");
    std::string id = Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The reset stands in for a restart: the same save folder has to give the same id again.
    Device::Reset();
    Configure(root_ / "save");
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    // There is no reset here, so an id already in use must not carry over to another save folder.
    Configure(root_ / "other");
    EXPECT_NE(Device::deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, UnreadableDeviceIdIsReplaced) {
    fs::create_directories(root_ / "save");
    std::ofstream(root_ / "save" / "device-id") << "not an id";
    Log::Capture cap;
    Configure(root_ / "save");
    std::string id = Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "device id"));
    std::string stored;
    // Reading the file back proves that the replacement was also written; otherwise the next start
    // would produce yet another id.
    std::ifstream(root_ / "save" / "device-id") >> stored;
    EXPECT_EQ(stored, id);
}

// An empty optional means the variable is not set at all, which differs from one set to an empty
// string.
struct LanguageCase {
    std::optional<std::string> lcAll, lcMessages, lang;
    std::string expected;
};

class ApplicationLanguage : public DeviceTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ApplicationLanguage, ComesFromTheLocale) {
    // All three variables are set or cleared in each case, so the locale of the machine running
    // the tests cannot affect the result.
    env_.Set("LC_ALL", GetParam().lcAll);
    env_.Set("LC_MESSAGES", GetParam().lcMessages);
    env_.Set("LANG", GetParam().lang);
    EXPECT_EQ(Application::systemLanguage(), GetParam().expected);
}

// LC_ALL comes before LC_MESSAGES, and that before LANG; an empty one is passed over, as the last
// case shows. Region, encoding and modifier do not count, so "sr_RS@latin" is looked up as "sr". A
// missing or "C" locale means English, but an unlisted language gives "Unknown".
INSTANTIATE_TEST_SUITE_P(
    ApplicationLocales, ApplicationLanguage,
    ::testing::Values(LanguageCase{std::nullopt, std::nullopt, "de_DE.UTF-8", "German"},
                      LanguageCase{std::nullopt, std::nullopt, "zh_CN.UTF-8", "Chinese"},
                      LanguageCase{std::nullopt, std::nullopt, "pt_BR", "Portuguese"},
                      LanguageCase{std::nullopt, std::nullopt, "sr_RS@latin", "SerboCroatian"},
                      LanguageCase{std::nullopt, std::nullopt, "C.UTF-8", "English"},
                      LanguageCase{std::nullopt, std::nullopt, std::nullopt, "English"},
                      LanguageCase{std::nullopt, std::nullopt, "xx_YY", "Unknown"},
                      LanguageCase{"fr_FR.UTF-8", std::nullopt, "de_DE.UTF-8", "French"},
                      LanguageCase{"", "ja_JP.UTF-8", "de_DE.UTF-8", "Japanese"}));

TEST_F(DeviceTest, InstalledAppsComeFromSettingsOrTheTestList) {
    // The number 7 is not an app name; it must be skipped without losing the valid entry beside
    // it.
    WriteSettings(R"({"installedApps": ["com.studio.other", 7]})");
    Configure();
    EXPECT_TRUE(Device::IsAppInstalled("com.studio.other"));
    EXPECT_FALSE(Device::IsAppInstalled("com.studio.third"));
    EXPECT_FALSE(Device::IsAppInstalled(""));
    // The new list replaces the one from the settings rather than adding to it.
    Device::SetInstalledApps({"com.studio.third"});
    EXPECT_TRUE(Device::IsAppInstalled("com.studio.third"));
    EXPECT_FALSE(Device::IsAppInstalled("com.studio.other"));
}

// ---- screen ----

struct SizeCase {
    int width, height;
    ScreenOrientation expected;
};

class ScreenSize : public DeviceTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ScreenSize, OrientationFollowsTheShape) {
    Screen::SetSize(GetParam().width, GetParam().height);
    EXPECT_EQ(Screen::width(), GetParam().width);
    EXPECT_EQ(Screen::height(), GetParam().height);
    EXPECT_EQ(Screen::orientation(), GetParam().expected);
}

// A screen is portrait only when it is taller than wide, so the 600 by 600 square counts as
// landscape.
INSTANTIATE_TEST_SUITE_P(ScreenSizes, ScreenSize,
                         ::testing::Values(SizeCase{1920, 1080, ScreenOrientation::LandscapeLeft},
                                           SizeCase{720, 1280, ScreenOrientation::Portrait},
                                           SizeCase{600, 600, ScreenOrientation::LandscapeLeft}));

TEST_F(DeviceTest, ScreenRefusesEmptySizes) {
    Log::Capture cap;
    Screen::SetSize(800, 600);
    // A size is refused as a whole: the valid 600 is not taken over when the width is 0. Each
    // refused call logs one warning, which makes two.
    Screen::SetSize(0, 600);
    Screen::SetResolution(800, -1);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2u);
}

TEST_F(DeviceTest, FixedOrientationTurnsTheScreen) {
    Screen::SetSize(1280, 720);
    // Fixing an orientation that does not match the shape swaps the sides, from 1280 by 720 to 720
    // by 1280.
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // A locked screen ignores the device turning.
    Device::SetPhysicalOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // The device's own orientation is still recorded, although the screen does not follow it.
    EXPECT_EQ(Device::physicalOrientation(), DeviceOrientation::LandscapeRight);
}

TEST_F(DeviceTest, AutoRotationFollowsTheDeviceWhereAllowed) {
    Screen::SetSize(1280, 720);
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    // This bars upright portrait only. Turning the device there leaves the screen at
    // LandscapeRight, while upside-down portrait is still accepted and makes the width 720. FaceUp
    // names no side of the screen, so the last orientation stays.
    Screen::autorotateToPortrait = false;
    Device::SetPhysicalOrientation(DeviceOrientation::LandscapeRight);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
    Device::SetPhysicalOrientation(DeviceOrientation::Portrait);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);
    Device::SetPhysicalOrientation(DeviceOrientation::PortraitUpsideDown);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::PortraitUpsideDown);
    EXPECT_EQ(Screen::width(), 720);
    Device::SetPhysicalOrientation(DeviceOrientation::FaceUp);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::PortraitUpsideDown);
}

}  // namespace
}  // namespace engine
