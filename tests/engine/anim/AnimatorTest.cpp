/*
 * Takes an Animator from its first state to a second by trigger, then asks for a state it does not
 * have.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

class AnimatorTest : public enginetest::EngineTest {};

TEST_F(AnimatorTest, CrossFadesAndTriggersMoveBetweenStates) {
    GameObject* go = GameObject::Create("Guy");
    go->SetActive(false);
    // The object is still inactive, so the animator starts with its states and transitions already
    // filled in.
    auto* a = go->AddComponent<Animator>();
    a->states = {"Stand", "Walk"};
    a->transitions = {{"Walk", "Walk", 0.2f}};
    go->SetActive(true);
    EXPECT_EQ(a->currentState(), "Stand");
    a->SetTrigger("Walk");
    Frames(1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->nextState(), "Walk");
    // The fade lasts 0.2 s, so 0.3 s carries it past its end.
    Seconds(0.3);
    EXPECT_TRUE(a->IsInState("Walk"));
    EXPECT_EQ(a->TriggerCount("Walk"), 1);
    Log::Capture log;
    a->Play("Fly");  // unknown: nothing changes
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'Fly'"));
}
