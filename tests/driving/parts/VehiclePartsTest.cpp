/*
 * Checks the small moving parts of a vehicle on rigs built in code: spinning rotors with ghost
 * copies and a blur disc, wheels that report their ground, struts that aim at a target, and a
 * bike's crank. The rotor and axle tests need no car, while the wheel and crank tests borrow one
 * from the vehicle test helpers. Each test wires its parts first, lets frames run so that they
 * update, and then reads their public state. Speeds are given as a share of a range, so most
 * expected numbers follow from the range set in the test.
 */
#include <gtest/gtest.h>

#include "driving/parts/ScrewGhostEffect.h"
#include "driving/parts/WheelParts.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "tests/driving/vehicles/TestCar.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
// Counts the wheel messages a ground object gets.
class GroundWatch : public Behaviour {
public:
    int enters = 0, exits = 0;
    void OnWheelHitEnter() { ++enters; }
    void OnWheelHitExit() { ++exits; }
    static void Reflect(TypeInfo<GroundWatch>& t) {
        // The wheel messages find their handlers through these registered names, so a handler left
        // out here would not be counted.
        t.method("OnWheelHitEnter", &GroundWatch::OnWheelHitEnter).method("OnWheelHitExit", &GroundWatch::OnWheelHitExit);
    }
};
ENGINE_COMPONENT(GroundWatch)

class PartsTest : public enginetest::EngineTest {
protected:
    // A rotor: the effect on "Hub", spinning its child "Blades", with a blur disc beside.
    void Rotor() {
        GameObject* hub = GameObject::Create("Hub");
        GameObject* blades = GameObject::Create("Blades");
        blades->transform()->SetParent(hub->transform(), false);
        GameObject* disc = GameObject::Create("Disc");
        disc->transform()->SetParent(hub->transform(), false);
        screw = hub->AddComponent<ScrewGhostEffect>();
        // With a range starting at 0, a share of the range is simply speed / 7200.
        screw->rotationSpeedLimit = {0, 7200};
        blur = disc->AddComponent<ScrewGhostEffect>();
        // The disc's range starts where the solid blades give way, so its share is 0 at 3600 and 1
        // at 7200.
        blur->rotationSpeedLimit = {3600, 7200};
        ghost = hub->AddComponent<ScrewRotationGhostEffect>();
        // The blades are both the thing that is turned and the thing that is copied; the hub's
        // effect supplies the speed and the disc is what replaces them when fast.
        ghost->sourceRotation = blades->transform();
        ghost->screwItem = screw;
        ghost->ghostEffectItemRoot = blur;
        source = blades;
        // One frame lets the new components start before a test sets a speed.
        Frames(1);
    }
    ScrewGhostEffect* screw = nullptr;
    ScrewGhostEffect* blur = nullptr;
    ScrewRotationGhostEffect* ghost = nullptr;
    GameObject* source = nullptr;
};
}  // namespace

TEST_F(PartsTest, SpinSpeedIsAShareOfItsRange) {
    Rotor();
    // 1800 / 7200 = 0.25. A speed below the range is held at its lower end, so -100 gives 0 and
    // not a negative share.
    screw->SetSpeed(1800);
    EXPECT_FLOAT_EQ(screw->speedPercent, 0.25f);
    screw->SetSpeed(-100);
    EXPECT_FLOAT_EQ(screw->speedPercent, 0);
    // The share can be written directly as well: 0.05 * 7200 = 360, and a quarter of a second at
    // that speed is 90 degrees.
    screw->speedPercent = 0.05f;  // 360 degrees a second
    Seconds(0.25);
    EXPECT_NEAR(screw->angle(), 90, 4);
    // The angle is kept by the effect on the hub but must show up on the blades, as their local
    // turn about z.
    EXPECT_NEAR(source->transform()->localEulerAngles().z, screw->angle(), 0.01f);
}

TEST_F(PartsTest, GhostCopiesGrowOneAFrameAndTheBlurDiscTakesOverAtSpeed) {
    Rotor();
    // (3000 - 1800) / 1800 is two thirds, and two thirds of 5 is 3.33, which gives 3 whole copies.
    screw->SetSpeed(3000);  // 3 of 5 copies at 1800..3600
    Frames(1);
    EXPECT_EQ(ghost->targetGhostCount, 3);
    // The target count jumps to 3 at once, but the list holds one copy after the first frame and
    // reaches 3 after two more.
    EXPECT_EQ(ghost->ghostItems.size(), 1u);
    Frames(2);
    EXPECT_EQ(ghost->ghostItems.size(), 3u);
    EXPECT_TRUE(source->activeSelf());
    EXPECT_FALSE(blur->gameObject()->activeSelf());
    // During these frames the list also grows from 3 to its full 5, although the copies are
    // hidden; the counts below start from there.
    screw->SetSpeed(5000);  // past the limit: only the disc shows
    Frames(3);
    EXPECT_TRUE(ghost->inGhostEffectState);
    EXPECT_FALSE(source->activeSelf());
    for (auto& g : ghost->ghostItems) {
        EXPECT_FALSE(g->activeSelf());
    }
    EXPECT_TRUE(blur->gameObject()->activeSelf());
    // 1400 / 3600 is about 0.39: the disc measures the hub's speed on its own range.
    EXPECT_NEAR(blur->speedPercent, (5000 - 3600) / 3600.f, 1e-4);
    screw->SetSpeed(0);
    Frames(1);
    EXPECT_EQ(ghost->ghostItems.size(), 4u) << "shrinks one a frame";
    // Five frames are enough for the remaining 4 copies. Removed copies are not thrown away but
    // move to oldGhostItems, so the 5 made earlier are found there.
    Frames(5);
    EXPECT_TRUE(ghost->ghostItems.empty());
    EXPECT_EQ(ghost->oldGhostItems.size(), 5u);
    EXPECT_TRUE(source->activeSelf());
}

TEST_F(PartsTest, WheelContactsAreReportedToTheGroundUnderTheWheel) {
    // The two slabs meet at 5. The car starts at 0 with its rear left wheel over A, and is later
    // put down at 20, well inside B.
    GameObject* a = vehicletest::Road(-20, 5, 0, "A");
    GameObject* b = vehicletest::Road(5, 60, 0, "B");
    auto* wa = a->AddComponent<GroundWatch>();
    auto* wb = b->AddComponent<GroundWatch>();
    GameObject* car = vehicletest::BuildCar({0, 0.9f, 0});
    // A single wheel carries the reporter, so one touchdown counts once and not once for each
    // wheel.
    auto* reporter = car->GetComponent<CarControllerV2>()->RearLeftWheelCollider->gameObject()->AddComponent<WheelColiiderEnter>();
    Seconds(1);
    EXPECT_EQ(wa->enters, 1);
    EXPECT_EQ(wa->exits, 0);
    EXPECT_EQ(reporter->target.get(), a);
    // Lift it: leaving the ground tells the road; landing on it again says so again.
    car->GetComponent<Rigidbody>()->SetPosition({0, 3, 0});
    // Two frames are enough to lose contact and too few to fall back, so the exit is seen on its
    // own before the second landing.
    Frames(2);
    EXPECT_EQ(wa->exits, 1);
    Seconds(1.5);
    EXPECT_EQ(wa->enters, 2);
    // Drive onto the next slab.
    car->GetComponent<Rigidbody>()->SetPosition({0, 0.9f, 20});
    Seconds(1.5);
    // These are lower bounds because being set down elsewhere may make the wheel bounce; what
    // matters is that A was left again and B is the final target.
    EXPECT_GE(wa->exits, 2);
    EXPECT_GE(wb->enters, 1);
    EXPECT_EQ(reporter->target.get(), b);
}

TEST_F(PartsTest, AxleLooksAtItsTargetAndTurnsItAlong) {
    GameObject* root = GameObject::Create("Car");
    GameObject* axle = GameObject::Create("Strut");
    axle->transform()->SetParent(root->transform(), false);
    GameObject* target = GameObject::Create("StrutTarget");
    target->transform()->SetParent(root->transform(), false);
    target->transform()->SetLocalPosition({0, -1, 1});
    auto* af = axle->AddComponent<AxisForward>();
    // Reset must pick the target by itself: nothing has assigned targetTransform, and the next
    // line expects the sibling "StrutTarget" for the axle "Strut".
    af->Reset();
    ASSERT_EQ(af->targetTransform.get(), target->transform());
    af->targetRotaitonOption = AxisForward::TargetRotaitonOption::InverseRotation;
    Frames(1);
    Vector3 f = axle->transform()->forward();
    // The root sits unturned at the origin, so the target's local offset (0, -1, 1) is also the
    // world direction from the axle.
    EXPECT_NEAR(Vector3::Angle(f, Vector3(0, -1, 1)), 0, 0.5f);
    // With InverseRotation the target is turned to face back along the axle, hence the comparison
    // with -f.
    EXPECT_NEAR(Vector3::Angle(target->transform()->forward(), -f), 0, 0.5f);
}

TEST_F(PartsTest, BikeCrankComesToRestAtTheBrakeAngle) {
    GameObject* bike = vehicletest::BuildCar({0, 0.9f, 0}, true, "Bike");
    auto* ctl = bike->GetComponent<CarControllerV2>();
    ctl->AIController = true;  // inputs stay as written
    bike->AddComponent<Blackboard>()->AddVariable<float>("airTime", 0);
    GameObject* crank = GameObject::Create("Crank");
    crank->transform()->SetParent(bike->transform(), false);
    auto* screw = crank->AddComponent<ScrewGhostEffect>();
    // The range is symmetric, so a share of 0.5 is standing still: -720 + 0.5 * 1440 = 0. Above
    // 0.5 the crank turns forward.
    screw->rotationSpeedLimit = {-720, 720};
    auto* pedal = crank->AddComponent<BikePedal>();
    pedal->brakeRoationValue = 90;
    pedal->movePercentSpeed = 2;
    Frames(1);
    ASSERT_TRUE(pedal->targetCar);
    EXPECT_NEAR(screw->speedPercent, 0.5f, 0.05f) << "starts in the brake pose";
    ctl->gasInput = 1;
    Seconds(2);
    EXPECT_GT(screw->speedPercent, 0.5f) << "pedals with the wheels";
    ctl->gasInput = 0;
    Seconds(3);
    float a = screw->angle();
    // The crank has two pedals half a turn apart, so 90 and 270 are the same pose and the nearer
    // one counts. DeltaAngle takes the short way round, so an angle of 450 is also 0 away from 90.
    float off = std::min(std::fabs(Mathf::DeltaAngle(a, 90)), std::fabs(Mathf::DeltaAngle(a, 270)));
    // The pedal's own tolerance decides when it may stop; the extra 5 degrees allow for the last
    // step of the spin.
    EXPECT_LT(off, pedal->sameRotationMaxOffet + 5);
}
