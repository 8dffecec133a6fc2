/*
 * Exercises store links end to end on PromotPlatForm: recognising them, rebuilding them for phone
 * or desktop, opening them, and matching a game's link against the installed apps. The fixture
 * resets the application, device and platform state before each test and records the URLs that
 * reach the open hook. The runtime platform is shared static state, so a test that switches it
 * depends on those resets to give the next one the default, desktop-like start.
 */
#include <gtest/gtest.h>

#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "promotion/platform/PromotPlatForm.h"

using namespace PromotSystem;
using Platform = PromotPlatformType;

namespace {

class PromotPlatFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::Reset();
        engine::Device::Reset();
        PromotPlatForm::Reset();
        // The hook holds a pointer to this fixture, so it must not be called once the test object
        // is gone.
        engine::Application::SetOpenURLHook([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        engine::Application::Reset();
        engine::Device::Reset();
    }
    void OnPhone() { engine::Application::SetPlatform(engine::RuntimePlatform::Android); }
    // URLs in the order they were opened; the opening test compares the whole list, so both order
    // and count matter.
    std::vector<std::string> opened;
};

TEST_F(PromotPlatFormTest, LinksAreRecognisedAndRebuiltForWhereTheGameRuns) {
    // `phone` is the link expected when CheckTargetUrl gets false as its last argument, `desktop`
    // the one expected with true.
    struct Row {
        Platform platform;
        std::string link, id, phone, desktop;
    };
    const std::string web = "https://play.google.com/store/apps/";
    // The odd rows pin down edge cases. With two markers the last one wins, so "first" loses to
    // "Last.One". The marker matches in any case, yet "Com.Case" keeps its capitals. A
    // "developer?id=" page becomes a market search on a phone, while "dev?id=" stays a web link. A
    // link that belongs to another store comes back unchanged, with the whole link as its id; the
    // TapTap row expects an empty id instead.
    const std::vector<Row> rows = {
        {Platform::Android, "market://details?id=com.a.b", "com.a.b", "market://details?id=com.a.b",
         web + "details?id=com.a.b"},
        {Platform::Android, web + "details?id=com.a.b", "com.a.b", "market://details?id=com.a.b",
         web + "details?id=com.a.b"},
        {Platform::Android, "x/details?id=first&details?id=Last.One", "Last.One", "market://details?id=Last.One",
         web + "details?id=Last.One"},
        {Platform::Android, "https://play.google.com/store/apps/DETAILS?ID=Com.Case", "Com.Case",
         "market://details?id=Com.Case", web + "details?id=Com.Case"},
        {Platform::Android, "market://search?q=pub:Acme", "Acme", "market://search?q=pub:Acme",
         web + "developer?id=Acme"},
        {Platform::Android, web + "developer?id=Acme", "Acme", "market://search?q=pub:Acme", web + "developer?id=Acme"},
        {Platform::Android, web + "dev?id=123", "123", web + "dev?id=123", web + "dev?id=123"},
        {Platform::IOS, "https://apps.apple.com/app/id42", "42", "itms://apps.apple.com/app/id42",
         "https://apps.apple.com/app/id42"},
        {Platform::IOS, "https://apps.apple.com/developer/id7", "7", "itms://apps.apple.com/developer/id7",
         "https://apps.apple.com/developer/id7"},
        {Platform::Android, "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42",
         "https://apps.apple.com/app/id42", "https://apps.apple.com/app/id42"},
        {Platform::Android_TapTap, "market://details?id=com.a.b", "", "market://details?id=com.a.b",
         "market://details?id=com.a.b"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PromotPlatForm::GetTargetId(r.link, r.platform), r.id) << r.link;
        EXPECT_EQ(PromotPlatForm::CheckTargetUrl(r.link, r.platform, false), r.phone) << r.link;
        EXPECT_EQ(PromotPlatForm::CheckTargetUrl(r.link, r.platform, true), r.desktop) << r.link;
    }
    EXPECT_EQ(PromotPlatForm::GetTargetId("", Platform::Android), "");
}

TEST_F(PromotPlatFormTest, OpensOnlyStoreAndSecureLinks) {
    // No phone is set yet, so a market link is turned into its web form, and the call returns the
    // URL it opened.
    EXPECT_EQ(PromotPlatForm::OpenMarketPage("market://details?id=com.a.b", Platform::Android),
              "https://play.google.com/store/apps/details?id=com.a.b") << "the desktop opens the web form";
    OnPhone();
    EXPECT_TRUE(PromotPlatForm::OpenMarketPage("https://play.google.com/store/apps/details?id=com.a.b"));
    EXPECT_TRUE(PromotPlatForm::OpenMarketPage("https://apps.apple.com/app/id42", Platform::IOS) != "");
    for (const char* bad : {"http://evil.example/details", "javascript:alert(1)", "file:///etc/passwd", ""})
        EXPECT_FALSE(PromotPlatForm::OpenMarketPage(bad)) << bad;
    // An exact comparison also proves that none of the four refused links reached the hook.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.a.b",
                                                "market://details?id=com.a.b", "itms://apps.apple.com/app/id42"}));
}

TEST_F(PromotPlatFormTest, InstalledComesFromTheDeviceListAndOnlyForAndroid) {
    PromotResponseBodyGameInfo game;
    game.url = "https://play.google.com/store/apps/details?id=com.pub.racer";
    EXPECT_FALSE(PromotPlatForm::IsInstalled(game)) << "nothing is installed by default";
    engine::Device::SetInstalledApps({"com.pub.racer"});
    // The id taken from the link, "com.pub.racer", has to equal an entry of the device list.
    EXPECT_TRUE(PromotPlatForm::IsInstalled(game));
    game.url = "https://example.com/racer";  // no marker: the whole link matches no app
    EXPECT_FALSE(PromotPlatForm::IsInstalled(game));
    // Goes back to the link that matched before, so only the change of platform can explain the
    // false result.
    game.url = "https://play.google.com/store/apps/details?id=com.pub.racer";
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    EXPECT_FALSE(PromotPlatForm::IsInstalled(game));
}

}  // namespace
