/*
 * Drives a test car on flat road, ramp, kerb and mesh and checks speed, braking, control,
 * righting, landing, damage and repeatability. Most tests share a fixture that builds the course
 * and lets the car settle; Drive() then holds the throttle axis and steps frames. With
 * AIController off the controller overwrites its inputs from the player's axes, so tests that
 * write gasInput or brakeInput themselves turn it on first. The replay and mesh tests build their
 * own world and reset the game loop around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "tests/driving/vehicles/TestCar.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace vehicletest;

namespace {

class CarTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Flat road, a 15 degree ramp, a gap, and a landing road.
        Road(-20, 40);
        Ramp(40, 12, 15);
        // The ramp starts at z = 40 and is 12 long, so it ends by about 52; the landing road
        // starts at 75 and leaves a gap of over 20 m.
        Road(75, 400, 0, "Landing");
        car = BuildCar({0, 0.9f, 0});
        ctl = car->GetComponent<CarControllerV2>();
        rb = car->GetComponent<Rigidbody>();
        Seconds(1);  // settle on the springs
    }
    void TearDown() override {
        // The axis is global and Drive() leaves it held, so without this the next test would start
        // with the throttle down.
        Input::SetAxis("Vertical", 0);
        EngineTest::TearDown();
    }
    // Runs with the throttle held, noting the top speed.
    float Drive(float seconds, float axis = 1) {
        Input::SetAxis("Vertical", axis);
        float top = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            top = std::max(top, ctl->speed());
        }
        return top;
    }
    GameObject* car = nullptr;
    CarControllerV2* ctl = nullptr;
    Rigidbody* rb = nullptr;
};

}  // namespace

TEST_F(CarTest, RestsOnItsWheelsInThePlane) {
    EXPECT_TRUE(ctl->GetIsHitGround());
    EXPECT_LT(ctl->speed(), 0.1f);
    float y = car->transform()->position().y;
    EXPECT_GT(y, 0.68f);
    EXPECT_LT(y, 0.76f);
    // The wheel models sit on the ground under their colliders.
    Vector3 model = ctl->RearLeftWheelTransform->position();
    EXPECT_NEAR(model.y, 0.35f, 0.02f);
}

TEST_F(CarTest, FullThrottleReachesMaxspeedAndNoMore) {
    ctl->maxspeed = 60;
    // Joins the first road at z = -20, which gives a long flat run-up, so the top speed is reached
    // well before the ramp.
    Road(-400, -20, 0, "Back");
    car->transform()->SetPosition({0, 0.72f, -390});
    Seconds(0.5);
    float top = Drive(12);
    EXPECT_GT(top, 59.f);
    EXPECT_LT(top, 61.f);  // one step of acceleration past the cap at most
    // An exact comparison: driving straight must not cause even a rounding drift to the side.
    EXPECT_EQ(car->transform()->position().x, 0);
}

TEST_F(CarTest, BrakesToRestInABoundedDistance) {
    ctl->maxspeed = 60;
    Drive(6);
    ASSERT_GT(ctl->speed(), 55.f);
    float z0 = car->transform()->position().z;
    Input::SetAxis("Vertical", 0);
    // Keeps the controller from replacing the brake value with the player's idle axis. It is
    // switched off again below so that the pull back on the axis is read.
    ctl->AIController = true;
    ctl->gasInput = 0;
    ctl->brakeInput = 1;
    Seconds(4);
    EXPECT_LT(ctl->speed(), 0.1f);
    EXPECT_LT(car->transform()->position().z - z0, 26.f);  // about 1 g
    ctl->AIController = false;
    // Pulling back again from rest reverses.
    Drive(1.5f, -1);
    EXPECT_LT(Vector3::Dot(rb->velocity(), car->transform()->forward()), -1.f);
}

TEST_F(CarTest, WithoutControlInputsAreZeroAndNothingSteers) {
    ctl->canControl = false;
    ctl->gasInput = 1;
    ctl->brakeInput = 1;
    // The odd angle serves as a marker: if it is still 5 at the end, nothing wrote to the wheel,
    // not even a zero.
    ctl->FrontLeftWheelCollider->SetSteerAngle(5);
    Input::SetAxis("Horizontal", 1);
    Drive(2);
    EXPECT_EQ(ctl->gasInput, 0);
    EXPECT_EQ(ctl->brakeInput, 0);
    EXPECT_EQ(ctl->steerInput, 0);
    EXPECT_EQ(ctl->FrontLeftWheelCollider->steerAngle(), 5);
    EXPECT_LT(ctl->speed(), 0.5f);
    Input::SetAxis("Horizontal", 0);
}

TEST_F(CarTest, GraphWritesLastUntilTheControllerReadsItsOwnInput) {
    ctl->SetGetMotorInput(1);
    ctl->SetInbraking(true);
    EXPECT_TRUE(ctl->inbraking());
    Frames(1);
    // The written value lasts until the controller's next update and no longer, unless
    // AIController is on, as the second half shows.
    EXPECT_EQ(ctl->GetMotorInput(), 0);  // overwritten by the (idle) player input
    EXPECT_FALSE(ctl->inbraking());
    ctl->AIController = true;
    ctl->SetGetMotorInput(1);
    Frames(30);
    EXPECT_EQ(ctl->GetMotorInput(), 1);
    EXPECT_GT(ctl->speed(), 3.f);
    // Releasing the hand brake leaves a pressed foot brake braking.
    ctl->brakeInput = 0.5f;
    ctl->SetInbraking(false);
    EXPECT_EQ(ctl->handbrakeInput, 0);
    EXPECT_TRUE(ctl->inbraking());
}

TEST_F(CarTest, OverturnedCarIsRightedAfterThreeSeconds) {
    car->transform()->SetPositionAndRotation({0, 1.2f, 0}, Quaternion::Euler(180, 0, 0));
    Seconds(2.5);
    EXPECT_LT(car->transform()->up().y, -0.5f);  // still on its roof
    Seconds(1.0);
    EXPECT_GT(car->transform()->up().y, 0.99f);
    Seconds(2);
    EXPECT_TRUE(ctl->GetIsHitGround());
    EXPECT_GT(car->transform()->up().y, 0.95f);
}

TEST_F(CarTest, OverturnedCarStaysWithoutControlOrReset) {
    // Righting needs both control and autoResetCar, so each mode takes away one of them and keeps
    // the other.
    for (int mode = 0; mode < 2; ++mode) {
        ctl->canControl = mode == 0 ? false : true;
        ctl->autoResetCar = mode == 0 ? true : false;
        car->transform()->SetPositionAndRotation({0, 1.2f, 0}, Quaternion::Euler(180, 0, 0));
        Seconds(4);
        EXPECT_LT(car->transform()->up().y, -0.5f) << "mode " << mode;
    }
}

TEST_F(CarTest, KnowsWhenItIsInTheAir) {
    car->transform()->SetPosition({0, 6, 0});
    Frames(2);
    EXPECT_FALSE(ctl->GetIsHitGround());
    Seconds(2);
    EXPECT_TRUE(ctl->GetIsHitGround());
}

TEST_F(CarTest, JumpsTheGapOffTheRampAndLandsOnItsWheels) {
    ctl->maxspeed = 80;
    ctl->AIController = true;
    ctl->gasInput = 1;
    bool flew = false;
    float peak = 0;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        float z = car->transform()->position().z;
        // The window lies between the ramp's end and the landing road, so wheels off the ground
        // here mean a real flight over the gap and not a hop on the ramp.
        if (z > 53 && z < 74) {
            flew = flew || !ctl->GetIsHitGround();
            peak = std::max(peak, car->transform()->position().y);
        }
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(peak, 3.f);
    Vector3 p = car->transform()->position();
    EXPECT_GT(p.z, 80.f);
    EXPECT_LT(p.y, 1.5f);
    EXPECT_GT(car->transform()->up().y, 0.9f);
    EXPECT_TRUE(ctl->GetIsHitGround());
    EXPECT_EQ(p.x, 0);
}

TEST_F(CarTest, HardHitsDamageTheCar) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1, 30});
    wall->AddComponent<BoxCollider>()->SetSize({10, 4, 1});
    ctl->maxspeed = 60;
    Drive(5);
    EXPECT_GT(ctl->damage, 5.f);
    EXPECT_LE(ctl->damage, ctl->maxDamage);
}

// Scripted play and replays rely on this: the same track and inputs give the same poses.
TEST(CarReplayTest, SameInputsGiveBitIdenticalPoses) {
    auto run = [] {
        // Each run starts from an empty world, so nothing left by the first can change the second.
        // The pose is copied out before the reset at the end, which takes the car away.
        GameLoop::ResetAll();
        World::Get().CreateScene("Replay");
        Road(-20, 40);
        Ramp(40, 12, 15);
        Road(75, 400, 0, "Landing");
        GameObject* car = BuildCar({0, 0.9f, 0});
        auto* ctl = car->GetComponent<CarControllerV2>();
        ctl->maxspeed = 80;
        std::vector<float> out;
        for (int frame = 0; frame < 600; ++frame) {
            // A player's script: wait, throttle, lift over the ramp, brake at the end.
            Input::SetAxis("Vertical", frame < 60 ? 0.f : frame < 400 ? 1.f : frame < 450 ? 0.f : -1.f);
            GameLoop::Step(1.0 / 60);
        }
        Vector3 p = car->transform()->position();
        Quaternion q = car->transform()->rotation();
        Vector3 v = car->GetComponent<Rigidbody>()->velocity();
        out = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z};
        Input::SetAxis("Vertical", 0);
        GameLoop::ResetAll();
        return out;
    };
    std::vector<float> a = run(), b = run();
    EXPECT_GT(a[2], 80.f);  // it did cross the gap
    // Compares bytes, not values within a tolerance, so even a difference in the last bit fails.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(CarTest, HardLandingsSettleWithoutBouncingAway) {
    car->transform()->SetPosition({0, 8, 0});
    float rest = 0.72f;
    bool landed = false;
    float rebound = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        float y = car->transform()->position().y;
        // The first frames are skipped in case the ground flag still comes from the car's rest
        // before it was lifted. Rebound counts only after touchdown, or the drop height itself
        // would be taken for a bounce.
        if (!landed && i > 3 && ctl->GetIsHitGround()) landed = true;
        if (landed) rebound = std::max(rebound, y - rest);
    }
    EXPECT_TRUE(landed);
    EXPECT_LT(rebound, 0.6f);
    EXPECT_NEAR(car->transform()->position().y, rest, 0.05f);
    EXPECT_GT(car->transform()->up().y, 0.99f);
}

// Roads are triangle meshes: crossing their seams at speed must not kick the car.
TEST(CarOnMeshTest, SeamsOfAMeshRoadDoNotBumpTheCar) {
    GameLoop::ResetAll();
    World::Get().CreateScene("Mesh");
    // The collider is handed a bare pointer, so this owner has to stay in scope until the world is
    // reset.
    auto mesh = RoadMesh(600, 0.5f, 0);
    GameObject* road = GameObject::Create("Road");
    road->AddComponent<MeshCollider>()->SetSharedMesh(mesh.get());
    GameObject* car = BuildCar({0, 0.75f, 0});
    auto* ctl = car->GetComponent<CarControllerV2>();
    auto* rb = car->GetComponent<Rigidbody>();
    ctl->maxspeed = 90;
    ctl->AIController = true;
    GameLoop::Run(1, 60);
    ctl->gasInput = 1;
    // Three seconds to gather speed come before the measuring, so the vertical speed below is that
    // of a fast car on the seams and not of its settling or pulling away.
    GameLoop::Run(3, 60);
    float worst = 0;
    for (int i = 0; i < 180; ++i) {
        GameLoop::Step(1.0 / 60);
        worst = std::max(worst, std::fabs(rb->velocity().y));
    }
    EXPECT_GT(ctl->speed(), 80.f);
    EXPECT_LT(worst, 0.3f);
    GameLoop::ResetAll();
}

namespace {
// Counts the body's own knocks (what damages a vehicle).
class KnockCounter : public Behaviour {
public:
    int knocks = 0;
    void OnCollisionEnter(const Collision&) override { ++knocks; }
};
}  // namespace
ENGINE_COMPONENT(KnockCounter)

TEST_F(CarTest, KerbsAreClimbedOnTheWheels) {
    GameObject* kerb = GameObject::Create("Kerb");
    // The kerb's top is at 0.2 and it spans z = 18 to 22, so passing 26 means the car has gone up
    // and down again. No knocks means the wheels took the step and the body did not.
    kerb->transform()->SetPosition({0, 0.1f, 20});
    kerb->AddComponent<BoxCollider>()->SetSize({12, 0.2f, 4});
    auto* knocks = car->AddComponent<KnockCounter>();
    ctl->maxspeed = 30;
    Drive(4);
    EXPECT_GT(car->transform()->position().z, 26.f);
    EXPECT_EQ(knocks->knocks, 0);
    EXPECT_GT(car->transform()->up().y, 0.95f);
}
