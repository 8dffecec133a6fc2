#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public enginetest::EngineTest {};

TEST_F(ParticleSystemTest, OneShotEffectStopsEmittingThenStopsPlaying) {
    GameObject* go = ObjectBuilder::Build(Json::parse(R"({"name": "Dust", "components": [{"type": "ParticleSystem",
        "main": {"duration": 1, "loop": false, "startLifetime": 0.5, "startSpeed": 3, "startColor": "#ff8000"},
        "emission": {"rateOverTime": 25}}]})"),
                                          scene, nullptr);
    World::Get().Activate(go);
    auto* ps = go->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(ps->main.startSpeed, 3);
    EXPECT_FLOAT_EQ(ps->emission.rateOverTime, 25);
    EXPECT_TRUE(Color::Approximately(ps->main.startColor, Color(1, 128 / 255.0f, 0, 1), 1e-3f));
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    Seconds(1.2);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // the last particles still live
    Seconds(0.4);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_FLOAT_EQ(ps->time(), 0);
}

TEST_F(ParticleSystemTest, ControlsReachChildrenAndWorkByName) {
    GameObject* root = GameObject::Create("Fx");
    auto* parent = root->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Sparks");
    child->transform()->SetParent(root->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    Frames(1);
    parent->Pause();
    EXPECT_TRUE(parent->isPaused());
    EXPECT_TRUE(sparks->isPaused());
    float t = sparks->time();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(sparks->time(), t);  // paused clocks stand still
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(sparks->isPaused());
    root->SendMessage("Stop");
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(sparks->isStopped());
    sparks->Emit(5);
    EXPECT_EQ(sparks->particleCount(), 5);
    root->SendMessage("Clear");
    EXPECT_EQ(sparks->particleCount(), 0);
    root->SendMessage("Play");
    EXPECT_TRUE(sparks->isPlaying());
    Seconds(6);  // looping by default: still going past its duration
    EXPECT_TRUE(sparks->isEmitting());
    EXPECT_LT(sparks->time(), sparks->main.duration);
}

}  // namespace
