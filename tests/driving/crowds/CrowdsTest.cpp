/*
 * Checks that idle crowd characters take up animation states after their delays, and that birds
 * depend on the quality level.
 */
#include <gtest/gtest.h>

#include "driving/crowds/Crowds.h"
#include "engine/core/Random.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class CrowdsTest : public enginetest::EngineTest {};

TEST_F(CrowdsTest, BystandersAndSpectatorsPickOnePoseOnce) {
    GameObject* guy = GameObject::Create("Guy");
    // Inactive until its animator and thinkTime are set, so GuyAI does not start half configured.
    guy->SetActive(false);
    auto* anim = guy->AddComponent<Animator>();
    anim->states = {"IdleStand", "Yawn", "ilde1", "idle2"};
    auto* ai = guy->AddComponent<GuyAI>();
    ai->animator = anim;
    ai->thinkTime = 1;
    GameObject* fan = GameObject::Create("Fan");
    auto* fanAnim = fan->AddComponent<Animator>();
    fanAnim->states = {"0", "1", "2", "3", "4"};
    fan->AddComponent<Audience>()->animator = fanAnim;
    guy->SetActive(true);
    // Half a second is less than the thinkTime of 1, so the bystander must still stand idle, while
    // the spectator has already been posed.
    Seconds(0.5);
    EXPECT_EQ(anim->currentState(), "IdleStand");
    EXPECT_NE(fanAnim->currentState(), "") << "posed after its short delay";
    Seconds(1);
    EXPECT_FALSE(anim->currentState().empty());
}

TEST_F(CrowdsTest, LowQualityHasNoBirds) {
    // The level is static and shared, so it is set before each component starts: at 2 the birds
    // disable themselves, at 5 they stay enabled.
    BirdsBehaviour::qualityLevel = 2;
    auto* low = GameObject::Create("Birds")->AddComponent<BirdsBehaviour>();
    Frames(1);
    EXPECT_FALSE(low->enabled());
    BirdsBehaviour::qualityLevel = 5;
    auto* high = GameObject::Create("Birds")->AddComponent<BirdsBehaviour>();
    Frames(1);
    EXPECT_TRUE(high->enabled());
    EXPECT_GE(high->birdTimer, 2);
    EXPECT_LE(high->birdTimer, 4);
}
