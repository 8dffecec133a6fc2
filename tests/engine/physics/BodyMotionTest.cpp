/*
 * Checks how rigidbodies and transforms drive one another over simulated time: drawn poses between
 * steps, teleports against kinematic moves, sleep, bounce, colliders carried by a parent, and
 * bodies without colliders. The tests build their scene with the fixture's helpers, advance time
 * with Frames or Seconds, then read poses and velocities back. What a test sets between two
 * advances is input to the steps that follow, so moving a check across an advance changes its
 * meaning.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

TEST_F(PhysicsTest, InterpolatedBodiesDrawBetweenSteps) {
    GameObject* b = Box({0, 10, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    rb->SetVelocity({10, 0, 0});
    // At 100 frames a second every other frame has no step: the drawn pose still moves.
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Frames(1, 0.01);
        xs.push_back(b->transform()->position().x);
    }
    // Comparison starts with xs[3] against xs[2], leaving out the first frames, when there may not
    // yet be two stepped poses to blend. At 10 units a second a 0.01 s frame should add about 0.1.
    for (size_t i = 3; i < xs.size(); ++i) {
        EXPECT_GT(xs[i], xs[i - 1]) << i;
    }
    // Drawing between steps does not count as moving the body.
    EXPECT_NEAR(rb->velocity().x, 10, 1e-4f);
}

TEST_F(PhysicsTest, MovedTransformsTeleportKinematicBodiesPush) {
    Ground(0);
    GameObject* b = Box({0, 0.5f, 0});
    Seconds(0.5);
    // The box lands well within the slab, which spans x from -100 to 100, but 2.5 above its rest
    // height. It must stay at the new x and fall from there, not be pulled back by the pose
    // physics held before.
    b->transform()->SetPosition({20, 3, 0});  // as a reset-to-position tool does
    Seconds(1.5);
    EXPECT_NEAR(b->transform()->position().x, 20, 1e-3f);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.01f);

    GameObject* pusher = Box({17, 0.6f, 0}, {1, 1, 1}, 1, "Pusher");
    auto* prb = pusher->GetComponent<Rigidbody>();
    prb->SetIsKinematic(true);
    for (int i = 0; i < 100; ++i) {
        // The target moves 0.05 per 0.02 s, or 2.5 units a second. The pusher's front face starts
        // at 17.5 and reaches the box's near face, 19.5, at i = 40, so the remaining moves do the
        // shoving.
        prb->MovePosition({17 + i * 0.05f, 0.6f, 0});
        Frames(1, 0.02);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 17 + 99 * 0.05f, 1e-3f);
    EXPECT_GT(b->transform()->position().x, 21.f);  // shoved along
}

TEST_F(PhysicsTest, SleepingBodiesStayUntilWoken) {
    Ground(0);
    GameObject* b = Box({0, 3, 0});
    auto* rb = b->GetComponent<Rigidbody>();
    rb->Sleep();
    Seconds(1);
    EXPECT_TRUE(rb->IsSleeping());
    // Compared exactly: a sleeping body is not integrated, so even a tiny drift is an error.
    EXPECT_EQ(b->transform()->position().y, 3);
    rb->WakeUp();
    Seconds(2);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsTest, MaterialsBounceAndGrip) {
    Ground(0);
    GameObject* bouncy = GameObject::Create("Bouncy");
    bouncy->transform()->SetPosition({0, 5, 0});
    auto* s = bouncy->AddComponent<SphereCollider>();
    PhysicMaterial m;
    m.bounciness = 0.9f;
    // Maximum takes the larger bounciness of the pair, so the ground's own material cannot bring
    // it below 0.9.
    m.bounceCombine = PhysicMaterialCombine::Maximum;
    s->SetMaterial(m);
    bouncy->AddComponent<Rigidbody>();
    GameObject* dull = GameObject::Create("Dull");
    dull->transform()->SetPosition({5, 5, 0});
    dull->AddComponent<SphereCollider>();
    dull->AddComponent<Rigidbody>();
    float peakBouncy = 0, peakDull = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        Frames(1, 0.02);
        float vy = bouncy->GetComponent<Rigidbody>()->velocity().y;
        // Upward speed first shows after the bounce, which keeps the starting height of 5 out of
        // both peaks. Keeping 0.9 of the speed gives back about 0.81 of the drop.
        landed = landed || vy > 0;
        if (landed) {
            peakBouncy = std::max(peakBouncy, bouncy->transform()->position().y);
            peakDull = std::max(peakDull, dull->transform()->position().y);
        }
    }
    EXPECT_GT(peakBouncy, 3.f);
    EXPECT_LT(peakDull, 0.7f);
}

TEST_F(PhysicsTest, CollidersCarriedUnderABodyJoinIt) {
    GameObject* car = Box({0, 5, 0});
    car->GetComponent<Rigidbody>()->SetUseGravity(false);
    GameObject* holder = GameObject::Create("Holder");  // no physics of its own
    holder->transform()->SetPosition({10, 5, 0});
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(holder->transform(), false);
    auto* c = part->AddComponent<SphereCollider>();
    Frames(2);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // Only the grandparent is moved here. The part's own parent stays the same, so its body has to
    // be found again from the whole chain above it.
    holder->transform()->SetParent(car->transform(), false);
    holder->transform()->SetLocalPosition({1.5f, 0, 0});
    Frames(2);
    EXPECT_EQ(c->attachedRigidbody(), car->GetComponent<Rigidbody>());
    RaycastHit hit;
    // The car's box ends at x = 0.5, so a ray down at x = 1.5 can meet nothing but the carried
    // sphere.
    ASSERT_TRUE(Physics::Raycast({1.5f, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, c);
}

namespace {
// Pushes its body every fixed step, from the step hook as graph tasks do.
class Pusher : public Behaviour {
public:
    void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce({0, 0, 20}); }
};
}  // namespace
ENGINE_COMPONENT(Pusher)

TEST_F(PhysicsTest, BodiesWithoutCollidersStillMove) {
    // One that came and went before must not keep the next one from being built.
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Rigidbody>();
    Frames(2);
    DestroyImmediate(first);
    Frames(2);
    GameObject* go = GameObject::Create("Bare");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    go->AddComponent<Pusher>();
    int hook = FrameHooks::AddHook(FramePhase::PhysicsStep, [rb] { rb->AddForce({0, 0, 20}); });
    Seconds(0.5);
    // The hook holds rb as a raw pointer, so it must go before the body does.
    FrameHooks::RemoveHook(hook);
    // Pusher and the hook add 20 each, so 40 over half a second gives about 20. Losing either
    // source would leave 10, far outside the tolerance.
    EXPECT_NEAR(rb->velocity().z, 0.5f * 40, 1.f);
    EXPECT_GT(go->transform()->position().z, 3.f);
}
