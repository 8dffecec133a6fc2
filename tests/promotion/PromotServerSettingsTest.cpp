/*
 * Checks where the promotion host, app key and secret come from, and when they are good enough to
 * configure the connector. Tests write small JSON files into a temporary folder, read them with
 * PromotServerSettings::Load, and mostly pass the same paths to
 * ServerConnector::ConfigureFromFiles. The secret may also come from the process environment,
 * which outlives a single test, so the fixture clears it both before and after each one. The last
 * test reads the game's own settings file instead of a written one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "promotion/protocol/PromotServerSettings.h"
#include "promotion/protocol/ServerConnector.h"
#include "tests/support/TestHttpsServer.h"

using PromotSystem::PromotServerSettings;
using PromotSystem::ServerConnector;

namespace {

constexpr char kKey[] = "0123456789abcdef0123456789abcdef";
// The two secrets differ so that a test can tell which source supplied the value.
constexpr char kFileSecret[] = "f11ef11ef11ef11ef11ef11ef11ef11e";
constexpr char kEnvSecret[] = "e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0e0";

class PromotionSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ForgetSecret();
        folder = testsupport::MakeTempFolder("promotion-settings");
        // Write does not create folders, so the save folder has to exist before a test puts
        // secrets.json there.
        std::filesystem::create_directories(folder / "save");
    }
    void TearDown() override {
        ForgetSecret();
        std::filesystem::remove_all(folder);
    }
    // The program took any secret of its caller's at start; each case sets its own.
    static void ForgetSecret() {
        ::unsetenv("PROMOT_APP_SECRET");
        engine::Application::ForgetEnvironmentSecrets();
    }
    // The temporary stream is flushed and closed at the end of the statement, so the text is
    // complete on disk before Load runs. A file that can't be opened is not reported here.
    void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }
    std::filesystem::path Settings() const { return folder / "settings.json"; }
    std::filesystem::path Save() const { return folder / "save"; }

    std::filesystem::path folder;
};

TEST_F(PromotionSettingsTest, ReadsKeysBesideOtherSettingsAndSecretFromSaveFolder) {
    // The product name and store hosts are there to show that unrelated keys don't disturb
    // loading.
    Write(Settings(), std::string(R"({"productName":"Car Parking","promotionHost":"https://promo.example.com",)") +
                          R"("promotionAppKey":")" + kKey + R"(","storeHosts":{"android":"play.google.com"}})");
    Write(Save() / "secrets.json", std::string(R"({"promotionAppSecret":")") + kFileSecret + "\"}");
    auto s = PromotServerSettings::Load(Settings(), Save());
    EXPECT_EQ(s.host, "https://promo.example.com");
    EXPECT_EQ(s.appKey, kKey);
    EXPECT_EQ(s.appSecret, kFileSecret);
    EXPECT_TRUE(ServerConnector::ConfigureFromFiles(Settings(), Save()));
    // The settings give no port, and the connector's address ends in ":8090".
    EXPECT_EQ(ServerConnector::address(), "https://promo.example.com:8090");
}

TEST_F(PromotionSettingsTest, EnvironmentSecretWinsOverFile) {
    Write(Save() / "secrets.json", std::string(R"({"promotionAppSecret":")") + kFileSecret + "\"}");
    ::setenv("PROMOT_APP_SECRET", kEnvSecret, 1);
    // settings.json is never written in this test, so this also shows that the secret loads
    // without a host or key.
    EXPECT_EQ(PromotServerSettings::Load(Settings(), Save()).appSecret, kEnvSecret);
}

TEST_F(PromotionSettingsTest, MissingOrBrokenFilesLeaveValuesEmpty) {
    struct Row {
        const char* name;
        std::string settings, secrets;  // "" : no file
    };
    // The rows cover absent files, then text that isn't JSON beside an array where an object is
    // needed, then valid JSON whose values have the wrong types.
    for (const auto& row : {Row{"none", "", ""}, Row{"broken", "{not json", "[1]"},
                            Row{"wrong types", R"({"promotionHost":5,"promotionAppKey":null})",
                                R"({"promotionAppSecret":true})"}}) {
        // The rows share one folder, so files of the previous row must go first; removing a file
        // that doesn't exist is no error.
        std::filesystem::remove(Settings());
        std::filesystem::remove(Save() / "secrets.json");
        if (!row.settings.empty()) Write(Settings(), row.settings);
        if (!row.secrets.empty()) Write(Save() / "secrets.json", row.secrets);
        // A new capture for each row keeps an error logged by an earlier row from satisfying this
        // row's check.
        engine::Log::Capture log;
        auto s = PromotServerSettings::Load(Settings(), Save());
        EXPECT_EQ(s.host, "") << row.name;
        EXPECT_EQ(s.appKey, "") << row.name;
        EXPECT_EQ(s.appSecret, "") << row.name;
        EXPECT_FALSE(ServerConnector::ConfigureFromFiles(Settings(), Save())) << row.name;
        EXPECT_GT(log.Count(engine::LogLevel::Error), 0u) << row.name;
    }
}

TEST_F(PromotionSettingsTest, SecretNeverReachesTheLog) {
    // The host and the secret are usable but the app key is not, so configuration fails while a
    // real secret is in hand.
    Write(Settings(), std::string(R"({"promotionHost":"https://promo.example.com","promotionAppKey":"bad"})"));
    ::setenv("PROMOT_APP_SECRET", kEnvSecret, 1);
    engine::Log::Capture log;
    EXPECT_FALSE(ServerConnector::ConfigureFromFiles(Settings(), Save()));
    // Stops here on an empty log, because the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(log.Entries().empty());
    for (const auto& e : log.Entries()) {
        EXPECT_EQ(e.message.find(kEnvSecret), std::string::npos) << e.message;
    }
}

TEST_F(PromotionSettingsTest, GameSettingsNameServerButHoldNoSecret) {
    std::filesystem::path file = std::filesystem::path(GAME_SOURCE_DIR) / "data" / "settings.json";
    // The save folder is empty and the environment was cleared, so a secret could only come from
    // the game's file itself.
    auto s = PromotServerSettings::Load(file, Save());
    EXPECT_TRUE(s.host.starts_with("https://")) << s.host;
    EXPECT_EQ(s.appKey.size(), 32u);
    EXPECT_EQ(s.appSecret, "");
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching the raw text also catches a key that Load would ignore; find is case-sensitive,
    // hence two spellings.
    EXPECT_EQ(text.find("Secret"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // Without a secret the game starts with promotion off.
    EXPECT_FALSE(ServerConnector::ConfigureFromFiles(file, Save()));
}

}  // namespace
