// The own vehicle controller, its engine sound, getting in and out, and the helicopter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/bus/NotificationCenter.h"
#include "core/flow/FadeEffect.h"
#include "driving/vehicles/AudioCtrl.h"
#include "driving/vehicles/FreeDrive.h"
#include "driving/vehicles/GoUpTriger.h"
#include "driving/vehicles/Helicopter.h"
#include "driving/vehicles/Player.h"
#include "driving/vehicles/VehicleController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "tests/driving/vehicles/TestCar.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace vehicletest;

namespace {

// Counts the ride notifications it sees.
class RideWatcher : public Behaviour {
public:
    int rides = 0, unrides = 0;
    void RideCar() { ++rides; }
    void UnRideCar() { ++unrides; }
    // The method names registered here are the same strings that the test passes to AddObserver.
    static void Reflect(TypeInfo<RideWatcher>& t) {
        t.method("RideCar", &RideWatcher::RideCar).method("UnRideCar", &RideWatcher::UnRideCar);
    }
};
ENGINE_COMPONENT(RideWatcher)

class OwnVehicleTest : public enginetest::EngineTest {
protected:
    // The road is laid before a test body runs, so the vehicles have ground to settle on.
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetRoot(std::filesystem::path(GAME_SOURCE_DIR) / "data" / "Resources");
        Road(-50, 400);
    }
    void TearDown() override {
        // Input is static, so a held axis or button would otherwise drive the vehicle of the next
        // test.
        for (auto* a : {"Vertical", "Horizontal", "LeftVertical", "LeftHorizontal"}) Input::SetAxis(a, 0);
        Input::SetButton("Jump", false);
        EngineTest::TearDown();
    }
    // A 3-D car (no side-view locks) on the simple controller; front wheels steer, rear drive.
    VehicleController* Car(Vector3 pos, bool withColliders = true) {
        GameObject* car = GameObject::Create("Jeep");
        // The car stays inactive while it is put together. The controller checks its settings when
        // the object becomes active, so wheels, NumWheels and brake power must all be filled in
        // before SetActive(true).
        car->SetActive(false);
        car->transform()->SetPosition(pos);
        car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(1200);
        rb->SetDrag(0.1f);
        auto* vc = car->AddComponent<VehicleController>();
        // The order is front left, front right, rear left, rear right. Tests rely on it: Wheels[0]
        // steers and has no e-brake, Wheels[2] drives and has one. With the car at y 0.9 the
        // wheels are mounted at 0.7, and radius plus suspension distance reach 0.6 further.
        Vector3 at[] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
        for (int i = 0; i < 4; ++i) {
            WheelControl w;
            GameObject* c = GameObject::Create("Wheel" + std::to_string(i));
            c->transform()->SetParent(car->transform(), false);
            c->transform()->SetLocalPosition(at[i]);
            auto* wc = c->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionDistance = 0.25f;
            // Without colliders the WheelCollider still exists on the child object; only the
            // controller's reference stays empty, which is what its check looks at.
            if (withColliders) w.Collider = wc;
            GameObject* m = GameObject::Create("Model" + std::to_string(i));
            m->transform()->SetParent(car->transform(), false);
            w.Transform = m->transform();
            bool front = i < 2;
            w.HasSteering = front;
            w.SteerAngle = front ? 30 : 0;
            w.HasTorque = !front;
            w.Torque = front ? 0 : 600;
            w.HasEBrake = !front;
            vc->Wheels.push_back(w);
        }
        // Must agree with the list length, because setup cuts a longer list down to NumWheels.
        vc->NumWheels = 4;
        vc->EBrakePower = 3000;
        vc->CenterOfMass = {0, -0.3f, 0};
        // Setup runs inside this call, so callers can read IsInitialized() or the captured log
        // without stepping a frame.
        car->SetActive(true);
        return vc;
    }
};

}  // namespace

TEST_F(OwnVehicleTest, DrivesAndSteersOnlyWhileSomeoneSitsIn) {
    VehicleController* vc = Car({0, 0.9f, 0});
    ASSERT_TRUE(vc->IsInitialized());
    // The box is 1 high and centred at -0.5, so its top lies at y 0.
    GameObject* field = GameObject::Create("Field");  // room to steer off the road
    field->transform()->SetPosition({0, -0.5f, 0});
    field->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    Seconds(1);
    Input::SetAxis("Vertical", 1);
    Seconds(2);
    EXPECT_LT(vc->rigibody->velocity().magnitude(), 0.2f) << "nobody sits in it";
    vc->isCanUse = true;
    Seconds(3);
    EXPECT_GT(vc->transform()->position().z, 3.f);
    float yaw0 = vc->transform()->eulerAngles().y;
    Input::SetAxis("Horizontal", 1);
    Seconds(1.5);
    // DeltaAngle takes the short way round: from 359 to 6 degrees it gives 7, where a plain
    // subtraction would give -353.
    EXPECT_GT(Mathf::DeltaAngle(yaw0, vc->transform()->eulerAngles().y), 5.f) << "steers right";
    // Getting out with the throttle and steering held: the empty car drops both, brakes and stops.
    vc->isCanUse = false;
    Frames(2);
    EXPECT_FLOAT_EQ(vc->Wheels[2].Collider->motorTorque(), 0);
    EXPECT_FLOAT_EQ(vc->Wheels[0].Collider->steerAngle(), 0);
    EXPECT_FLOAT_EQ(vc->Wheels[2].Collider->brakeTorque(), vc->EBrakePower);
    EXPECT_FLOAT_EQ(vc->rigibody->drag(), vc->NotCtrlGrag) << "nobody is on the throttle";
    Vector3 left = vc->transform()->position();
    // The axes are still held at 1 here, so coming to rest within 8 units shows that the empty car
    // ignores them.
    Seconds(4);
    EXPECT_LT(vc->rigibody->velocity().magnitude(), 0.2f);
    EXPECT_LT((vc->transform()->position() - left).magnitude(), 8.f);
}

TEST_F(OwnVehicleTest, ReversingRollsTheWheelModelsBackwards) {
    VehicleController* vc = Car({0, 0.9f, 0});
    vc->isCanUse = true;
    Seconds(1);
    Input::SetAxis("Vertical", -1);
    Seconds(1);
    float before = vc->Wheels[0].Rotation;
    // Few frames, because DeltaAngle knows only the shortest turn and its sign flips past half a
    // turn. At 60 frames a second five frames are 1/12 second, and a wheel of radius 0.35 would
    // need about 13 m/s to roll that far.
    Frames(5);
    float delta = Mathf::DeltaAngle(before, vc->Wheels[0].Rotation);
    EXPECT_LT(delta, 0.f);
    EXPECT_LT(vc->transform()->position().z, -0.2f);
}

TEST_F(OwnVehicleTest, DragCapAndEBrake) {
    VehicleController* vc = Car({0, 0.9f, 0});
    vc->LimitHorizontalVelocity = true;
    vc->MaxHorizontalVelocity = 2;
    vc->isCanUse = true;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(vc->rigibody->drag(), vc->NotCtrlGrag);  // coasting
    Input::SetAxis("Vertical", 1);
    Seconds(4);
    // With throttle the body gets back the drag of 0.1 that Car() gave it; without throttle it has
    // NotCtrlGrag.
    EXPECT_FLOAT_EQ(vc->rigibody->drag(), 0.1f);
    Vector3 v = vc->rigibody->velocity();
    // Only x and z count towards the cap of 2; vertical speed is left out, and 0.1 is tolerance.
    EXPECT_LE(Vector3(v.x, 0, v.z).magnitude(), 2.1f);
    Input::SetButton("Jump", true);  // read as the button it is, never as an axis
    Log::Capture log;
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    EXPECT_FLOAT_EQ(vc->Wheels[2].Collider->brakeTorque(), 3000);
    EXPECT_FLOAT_EQ(vc->Wheels[2].Collider->forwardFriction.stiffness, vc->EBrakeStiffness);
    EXPECT_FLOAT_EQ(vc->Wheels[0].Collider->brakeTorque(), 0);  // the front has no e-brake
}

TEST_F(OwnVehicleTest, AFailedCheckStopsTheControllerForGood) {
    // The capture must open before Car(), since the errors are logged while the car is being
    // activated.
    Log::Capture cap;
    VehicleController* vc = Car({0, 0.9f, 0}, false);
    EXPECT_FALSE(vc->IsInitialized());
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "VehicleController: Jeep's wheel #1 does not have a wheel collider."));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "There were problems initializing Jeep. This class will not run."));
    vc->isCanUse = true;
    // No throttle is held, so a running controller would write NotCtrlGrag into the drag. An
    // unchanged value shows that it does nothing, even with isCanUse set.
    float drag = vc->rigibody->drag();
    Seconds(1);
    EXPECT_FLOAT_EQ(vc->rigibody->drag(), drag);
}

TEST_F(OwnVehicleTest, SetUpWarnsAboutInconsistentSettings) {
    Log::Capture cap;
    GameObject* go = GameObject::Create("Kart");
    go->SetActive(false);
    go->AddComponent<Rigidbody>();
    auto* vc = go->AddComponent<VehicleController>();
    vc->HasInAirControl = true;
    // Two default wheels against NumWheels 1: setup keeps one, and as it has no torque the
    // throttle warning follows. The other settings keep their defaults, apart from in-air control,
    // which is switched on without speeds.
    vc->Wheels.resize(2);
    vc->NumWheels = 1;
    go->SetActive(true);
    EXPECT_EQ(vc->Wheels.size(), 1u);
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Kart has a throttle axis but no wheels with torque."));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Kart has an e-brake button but no e-brake power."));
    EXPECT_TRUE(cap.Contains(LogLevel::Warning, "Kart has in-air control but has no in-air speeds."));
}

TEST_F(OwnVehicleTest, InAirControlTurnsEvenWithNobodyIn) {
    VehicleController* vc = Car({0, 30, 0});
    vc->HasInAirControl = true;
    vc->InAirYawSpeed = 90;
    // Without gravity the car stays at height 30, clear of the road, so the turn can only come
    // from the in-air control. isCanUse is left unset on purpose of the test, and fabs accepts
    // either direction.
    vc->rigibody->SetUseGravity(false);
    Input::SetAxis("Horizontal", 1);
    Seconds(0.5);
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(0, vc->transform()->eulerAngles().y)), 20.f);
}

TEST_F(OwnVehicleTest, EnginePitchFollowsSpeedAndFallsSilentWhenPaused) {
    VehicleController* vc = Car({0, 0.9f, 0});
    auto clip = AudioClip::Create("loop", 22050, 1, 22050);
    auto* audio = vc->gameObject()->AddComponent<AudioCtrl>();
    audio->lowClip = clip.get();
    audio->hightClip = clip.get();
    Seconds(1.5);
    // Idle: only the idle loop, at its own pitch.
    EXPECT_FLOAT_EQ(audio->pitch, 0);
    EXPECT_FLOAT_EQ(audio->motoSound->pitch(), 0.6f);
    EXPECT_NEAR(audio->motoSound->volume(), 1, 1e-4);
    EXPECT_NEAR(audio->runSound->volume(), 0, 1e-4);
    vc->isCanUse = true;
    Input::SetAxis("Vertical", 1);
    Seconds(6);  // well past 6 m/s
    // The pitch stops exactly at maxPitch, and by then the two loops have swapped: the run loop is
    // at full volume and the idle loop is silent.
    EXPECT_FLOAT_EQ(audio->pitch, audio->maxPitch);
    EXPECT_FLOAT_EQ(audio->runSound->pitch(), audio->maxPitch);
    EXPECT_NEAR(audio->runSound->volume(), 1, 1e-3);
    EXPECT_NEAR(audio->motoSound->volume(), 0, 1e-3);
    Time::SetTimeScale(0);
    // Frames still run at time scale 0, and one of them is enough to mute both loops. The scale is
    // static, so it goes back to 1 afterwards.
    Frames(1);
    EXPECT_EQ(audio->runSound->volume(), 0);
    EXPECT_EQ(audio->motoSound->volume(), 0);
    Time::SetTimeScale(1);
}

TEST_F(OwnVehicleTest, GettingInAndOutSwitchesTheCarBehindTheFade) {
    VehicleController* vc = Car({0, 0.9f, 0});
    // There is no FreeDrive in this test, so the trigger reacts to the keys by itself, with no
    // walker and no distance check.
    auto* trig = GameObject::Create("Door")->AddComponent<GoUpTriger>();
    trig->car = vc->gameObject();
    auto* watch = GameObject::Create("Scene")->AddComponent<RideWatcher>();
    NotificationCenter::DefaultCenter()->AddObserver(watch, "RideCar");
    NotificationCenter::DefaultCenter()->AddObserver(watch, "UnRideCar");
    Frames(1);
    // v and c together: one fade, the first request wins.
    Input::PressKey(KeyCode::V);
    Input::PressKey(KeyCode::C);
    Frames(1);
    Input::ReleaseKey(KeyCode::V);
    Input::ReleaseKey(KeyCode::C);
    EXPECT_FALSE(vc->isCanUse) << "switches only once the screen is black";
    Seconds(1.2);
    EXPECT_TRUE(vc->isCanUse);
    EXPECT_EQ(watch->rides, 1);
    EXPECT_EQ(watch->unrides, 0);
    // Lets the first fade finish before the next key, as a request during a running fade is
    // dropped.
    Seconds(1.5);
    // v again while in: rides again.
    Input::PressKey(KeyCode::V);
    Frames(1);
    Input::ReleaseKey(KeyCode::V);
    Seconds(2.5);
    EXPECT_EQ(watch->rides, 2);
    Input::PressKey(KeyCode::C);
    Frames(1);
    Input::ReleaseKey(KeyCode::C);
    Seconds(2.5);
    EXPECT_FALSE(vc->isCanUse);
    EXPECT_EQ(watch->unrides, 1);
}

TEST_F(OwnVehicleTest, WalkerStandsOnceAndLandsWithoutAStoredFall) {
    GameObject* go = GameObject::Create("Walker");
    go->transform()->SetPosition({0, 3, 0});
    go->AddComponent<CharacterController>();
    auto* anim = go->AddComponent<Animator>();
    auto* p = go->AddComponent<Player>();
    p->animator = anim;
    Seconds(1.5);
    // Had the fall speed gone on adding up for 1.5 seconds, it would be near -15 by now; a value
    // close to zero means that landing resets it.
    EXPECT_GT(p->moveDirection.y, -0.5f) << "the fall ends on the ground";
    EXPECT_LT(go->transform()->position().y, 1.2f);
    Input::SetAxis("Vertical", 1);
    Seconds(1);
    EXPECT_EQ(p->state, Player::PlayerState::walk);
    EXPECT_GT(go->transform()->position().z, 4.f);
    Input::SetAxis("Vertical", 0);
    Seconds(1);
    // The counts cover the whole test. Walking lasts a second of frames yet triggers once, so the
    // triggers follow changes of state and not frames.
    EXPECT_EQ(anim->TriggerCount("Walk"), 1);
    EXPECT_EQ(anim->TriggerCount("Stand"), 1);
}

TEST_F(OwnVehicleTest, GetInDriveAndGetOutBesideTheVehicle) {
    VehicleController* vc = Car({0, 0.9f, 8});
    auto* door = vc->gameObject()->AddComponent<GoUpTriger>();
    door->car = vc->gameObject();
    GameObject* w = GameObject::Create("Walker");
    // Four units behind the jeep's centre, and two from the rear of its 4 long box, which is
    // within reach.
    w->transform()->SetPosition({0, 0.1f, 4});
    auto* cc = w->AddComponent<CharacterController>();
    // Lifts the capsule so that the walker's origin is near its feet.
    cc->SetCenter({0, 1, 0});
    auto* walker = w->AddComponent<Player>();
    auto* scene = GameObject::Create("FreeDrive")->AddComponent<FreeDrive>();
    scene->walker = walker;
    scene->doors = {Ref<GoUpTriger>(door)};
    Seconds(1);
    EXPECT_TRUE(door->enabled()) << "the walker stands by the jeep";
    Input::PressKey(KeyCode::V);
    Frames(1);
    Input::ReleaseKey(KeyCode::V);
    Seconds(1.5);
    ASSERT_EQ(scene->riding(), door);
    EXPECT_FALSE(w->activeSelf());
    Input::SetAxis("Vertical", 1);
    Seconds(3);
    Input::SetAxis("Vertical", 0);
    Seconds(2);
    Vector3 parked = vc->transform()->position();
    // The jeep started at z 8, so it has moved at least 6. The step-out spot must therefore follow
    // the vehicle and not the place where the walker got in.
    EXPECT_GT(parked.z, 14.f);
    walker->moveDirection.y = -40;  // as if it had been falling when it got in
    Input::PressKey(KeyCode::C);
    Frames(1);
    Input::ReleaseKey(KeyCode::C);
    // Looks soon after the walker reappears, before a long stay on the ground could hide a
    // leftover fall speed of -40.
    Seconds(1.1);
    ASSERT_TRUE(w->activeSelf());
    EXPECT_GT(walker->moveDirection.y, -3.f) << "no fall carried out of the vehicle";
    Seconds(1.5);
    EXPECT_FALSE(scene->riding());
    EXPECT_TRUE(w->activeSelf());
    EXPECT_FALSE(vc->isCanUse);
    Vector3 at = w->transform()->position();
    // Height is left out of the distance. The jeep's side is 0.9 from its centre, so 1.5 leaves at
    // least 0.6 beside it.
    float apart = Vector3(at.x - parked.x, 0, at.z - parked.z).magnitude();
    EXPECT_GT(apart, 1.5f) << "clear of the jeep's side";
    EXPECT_LT(apart, 4.f);
    EXPECT_GT(walker->moveDirection.y, -1.f) << "landed";
    EXPECT_TRUE(cc->isGrounded());
}

// A jeep with the walker beside it and the scene logic that lets one into the other.
struct Yard {
    VehicleController* car;
    GoUpTriger* door;
    Player* walker;
    FreeDrive* scene;
};

// Call it before stepping frames, because the walker is placed relative to the car's current
// position: 3 to the left and 0.8 lower, which for a car at y 0.9 is y 0.1. Door, walker and scene
// are linked the same way as in the test above.
Yard MakeYard(VehicleController* vc) {
    auto* door = vc->gameObject()->AddComponent<GoUpTriger>();
    door->car = vc->gameObject();
    GameObject* w = GameObject::Create("Walker");
    w->transform()->SetPosition(vc->transform()->position() + Vector3(-3, -0.8f, 0));
    w->AddComponent<CharacterController>()->SetCenter({0, 1, 0});
    auto* walker = w->AddComponent<Player>();
    auto* scene = GameObject::Create("FreeDrive")->AddComponent<FreeDrive>();
    scene->walker = walker;
    scene->doors = {Ref<GoUpTriger>(door)};
    return {vc, door, walker, scene};
}

// Holds the key for exactly one frame of 1/60 second, so the press is seen once. As a free
// function it steps the game loop directly instead of through the fixture.
void Tap(KeyCode k) {
    Input::PressKey(k);
    GameLoop::Step(1.0 / 60);
    Input::ReleaseKey(k);
}

// The position is the centre and the size is the full extent: x 2.2 with width 0.4 fills 2.0 to
// 2.4. With no Rigidbody, the wall does not move.
void Wall(Vector3 at, Vector3 size) {
    GameObject* g = GameObject::Create("Wall");
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>()->SetSize(size);
}

TEST_F(OwnVehicleTest, TheWalkerStepsOutOnlyOntoFreeGround) {
    Yard y = MakeYard(Car({0, 0.9f, 0}));
    Seconds(1);
    Tap(KeyCode::V);
    Seconds(1.5);
    ASSERT_EQ(y.scene->riding(), y.door);
    // The right is walled off: out to the left, on the ground, clear of the jeep.
    Wall({2.2f, 1, 0}, {0.4f, 2, 8});
    auto spot = y.scene->StepOutSpot(y.car->gameObject());
    ASSERT_TRUE(spot);
    // The jeep's left side is at -0.9, so the spot is at least 0.3 clear of it.
    EXPECT_LT(spot->x, -1.2f);
    EXPECT_NEAR(spot->y, 0, 0.05f);
    // Walled in on both sides and behind: nowhere to stand, so getting out is refused.
    Wall({-2.2f, 1, 0}, {0.4f, 2, 8});
    Wall({0, 1, -3.2f}, {5, 2, 0.4f});
    // The front is still open, yet no spot comes back, so a place ahead of the jeep does not count
    // as a way out.
    EXPECT_FALSE(y.scene->StepOutSpot(y.car->gameObject()));
    Tap(KeyCode::C);
    // Long enough for a fade to have made the switch, so still riding means that the request was
    // refused and not merely late.
    Seconds(1.5);
    EXPECT_EQ(y.scene->riding(), y.door);
    EXPECT_TRUE(y.car->isCanUse);
    EXPECT_FALSE(y.walker->gameObject()->activeSelf());
}

TEST_F(OwnVehicleTest, ReachIsCheckedAgainWhenTheFadeEnds) {
    Yard y = MakeYard(Car({0, 0.9f, 0}));
    Seconds(1);
    Tap(KeyCode::V);
    // Walks off while the screen fades.
    y.walker->transform()->SetPosition({-14, 0.1f, 0});
    Seconds(1.5);
    EXPECT_FALSE(y.scene->riding());
    EXPECT_FALSE(y.car->isCanUse);
    EXPECT_TRUE(y.walker->gameObject()->activeSelf());
}

// Builds on the vehicle fixture for its road and for the reset of the sticks.
class HelicopterTest : public OwnVehicleTest {
protected:
    Helicopter* Heli() {
        GameObject* go = GameObject::Create("Heli");
        go->transform()->SetPosition({0, 0.05f, 0});
        auto* col = go->AddComponent<BoxCollider>();
        col->SetSize({2, 1.5f, 4});
        // The box is 1.5 high around 0.8, so its bottom is 0.05 above the origin; placed at y
        // 0.05, the helicopter starts 0.1 above the ground and drops onto it.
        col->SetCenter({0, 0.8f, 0});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(900);
        rb->SetDrag(1);  // air drag, so a hover settles
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(go->transform(), false);
        auto* h = go->AddComponent<Helicopter>();
        h->body = body->transform();
        h->isCanUse = true;
        GameObject* rotor = GameObject::Create("Rotor");
        rotor->transform()->SetParent(go->transform(), false);
        rotor->AddComponent<Airscrew>();
        return h;
    }
};

TEST_F(HelicopterTest, LiftsOffOnlyAfterTheFullRunUp) {
    Helicopter* h = Heli();
    Seconds(0.5);
    float ground = h->transform()->position().y;
    Input::SetAxis("LeftVertical", -1);
    Seconds(5);
    // Power grows by about 0.1 a second, so five seconds give 0.5. It falls at a similar rate: two
    // seconds of release leave about 0.3, and the 9.5 seconds that follow are more than the 7
    // needed to reach 1.
    EXPECT_NEAR(h->powerValue, 0.5f, 0.03f);
    Input::SetAxis("LeftVertical", 0);
    Seconds(2);
    EXPECT_LT(h->powerValue, 0.35f) << "released early, the power falls back";
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Land);
    Input::SetAxis("LeftVertical", -1);
    Seconds(9.5);
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Fly);
    EXPECT_FALSE(h->rigibody->useGravity());
    Seconds(1);
    EXPECT_GT(h->transform()->position().y, ground + 3);
    // Hands off: it holds its height.
    Input::SetAxis("LeftVertical", 0);
    // Gravity is off in flight, so drag alone ends the climb. With a drag of 1, about 2 percent of
    // the speed is left after four seconds.
    Seconds(4);
    float y = h->transform()->position().y;
    Seconds(2);
    EXPECT_NEAR(h->transform()->position().y, y, 0.3f);
    EXPECT_LT(Quaternion::Angle(h->transform()->rotation(), Quaternion::identity()), 3.f);
    // The rotor spins at full speed.
    EXPECT_NEAR(h->transform()->Find("Rotor")->GetComponent<Airscrew>()->nowSpeed, 2000, 1);
    // Descending lands it on the ground probe.
    Input::SetAxis("LeftVertical", 0.3f);
    Seconds(12);
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Land);
    EXPECT_TRUE(h->rigibody->useGravity());
}

TEST_F(HelicopterTest, UnusedItIgnoresTheSticksAndItsRotorRunsDown) {
    Helicopter* h = Heli();
    auto clip = AudioClip::Create("rotor", 22050, 1, 22050);
    auto* sound = h->gameObject()->AddComponent<HelicopterAudioCtrl>();
    sound->audioClip = clip.get();
    h->isCanUse = false;
    h->powerValue = 0.5f;
    Input::SetAxis("LeftVertical", -1);
    Frames(1);
    // Half power gives 1100, more than half of the full 2000. The tolerance of 20 covers the
    // little power lost during the one frame.
    EXPECT_NEAR(h->transform()->Find("Rotor")->GetComponent<Airscrew>()->nowSpeed, 0.55f * 2000, 20);
    EXPECT_NEAR(sound->audioSound->volume(), 0.6f, 0.01f);
    EXPECT_TRUE(sound->audioSound->loop);
    Seconds(1);
    EXPECT_NEAR(h->powerValue, 0.4f, 0.01f) << "runs down, whatever the stick says";
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Land);
    // The remaining 0.4 needs about four seconds at 0.1 a second; the fifth shows that the power
    // stops at 0 and does not go negative.
    Seconds(5);
    EXPECT_FLOAT_EQ(h->powerValue, 0);
    EXPECT_FLOAT_EQ(sound->audioSound->volume(), 0);
    EXPECT_FLOAT_EQ(h->transform()->Find("Rotor")->GetComponent<Airscrew>()->nowSpeed, 0);
}

TEST_F(HelicopterTest, AutoLandBringsItDownGentlyWhateverTheSticks) {
    Helicopter* h = Heli();
    // Shortens the run-up, so that four seconds are enough to take off and climb past 15.
    h->powerSpeed = 1;
    Input::SetAxis("LeftVertical", -1);
    Seconds(4);
    ASSERT_EQ(h->state, Helicopter::HelicoperState::Fly);
    ASSERT_GT(h->transform()->position().y, 15.f);
    // LeftVertical is still at -1, full climb, so autoLand has to override both sticks.
    h->autoLand = true;
    Input::SetAxis("Vertical", 1);  // still on the sticks
    float fastest = 0;
    // Ends at touchdown, or after 720 frames, so a helicopter that never lands fails the check
    // below instead of looping on.
    for (int i = 0; i < 60 * 12 && h->state == Helicopter::HelicoperState::Fly; ++i) {
        Frames(1);
        // The sign is turned so that sinking counts as positive, and only the last 2 units of
        // height are measured; a faster descent higher up is allowed.
        if (h->transform()->position().y < 2) fastest = std::max(fastest, -h->rigibody->velocity().y);
    }
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Land);
    // Landing clears the flag by itself.
    EXPECT_FALSE(h->autoLand);
    EXPECT_LT(fastest, 3.f) << "touches down slowly";
    // Heli() places it at x 0 and z 0, so this is the sideways drift since the start.
    EXPECT_LT(std::hypot(h->transform()->position().x, h->transform()->position().z), 3.f) << "straight down";
}
