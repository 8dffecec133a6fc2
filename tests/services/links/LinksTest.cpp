/*
 * Checks how store links are rewritten and opened, and how the more-games button follows the state
 * of the promotion list. Addresses that would leave the game are collected in opened by the
 * fixture, so the tests compare text and start no browser.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "services/links/MoreGameButton.h"
#include "tests/services/ads/AdsFixture.h"

using namespace engine;
using adstest::AdsTest;

namespace {

class LinksTest : public AdsTest {};

TEST_F(LinksTest, OpenAppTurnsTheStoresWebPagesIntoTheMarketFormWhichTheDesktopOpensOnTheWeb) {
    EXPECT_EQ(OpenApp::MarketForm("https://play.google.com/store/apps/details?id=com.a.b"),
              "market://details?id=com.a.b");
    // An address already in the market form comes back unchanged, so converting twice does no
    // harm.
    EXPECT_EQ(OpenApp::MarketForm("market://details?id=com.a.b"), "market://details?id=com.a.b");
    GameObject* go = GameObject::Create("Store");
    auto* app = go->AddComponent<OpenApp>();
    app->url = "https://play.google.com/store/apps/details?id=com.a.b";
    app->OpenApplication();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.a.b");
}

TEST_F(LinksTest, TheMoreGamesButtonSwitchesItsLookInTheFrameTheListBecomesReady) {
    Hub();
    GameObject* go = GameObject::Create("MoreGames");
    // The object stays inactive while its fields are filled, so the button first runs with both
    // state objects in place.
    go->SetActive(false);
    auto* button = go->AddComponent<MoreGameButton>();
    button->promotStateObject = GameObject::Create("Promoted");
    button->unPromotStateObject = GameObject::Create("Plain");
    go->SetActive(true);
    Frames(1);
    EXPECT_FALSE(button->promotStateObject->activeSelf());
    EXPECT_TRUE(button->unPromotStateObject->activeSelf());
    // The list turns ready between two frames, and the very next frame must swap the two objects.
    house->list = true;
    Frames(1);
    EXPECT_TRUE(button->promotStateObject->activeSelf());
    EXPECT_FALSE(button->unPromotStateObject->activeSelf());

    // Social buttons count their event and open the publisher's pages.
    FaceBookButton::OpenFacebook();
    EXPECT_EQ(opened.back(), "https://www.facebook.com/studio.games");
}

}  // namespace
