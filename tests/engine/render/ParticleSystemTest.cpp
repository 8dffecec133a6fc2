/*
 * Steps particle systems through game time and checks their states, their controls and the mesh
 * they draw. Emitting and playing are separate states: a one-shot system stops emitting at the end
 * of its duration but plays on until its last particle dies. Control calls pass down to child
 * systems unless told otherwise, and also work when sent by name. A particle's age decides its
 * size, colour and distance flown, so the expected values are worked out from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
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
    // The hex pair 80 is 128, so green is 128/255, about 0.502. With no alpha digits the colour is
    // opaque.
    EXPECT_TRUE(Color::Approximately(ps->main.startColor, Color(1, 128 / 255.0f, 0, 1), 1e-3f));
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    Seconds(1.2);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // the last particles still live
    // Now at 1.6 s in all. Emission ended at 1 s and a particle lives 0.5 s, so the last is gone
    // by about 1.5 s.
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
    // This link is what lets calls on the parent reach Sparks.
    child->transform()->SetParent(root->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    Frames(1);
    parent->Pause();
    EXPECT_TRUE(parent->isPaused());
    EXPECT_TRUE(sparks->isPaused());
    float t = sparks->time();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(sparks->time(), t);  // paused clocks stand still
    // False keeps the call from the children, so Sparks stays paused while its parent runs.
    parent->Play(false);
    EXPECT_TRUE(parent->isPlaying());
    EXPECT_TRUE(sparks->isPaused());
    root->SendMessage("Stop");
    EXPECT_TRUE(parent->isStopped());
    EXPECT_TRUE(sparks->isStopped());
    // Emit adds particles at once, even to a stopped system.
    sparks->Emit(5);
    EXPECT_EQ(sparks->particleCount(), 5);
    root->SendMessage("Clear");
    EXPECT_EQ(sparks->particleCount(), 0);
    root->SendMessage("Play");
    EXPECT_TRUE(sparks->isPlaying());
    Seconds(6);  // looping by default: still going past its duration
    EXPECT_TRUE(sparks->isEmitting());
    // The clock wraps at each loop, so it stays below the duration however long the system runs.
    EXPECT_LT(sparks->time(), sparks->main.duration);
}

TEST_F(ParticleSystemTest, ParticlesAreBornMoveGrowFadeAndDieAndAreDrawnFacingTheCamera) {
    GameObject* cam = GameObject::Create("Cam");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({10, 0, 0});
    // A turn of -90 degrees about y points the camera from x = 10 along -x, back at the emitter.
    cam->transform()->SetEulerAngles({0, -90, 0});
    // The zero box makes every particle start at one point and fly straight up, so its height
    // depends on its age alone.
    GameObject* go = ObjectBuilder::Build(Json::parse(R"({"name": "Puffs", "components": [{"type": "ParticleSystem",
        "main": {"startLifetime": 2, "startSpeed": 3, "startSize": 2, "maxParticles": 50},
        "emission": {"rateOverTime": 10},
        "shape": {"boxSize": [0, 0, 0], "direction": [0, 1, 0]},
        "sizeOverLifetime": {"enabled": true, "size": {"keys": [[0, 0.5, 1, 1], [1, 1.5, 1, 1]]}},
        "colorOverLifetime": {"enabled": true, "color": {"colorKeys": [[1, 1, 1, 0], [1, 1, 1, 1]],
                                                          "alphaKeys": [[1, 0], [0, 1]]}}},
        {"type": "ParticleSystemRenderer"}, {"type": "MeshFilter"}]})"),
                                          scene, nullptr);
    World::Get().Activate(go);
    auto* ps = go->GetComponent<ParticleSystem>();
    Seconds(1);
    // Ten a second; the oldest has flown up 3 units a second, grown and faded half way.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    // A reference into the live list: it is read only before the next step, which adds and removes
    // particles.
    const auto& oldest = ps->particles().front();
    EXPECT_NEAR(oldest.position.y, 3 * oldest.age, 1e-3f);
    // The curve runs from 0.5 to 1.5 over a 2 second life. At age 1 it gives 1, times the start
    // size 2, so 2; alpha is then 0.5.
    EXPECT_NEAR(ps->SizeOf(oldest), 2 * (0.5f + oldest.age / 2), 0.02f);
    EXPECT_NEAR(ps->ColorOf(oldest).a, 1 - oldest.age / 2, 0.05f);
    Seconds(2);
    // 10 a second times a 2 second life is 20, well under maxParticles, so lifetime sets the
    // number and not the cap.
    EXPECT_NEAR(ps->particleCount(), 20, 1);  // two seconds' worth live at once
    for (const auto& p : ps->particles()) {
        EXPECT_LT(p.age, 2);
    }
    // The billboards: four corners a particle, square to the camera's view (it looks along -x).
    Mesh* mesh = go->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->vertexCount(), ps->particleCount() * 4);
    for (const Vector3& v : mesh->vertices()) {
        EXPECT_NEAR(v.x, 0, 1e-3f);
    }
    ps->Stop();
    // Just over one lifetime, so even a particle born right before Stop has died.
    Seconds(2.1);  // no new ones; the last die out
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
