/*
 * Checks two things about Suoqu: that the process locale decides whether its cover object is
 * shown, and that the links it opens are built from the startGate settings. The locale is driven
 * through LC_ALL, which belongs to the whole process, so the fixture saves it before each test and
 * puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/startup/Suoqu.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SuoquTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Copied into a string because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* v = std::getenv("LC_ALL")) saved = v;
    }
    void TearDown() override {
        if (saved.empty()) ::unsetenv("LC_ALL");
        else ::setenv("LC_ALL", saved.c_str(), 1);
        Settings::Reset();
        Application::Reset();
        EngineTest::TearDown();
    }
    std::string saved;
};

TEST_F(SuoquTest, OnlySimplifiedChineseStaysOnTheCoverPage) {
    struct Case {
        const char* locale;
        bool simplified;
    };
    for (auto c : {Case{"zh_CN.UTF-8", true}, Case{"zh_SG", true}, Case{"zh_Hans_HK", true}, Case{"zh_TW.UTF-8", false},
                   Case{"zh_HK", false}, Case{"zh", false}, Case{"en_US.UTF-8", false}, Case{"C", false}}) {
        ::setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(Suoqu::IsSimplifiedChinese(), c.simplified) << c.locale;
    }

    ::setenv("LC_ALL", "zh_CN.UTF-8", 1);
    GameObject* cover = GameObject::Create("Conver", scene);
    cover->SetActive(false);
    // The cover was switched off above, so finding it active after two frames shows that the
    // component turned it on.
    GameObject::Create("Gate", scene)->AddComponent<Suoqu>()->conver = cover;
    Frames(2);
    EXPECT_TRUE(cover->activeSelf());
}

TEST_F(SuoquTest, LinksComeFromTheSettingsWithTheDeveloperIdEncoded) {
    Settings::Set({{"startGate", {{"store", "https://play.google.com/"}, {"developerId", "Studio Games&x"},
                                  {"site", "https://www.studio.example"}}}});
    // A raw & would end the id parameter early, so it becomes %26, and the space becomes %20.
    EXPECT_EQ(Suoqu::DeveloperPageUrl(), "https://play.google.com/store/apps/dev?id=Studio%20Games%26x&hl=zh_CN");
    EXPECT_EQ(Suoqu::PublisherHomeUrl(), "https://www.studio.example/home/");
    std::string opened;
    Application::SetOpenURLHook([&](const std::string& url) { opened = url; });
    Suoqu gate;
    gate.OnVelmor();
    EXPECT_EQ(opened, "https://www.studio.example/home/");
}

}  // namespace
