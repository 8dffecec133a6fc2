/*
 * Drives small prop and vehicle components in a simulated scene and checks what they do to bodies
 * and transforms. The prop tests stand a crate on a narrow post above the ground and throw a ball
 * at it, so the crate's height and sleep state show whether the component let it wake. The ball's
 * tag decides the outcome, since a "Player" hit is treated differently from any other. The
 * remaining tests move a centre-of-mass marker, press the air-turn buttons and replay a ghost's
 * points, stepping the frames between a change and its check.
 */
#include <gtest/gtest.h>

#include "driving/vehicles/VehiclePhysicsComponents.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Builds on the engine fixture with a floor and two helpers, one that sets up a target and one
// that throws something at it.
class PropTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* g = GameObject::Create("Ground");
        g->transform()->SetPosition({0, -0.5f, 0});
        // The slab is 1 m thick and centred at y = -0.5, which puts its top at y = 0.
        g->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    }
    // A crate standing on a post, so it falls when it wakes.
    GameObject* Prop(Vector3 pos, bool keeper = true) {
        GameObject* post = GameObject::Create("Post");
        post->transform()->SetPosition(pos - Vector3(0, 1, 0));
        // The post has no Rigidbody, so it hangs where it is put. For a crate at y = 3 it is
        // centred at 2 and its top is at 2.5.
        post->AddComponent<BoxCollider>()->SetSize({0.2f, 1, 0.2f});
        GameObject* p = GameObject::Create("Crate");
        p->transform()->SetPosition(pos);
        p->AddComponent<BoxCollider>();
        p->AddComponent<Rigidbody>();
        if (keeper) p->AddComponent<SetMassCenter>();
        return p;
    }
    // A ball thrown sideways at the given height.
    GameObject* Throw(Vector3 from, Vector3 velocity, const std::string& tag) {
        GameObject* b = GameObject::Create("Ball");
        b->tag = tag;
        b->transform()->SetPosition(from);
        b->AddComponent<SphereCollider>()->SetRadius(0.3f);
        auto* rb = b->AddComponent<Rigidbody>();
        rb->SetMass(50);
        // Without gravity the ball keeps its height and meets a crate thrown at from the side at
        // the same y.
        rb->SetUseGravity(false);
        rb->SetVelocity(velocity);
        return b;
    }
};

}  // namespace

TEST_F(PropTest, CentreOfMassFollowsTheMarker) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 5, 0});
    car->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* com = GameObject::Create("COM");
    com->transform()->SetParent(car->transform(), false);
    com->transform()->SetLocalPosition({0, -0.4f, 0.5f});
    auto* keeper = car->AddComponent<SetCenterOfMass>();
    Frames(2);
    EXPECT_EQ(keeper->rigid.get(), rb);
    EXPECT_TRUE(Vector3::Approximately(rb->centerOfMass(), {0, -0.4f, 0.5f}, 1e-4f));
    // Moving the marker after the first check shows that the centre is read again later, not just
    // once at the start.
    com->transform()->SetLocalPosition({0, 0.2f, 0});
    Frames(2);
    EXPECT_TRUE(Vector3::Approximately(rb->centerOfMass(), {0, 0.2f, 0}, 1e-4f));
    // Either argument may be null; these two calls pass if they simply return.
    SetCenterOfMass::CheckRigidodyCenterOfMass(nullptr, com->transform());
    SetCenterOfMass::CheckRigidodyCenterOfMass(rb, nullptr);
}

TEST_F(PropTest, SleepingPropIgnoresAnythingButThePlayer) {
    GameObject* crate = Prop({0, 3, 0});
    // Standing 20 m away along Z keeps this crate out of the first ball's path, so it is still
    // untouched for the second throw.
    GameObject* other = Prop({0, 3, 20});
    auto* rb = crate->GetComponent<Rigidbody>();
    Frames(2);
    ASSERT_TRUE(rb->IsSleeping());
    Throw({-6, 3, 0}, {12, 0, 0}, "Untagged");
    Seconds(1.5);
    // Pushed along by the ball but put back to sleep at every step, so it never falls.
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_FALSE(crate->GetComponent<SetMassCenter>()->hasTriggerIn);
    EXPECT_GT(crate->transform()->position().y, 2.5f);  // never fell

    Throw({-6, 3, 20}, {12, 0, 0}, "Player");
    Seconds(2);
    EXPECT_TRUE(other->GetComponent<SetMassCenter>()->hasTriggerIn);
    EXPECT_LT(other->transform()->position().y, 1.f);  // knocked off and fallen
}

TEST_F(PropTest, WokenPropWithForceLogsItsWakingOnce) {
    GameObject* crate = Prop({0, 3, 0});
    auto* keeper = crate->GetComponent<SetMassCenter>();
    keeper->addForce = true;
    // The clock hook is static and outlives this test's objects, so it is set back to null below
    // before the checks.
    SetMassCenter::levelClock = [] { return 42.5f; };
    Log::Capture log;
    Frames(2);
    EXPECT_FALSE(keeper->isAwake);
    Throw({-6, 3, 0}, {12, 0, 0}, "Player");
    Seconds(1.5);
    SetMassCenter::levelClock = nullptr;
    EXPECT_TRUE(keeper->isAwake);
    int lines = 0;
    for (auto& e : log.Entries())
        if (e.message == "Time =================>42.5") ++lines;
    // The crate has time left to move after the hit, so a line logged per frame would push the
    // count above one.
    EXPECT_EQ(lines, 1);
}

TEST_F(PropTest, PlayerCheckHoldsTheKeeperOffUntilThePlayerComes) {
    GameObject* crate = Prop({0, 3, 0});
    auto* keeper = crate->GetComponent<SetMassCenter>();
    GameObject* zone = GameObject::Create("Check");
    zone->transform()->SetPosition({10, 1, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({2, 2, 2});
    auto* check = zone->AddComponent<PlayerCheck>();
    check->mass = keeper;
    check->Awake();  // the field is set after creation here; scenes set it before
    Frames(2);
    EXPECT_FALSE(keeper->enabled());
    EXPECT_FALSE(crate->GetComponent<Rigidbody>()->IsSleeping());  // nobody forces it asleep
    // The zone spans x = 9 to 11, so a ball of radius 0.3 leaving x = 6 at 10 m/s touches it after
    // (9 - 0.3 - 6) / 10 = 0.27 s.
    Throw({6, 1, 0}, {10, 0, 0}, "Player");
    Seconds(1);
    EXPECT_TRUE(keeper->enabled());
}

TEST_F(PropTest, AirTurnIgnoresButtonsOnTheGround) {
    GameObject* car = GameObject::Create("Bike");
    car->transform()->SetPosition({0, 0.3f, 0});
    GameObject* com = GameObject::Create("COM");
    com->transform()->SetParent(car->transform(), false);
    auto* turn = car->AddComponent<CarNewFunction>();
    turn->rotateSpeed = 90;
    Frames(2);
    // The flag reads true near the ground and false at 5 m, the reverse of what its name suggests.
    ASSERT_TRUE(turn->jump);
    turn->ClickLeft();
    turn->ClickRight();
    EXPECT_TRUE(Quaternion::Approximately(car->transform()->rotation(), Quaternion::identity()));
    car->transform()->SetPosition({0, 5, 0});
    Frames(1);
    ASSERT_FALSE(turn->jump);
    turn->ClickRight();
    EXPECT_GT(Quaternion::Angle(car->transform()->rotation(), Quaternion::identity()), 1.f);
}

TEST_F(PropTest, GhostCarReplaysItsPointsAndStopsAtTheLast) {
    GameObject* ghost = GameObject::Create("Ghost");
    auto* replay = ghost->AddComponent<ShadowCar>();
    replay->positions = {{0, 0, 0}, {0, 0, 2}, {0, 0, 6}};
    Frames(1, 0.02);
    // At 4 m/s the first gap of 2 m takes half a second, so a quarter of a second later the ghost
    // is near z = 1.
    EXPECT_FLOAT_EQ(replay->speed, 4);
    Seconds(0.25, 50);
    EXPECT_NEAR(ghost->transform()->position().z, 1, 0.2f);
    Seconds(0.5, 50);
    EXPECT_EQ(replay->nowIndex, 2);
    // Runs well past the end of the path to show that the ghost rests on the last point and does
    // not overshoot or start again.
    Seconds(2, 50);
    EXPECT_NEAR(ghost->transform()->position().z, 6, 1e-4f);

    GameObject* lone = GameObject::Create("Lone");
    auto* one = lone->AddComponent<ShadowCar>();
    one->positions = {{3, 1, 2}};
    // A single point gives no gap to travel, so the object has to stand on that point.
    Seconds(1, 50);
    EXPECT_TRUE(Vector3::Approximately(lone->transform()->position(), {3, 1, 2}));
}
