/*
 * Drives the player-vehicle graph from three sides: input axes, values written to its blackboard,
 * and collisions handed straight to its owner. Results are read back from the owner's state name,
 * the blackboard, the controller and the heard notifications. Car() has to run before State() or
 * the member pointers are used, since they are null until then. The last test leaves the shared
 * graph aside and runs a single speed action on a bare body.
 */
#include <fstream>

#include "driving/graph/CarState.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "tests/driving/graph/GraphTestSupport.h"
#include "tests/driving/vehicles/TestCar.h"

using namespace engine;
using graphtest::g_heard;
using graphtest::GraphTest;

namespace {
Json VehicleVariables() {
    return Json::parse(std::ifstream(GAME_SOURCE_DIR "/tests/driving/graph/fixtures/VehicleBlackboard.json"))["variables"];
}
}  // namespace

// The shared player-vehicle graph on a four-wheeled car, on a road with a ramp and a gap.
class PlayerCarGraphTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // The first road ends at 40, where the ramp begins, and the landing road starts only at
        // 75. The jump test therefore asks for a z above 80 as proof that the gap was crossed.
        vehicletest::Road(-20, 40);
        vehicletest::Ramp(40, 12, 15);
        vehicletest::Road(75, 400, 0, "Landing");
    }
    void TearDown() override {
        // Axis values are static and would otherwise still be pressed when the next test starts.
        Input::SetAxis("Vertical", 0);
        Input::SetAxis("Horizontal", 0);
        GraphTest::TearDown();
    }
    GameObject* Car(const std::string& key) {
        GameObject* go = vehicletest::BuildCar({0, 0.9f, 0}, true, key);
        body = go->GetComponent<Rigidbody>();
        car = go->GetComponent<CarControllerV2>();
        bb = go->AddComponent<Blackboard>();
        GraphReadContext ctx;
        // The fixture's variables go in first and carName after them, so the requested key wins
        // over whatever the file holds. Both are in place before the owner that will run the graph
        // is added.
        bb->ReadVariables(VehicleVariables(), ctx);
        bb->SetValue<std::string>("carName", key);
        owner = go->AddComponent<GraphOwner>();
        owner->graph = "Graphs/PlayerCar";
        return go;
    }
    // The graph's own record of the state, kept apart from the owner's current state name; the
    // tests check both so that they cannot drift apart.
    Car::CarState State() const { return bb->GetValue<Car::CarState>("myCarState"); }
    Rigidbody* body = nullptr;
    CarControllerV2* car = nullptr;
    Blackboard* bb = nullptr;
    GraphOwner* owner = nullptr;
};

TEST_F(PlayerCarGraphTest, LoadsItsStatsAndDrivesFromTheControlAxes) {
    Car("car2");
    Seconds(1);  // settles on its springs
    Input::SetAxis("Vertical", 1);
    Input::SetAxis("Horizontal", -0.5f);
    Frames(2);
    EXPECT_EQ(owner->currentStateName(), "Ground");
    EXPECT_EQ(State(), Car::CarState::Ground);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("MaxGas"), 110);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("MaxHp"), 125);
    // Vertical arrives in "Save ZAs" and Horizontal in "Save XAs"; the unequal inputs 1 and -0.5
    // would expose a swap.
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Save ZAs"), 1);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Save XAs"), -0.5f);
    EXPECT_FLOAT_EQ(car->GetMotorInput(), 1);
    // Taken after the throttle is already on, so the second that follows burns at full input: 1 x
    // 1 s = 1.0 of fuel.
    float gas = bb->GetValue<float>("Gas");
    Seconds(1);
    EXPECT_NEAR(bb->GetValue<float>("Gas"), gas - 1.0f, 0.05f);  // |input| x time
    EXPECT_GT(car->transform()->position().z, 1.0f);
}

TEST_F(PlayerCarGraphTest, GroundAndAirStatesSwitchOnARampJump) {
    Car("car8");
    Seconds(1);
    Input::SetAxis("Vertical", 1);
    std::vector<std::string> states;
    float longestAir = 0;
    for (int i = 0; i < 60 * 9; ++i) {
        Frames(1);
        std::string s = owner->currentStateName();
        // Records changes only, not every frame, so a plain jump leaves Ground, InAir, Ground.
        if (states.empty() || states.back() != s) states.push_back(s);
        longestAir = std::max(longestAir, bb->GetValue<float>("airTime"));
        if (s == "InAir") {
            EXPECT_EQ(State(), Car::CarState::InAir);
        }
    }
    // Three entries are the least a jump with a landing can give; more are accepted, as the car
    // may bounce.
    ASSERT_GE(states.size(), 3u) << ::testing::PrintToString(states);
    EXPECT_EQ(states[0], "Ground");
    EXPECT_NE(std::find(states.begin(), states.end(), "InAir"), states.end()) << ::testing::PrintToString(states);
    EXPECT_GT(longestAir, 0.5f);  // off the ramp over the gap
    EXPECT_EQ(owner->currentStateName(), "Ground");
    EXPECT_EQ(State(), Car::CarState::Ground);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("airTime"), 0);  // landed: counted afresh
    EXPECT_GT(car->transform()->position().z, 80.0f);
}

TEST_F(PlayerCarGraphTest, FuelBurntToZeroStopsTheVehicleAndFailsASecondLater) {
    Car("car1");
    Seconds(1);
    // At full input 0.5 of fuel lasts about half a second. The 0.6 s below thus ends some 0.1 s
    // into the stop, too early for the failure, and the further 1.1 s carries it past the
    // one-second delay.
    bb->SetValue("Gas", 0.5f);
    Input::SetAxis("Vertical", -1);  // reversing burns fuel too
    Seconds(0.6);
    EXPECT_EQ(owner->currentStateName(), "ForcedStop");
    EXPECT_EQ(State(), Car::CarState::ForcedStop);
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(car->inbraking());
    EXPECT_FLOAT_EQ(body->drag(), 1);
    EXPECT_FALSE(Heard("GameFail from car1"));
    Seconds(1.1);
    EXPECT_TRUE(Heard("GameFail from car1"));
}

TEST_F(PlayerCarGraphTest, HitsLowerHpAndPostHurtUntilTheWreckFails) {
    GameObject* go = Car("car1");
    GameObject* part = NewObject("door");
    part->transform()->SetParent(go->transform(), false);
    // The door is the car's only listed body part. Once wrecked, the test looks for a separate
    // object with "door" in its name and a Rigidbody of its own.
    bb->GetVariable<std::vector<Ref<Object>>>("bodyList")->value = {part};
    Seconds(1);
    Collision soft;
    soft.relativeVelocity = Vector3(0, 0, 3);  // below the damage threshold
    // The owner is called directly, without a physics contact, so the damage depends only on the
    // relative velocity set here.
    owner->OnCollisionEnter(soft);
    Frames(1);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Hp"), 100);
    Collision hard;
    hard.relativeVelocity = Vector3(0, 0, 20);
    owner->OnCollisionEnter(hard);
    Frames(1);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Hp"), 70);  // 20 x 1.5
    EXPECT_TRUE(Heard("CarGetHurt from car1 value 70"));
    EXPECT_EQ(owner->currentStateName(), "Ground");  // back where the hit came
    // Each hit costs 30: from 70 to 40, then 10, and the third uses up the rest.
    for (int i = 0; i < 3; ++i) {
        owner->OnCollisionEnter(hard);
        Frames(1);
    }
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "Destroyed");
    EXPECT_EQ(State(), Car::CarState::Destroyed);
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(Heard("DeathCamera from car1"));
    int flying = 0;
    // The original door is left out by pointer, so only pieces made by the wreck count, and
    // exactly one is expected for the one listed part.
    World::Get().ForEachObject([&](GameObject* o) { flying += o->name.find("door") != std::string::npos && o != part && o->GetComponent<Rigidbody>(); }, true);
    EXPECT_EQ(flying, 1);
    Seconds(1.1);
    EXPECT_TRUE(Heard("GameFail from car1"));
}

TEST_F(PlayerCarGraphTest, AStateWrittenFromOutsideIsTakenUpWhenFlagged) {
    Car("car1");
    Seconds(1);
    bb->SetValue("myCarState", Car::CarState::Destroyed);
    Frames(2);
    EXPECT_EQ(owner->currentStateName(), "Ground");  // not yet flagged
    bb->SetValue("needToFreshCarState", true);
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "Destroyed");
    // The graph clears the flag itself, so one request is taken up once and a later write needs
    // the flag again.
    EXPECT_FALSE(bb->GetValue<bool>("needToFreshCarState"));
}

// Speed caps: the table of boost switches, the push they allow and the cap they set.
TEST_F(PlayerCarGraphTest, BoostsPushAndCapTheSpeed) {
    struct Case {
        const char* what;
        bool boost, stuntBoost, forceInStunt;
        float input;
        bool pushed;
        float cap;  // expected controller maxspeed
    };
    // Three distinct caps, with the boost cap below the normal one, so a cap that was left
    // unchanged or picked as the larger value would show.
    const float oldSpeed = 60, boostSpeed = 45, stuntSpeed = 90;
    for (Case c : {Case{"no boost", false, false, true, 1, false, oldSpeed}, Case{"boost with throttle", true, false, true, 1, true, boostSpeed},
                   Case{"boost without throttle", true, false, true, 0, false, boostSpeed},
                   Case{"stunt boost pushes anyway", false, true, true, 0, true, stuntSpeed},
                   Case{"stunt boost needs throttle", false, true, false, 0, false, stuntSpeed}}) {
        SCOPED_TRACE(c.what);
        GameObject* go = NewObject("booster");
        auto* rb = go->AddComponent<Rigidbody>();
        // Without gravity, forward speed can be put down to the boost push, and the direction
        // check further down is not bent by falling.
        rb->SetUseGravity(false);
        auto* ctl = go->AddComponent<CarControllerV2>();
        Json fix = {{"task", "Car.FixRotation"}, {"oldSpeed", oldSpeed}, {"boostSpeed", boostSpeed}, {"boostForce", 20},
                    {"infiniteGas", true}, {"inputDir", c.input}, {"boost", c.boost}, {"stuntBoost", c.stuntBoost},
                    {"forceToAddSpeedInStuntBoost", c.forceInStunt}, {"StuntBoostSpeed", stuntSpeed}};
        // Every input is a constant in the action, so the graph needs no variables.
        Run(go, OneState({fix}), Json::object());
        Seconds(0.5);
        EXPECT_FLOAT_EQ(ctl->maxspeed, c.cap);
        EXPECT_EQ(rb->velocity().z > 0.1f, c.pushed) << rb->velocity().z;
        // Fast enough to be capped: the direction stays, the speed drops to cap / 3.
        rb->SetVelocity(Vector3(0, 30, 40));
        Seconds(0.1);
        Vector3 v = rb->velocity();
        if (c.boost || c.stuntBoost) {
            EXPECT_NEAR(v.magnitude() * 3, c.cap, c.cap * 0.05f);
            // A push adds forward speed and changes the y to z ratio, so the direction is compared
            // only in the cases without one.
            if (!c.pushed) {
                EXPECT_NEAR(v.y / v.z, 30.0f / 40.0f, 0.01f);
            }
        } else {
            EXPECT_GT(v.magnitude(), 45);  // the normal cap is the controller's, not a rescale
        }
        Destroy(go);
        // Gives the destroyed object a frame to go before the next case builds its own.
        Frames(1);
    }
}
