// The rider on the buses: a jointed figure on the roof whose hands and feet hold the rail's grips
// and pegs, and who performs every stunt of the stunt records through its animator and IK timeline.
#include "core/records/StuntRecord.h"
#include "driving/stunts/AnimatorIKControl.h"
#include "driving/stunts/StuntMan.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "engine/anim/AnimatorController.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tween.h"
#include "tests/driving/level/LevelFixture.h"

using namespace engine;

namespace {

// Runs the shipped buses with their riders. With the bus fixed in space, a distance between hand
// and grip measures the rider's pose alone and not the motion of the vehicle.
class RiderStuntTest : public leveltest::LevelTest {
protected:
    // A bus from the game's templates, held still in the air.
    GameObject* Bus(int n) {
        Physics::SetGravity(Vector3::zero());
        auto* tpl = Resources::Load<Template>("Bus/car" + std::to_string(n));
        EXPECT_TRUE(tpl);
        GameObject* bus = Instantiate(tpl, Vector3(0, 5, 0), Quaternion::identity());
        // No gravity and a kinematic body: the bus neither falls nor reacts to forces, so heights
        // noted early in a test stay valid later.
        bus->GetComponent<Rigidbody>()->SetIsKinematic(true);
        return bus;
    }
    // The path has to exist below the bus, as the result of Find is used without a check; a
    // renamed bone stops the test here.
    static Vector3 At(GameObject* bus, const std::string& path) { return bus->transform()->Find(path)->position(); }
    static float Gap(GameObject* bus, const std::string& a, const std::string& b) {
        return (At(bus, a) - At(bus, b)).magnitude();
    }
    // Looks a stunt up by its name and gives null when no record has it.
    static std::shared_ptr<StuntRecord> Record(const std::string& name) {
        for (auto& r : RecordDataExtensions::GetDataList<StuntRecord>())
            if (r->stuntName() == name) return r;
        return nullptr;
    }
};

// Bone paths start from the bus, not from the rider. This prefix has to stand above the strings
// that follow, since they are built from it in order of definition when the program starts.
const char* kRider = "RiderMount/Rider/";
std::string Bone(const std::string& path) { return std::string(kRider) + path; }
const std::string kLeftHand = Bone("Hips/Spine/Chest/LeftUpperArm/LeftForearm/LeftHand");
const std::string kRightHand = Bone("Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand");
const std::string kLeftFoot = Bone("Hips/LeftThigh/LeftShin/LeftFoot");
const std::string kRightFoot = Bone("Hips/RightThigh/RightShin/RightFoot");

TEST_F(RiderStuntTest, EveryBusCarriesARiderHoldingTheGripsAndPegsWithEveryStunt) {
    auto records = RecordDataExtensions::GetDataList<StuntRecord>();
    ASSERT_FALSE(records.empty());
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("car" + std::to_string(n));
        // A fresh capture for each bus keeps one bus's errors from being reported under the next
        // one's name.
        Log::Capture log;
        GameObject* bus = Bus(n);
        // The animator and the IK pass need a few frames before the hands and feet have reached
        // the rail.
        Frames(3);
        for (const auto& e : log.Entries()) {
            EXPECT_NE(e.level, LogLevel::Error) << e.message;
        }
        auto* player = bus->GetComponent<StuntSkillConfigure>();
        // Stops this test early if the player, its animator or the graph is absent, since the
        // lines below go through all three.
        ASSERT_TRUE(player && player->targetAnimator && player->targetAnimator->graph());
        EXPECT_EQ(player->targetAnimator->currentState(), "MotorbikeIdle");
        for (auto& r : records) {
            EXPECT_TRUE(player->targetAnimator->HasState(r->stuntName())) << r->stuntName();
            // The timeline's length is the stunt's length the stunt controller waits for.
            EXPECT_FLOAT_EQ(player->OnCurrentAction(r->stuntName(), false), r->tweenTime()) << r->stuntName();
        }
        // The rider is at rest here, so the ends must meet the rail to within a thousandth; tests
        // that measure during or after a stunt allow more.
        EXPECT_LT(Gap(bus, kLeftHand, "RiderMount/GripL"), 1e-3f);
        EXPECT_LT(Gap(bus, kRightHand, "RiderMount/GripR"), 1e-3f);
        EXPECT_LT(Gap(bus, kLeftFoot, "RiderMount/PegL"), 1e-3f);
        EXPECT_LT(Gap(bus, kRightFoot, "RiderMount/PegR"), 1e-3f);
        // Knees bend forward (toward the hints), as a rider crouches over the rail.
        Vector3 knee = At(bus, Bone("Hips/LeftThigh/LeftShin"));
        // The midpoint between hip and foot is where a knee on the straight line would be,
        // roughly. With the hip at z = 0 and the foot at 0.2, the knee has to lie beyond 0.1.
        EXPECT_GT(knee.z, (At(bus, Bone("Hips/LeftThigh")).z + At(bus, kLeftFoot).z) / 2);
        engine::Destroy(bus);
        Frames(1);
    }
}

TEST_F(RiderStuntTest, AStuntPlaysItsClipAndTimelineAndHandsTheRiderBack) {
    GameObject* bus = Bus(1);
    auto* player = bus->GetComponent<StuntSkillConfigure>();
    auto* bb = bus->GetComponent<Blackboard>();
    Frames(2);
    // The mount is the roof level the flip is measured from; it does not move, because the bus is
    // held.
    float feetY = At(bus, "RiderMount").y;
    // A flip: off the roof, hands and feet let go, and back on the grips when it is over.
    EXPECT_FLOAT_EQ(player->OnTargetAction(Record("BackFlip"), true), 1.2f);
    Frames(1);
    EXPECT_TRUE(player->inStuntSkillState);
    // The flag is mirrored on the blackboard, where the vehicle's graph can read it, so both
    // copies are checked at the start and at the end.
    EXPECT_TRUE(bb->GetValue<bool>("inStuntSkillState"));
    // The steering lean is switched off for the length of the stunt, because it moves the pelvis
    // and would pull against the clip.
    EXPECT_FALSE(player->stuntManControl->enabled());
    // About half of the 1.2 s, near the top of the flip: the hips are then well over the roof and
    // the left hand is clear of its grip.
    Seconds(0.6);
    EXPECT_GT(At(bus, Bone("Hips")).y - feetY, 1.5f);
    EXPECT_GT(Gap(bus, kLeftHand, "RiderMount/GripL"), 0.3f);
    // One frame, 0.6 s and 0.75 s add up to about 1.37 s, just past the end of the stunt.
    Seconds(0.75);
    EXPECT_EQ(player->targetAnimator->currentState(), "MotorbikeIdle");
    EXPECT_FALSE(player->inStuntSkillState);
    EXPECT_FALSE(bb->GetValue<bool>("inStuntSkillState"));
    EXPECT_TRUE(player->stuntManControl->enabled());
    // The state is back to idle before the hands are: the weights of the goals climb back over
    // time, so the grip is checked half a second later.
    Seconds(0.5);
    EXPECT_LT(Gap(bus, kLeftHand, "RiderMount/GripL"), 0.01f);
    EXPECT_LT(Gap(bus, kRightFoot, "RiderMount/PegR"), 0.01f);
    // No hands: the hands go up to their stunt targets half way through, the feet stay on the pegs.
    player->OnCurrentAction("NoHands", true);
    Seconds(0.85);
    EXPECT_LT(Gap(bus, kLeftHand, "RiderMount/HandsUpL"), 0.02f);
    EXPECT_LT(Gap(bus, kRightHand, "RiderMount/HandsUpR"), 0.02f);
    EXPECT_LT(Gap(bus, kLeftFoot, "RiderMount/PegL"), 1e-3f);
    // The vehicle graph's stunt task plays stunts by name too.
    Seconds(1.2);
    // The argument has to hold a std::string; a bare literal would be stored as a const char* and
    // no longer match by type.
    std::any name = std::string("Superman");
    EXPECT_TRUE(CallMethod(player, "OnCurrentAction", &name));
    Frames(2);
    // Two frames in, the fade is still running, so the stunt shows up as the next state and not
    // yet as the current one.
    EXPECT_EQ(player->targetAnimator->nextState(), "Superman");
}

TEST_F(RiderStuntTest, EveryGoalATimelineLeavesAloneStaysWithinReachThroughItsClip) {
    // Goals in IK order: left foot, right foot, left hand, right hand; each with its rail target.
    const std::string ends[] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};
    const std::string holds[] = {"RiderMount/PegL", "RiderMount/PegR", "RiderMount/GripL", "RiderMount/GripR"};
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE("car" + std::to_string(n));
        GameObject* bus = Bus(n);
        auto* player = bus->GetComponent<StuntSkillConfigure>();
        Frames(2);
        ASSERT_TRUE(player);
        // The riding pose first (no timeline names anything), then every stunt.
        std::vector<const SkillIkConfigure*> timelines = {nullptr};
        for (auto& t : player->skillIkconfigureList) timelines.push_back(&t);
        for (const SkillIkConfigure* t : timelines) {
            const std::string name = t ? t->ikConfigureStateName : "MotorbikeIdle";
            // Marks the goals this timeline moves on purpose. They may leave the rail, so the
            // distance check skips them; an index outside 0 to 3 marks nothing.
            bool named[4] = {};
            if (t)
                for (auto& child : t->ikConfigureList)
                    if (child.configureIndex >= 0 && child.configureIndex < 4) named[child.configureIndex] = true;
            if (t) player->OnCurrentAction(name, true);
            // Keeps the largest gap of each goal over the whole clip, so one bad frame is enough
            // to fail and a goal is reported once instead of at each frame.
            float worst[4] = {};
            const float length = t ? t->length : 2.0f;
            // Steps through frame by frame and 0.3 s beyond the end, which takes in the fade back
            // to riding as well. A stunt of 1.2 s gives about 90 samples.
            for (float at = 0; at < length + 0.3f; at += 1.0f / 60) {
                Frames(1);
                for (int g = 0; g < 4; ++g)
                    if (!named[g]) worst[g] = std::max(worst[g], Gap(bus, ends[g], holds[g]));
            }
            for (int g = 0; g < 4; ++g)
                EXPECT_LT(worst[g], 0.02f) << name << ": " << holds[g] << " out of reach";
            // Lets the goals return to the rail before the next stunt, whose gaps would otherwise
            // include what is left of this one.
            Seconds(0.5);
        }
        // The crash close-up has the rider's body to look at.
        auto* man = bus->GetComponent<StuntMan>();
        ASSERT_TRUE(man && man->dollPelvis);
        // A body outside the rider's own skeleton would leave the camera looking at something that
        // doesn't move with him.
        EXPECT_TRUE(man->dollPelvis->IsChildOf(bus->transform()->Find("RiderMount/Rider")));
        engine::Destroy(bus);
        Frames(1);
    }
}

// A stunt player on a plain body, with a rider's animator whose states carry no clips.
class StuntPlayerTest : public leveltest::LevelTest {
protected:
    // Builds the smallest set the player needs. The car is inactive while it is put together, so
    // its components wake with their references, lists and blackboard variables already in place;
    // activating it has to come last.
    void SetUp() override {
        LevelTest::SetUp();
        Physics::SetGravity(Vector3::zero());
        car = GameObject::Create("Car");
        car->SetActive(false);
        body = car->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        bb = car->AddComponent<Blackboard>();
        // These two names are used by the player and by the rider's lean, so they must exist
        // before either runs.
        bb->AddVariable<bool>("inStuntSkillState", false);
        bb->AddVariable<float>("Save XAs", 0);
        // The spin turns this child and not the car, so the body keeps its own rotation during a
        // stunt.
        motor = GameObject::Create("Motor");
        motor->transform()->SetParent(car->transform(), false);
        GameObject* rider = GameObject::Create("Rider");
        rider->transform()->SetParent(car->transform(), false);
        anim = rider->AddComponent<Animator>();
        ik = rider->AddComponent<AnimatorIKControl>();
        player = car->AddComponent<StuntSkillConfigure>();
        player->targetAnimator = anim;
        player->targetIkControl = ik;
        player->motorRoot = motor->transform();
        // Timeline and state are matched by name: "Trick" is listed here and in the graph below.
        SkillIkConfigure trick;
        trick.ikConfigureStateName = "Trick";
        trick.length = 3;
        player->skillIkconfigureList.push_back(trick);
        // One full turn about x in 3 s, linear, so half the time is half the turn.
        SkillRotationConfigure spin;
        spin.rotationName = "MotoForwardRotation";
        spin.length = 3;
        spin.targetRotation = Vector3(360, 0, 0);
        spin.easeTyp = Ease::Linear;
        player->rotationSkillConfigureList.push_back(spin);
        auto graph = std::make_shared<AnimatorController>();
        graph->name = "Test";
        // The states have no clip, so lengths come from the timelines alone. "Untimed" has a state
        // but no timeline, and the rotation has an entry but no state.
        for (const char* s : {"MotorbikeIdle", "Trick", "Untimed"}) graph->states.push_back({s, nullptr, 1});
        anim->SetController(graph);
        car->SetActive(true);
    }
    // The speed is a stored preference that the player takes over while it runs, which is why the
    // first test lets a frame pass before it reads anim->speed.
    void Speed(float s) { engine::Prefs::SetFloat("UserData_animatorSpeed", s); }

    GameObject *car = nullptr, *motor = nullptr;
    Rigidbody* body = nullptr;
    Blackboard* bb = nullptr;
    Animator* anim = nullptr;
    AnimatorIKControl* ik = nullptr;
    StuntSkillConfigure* player = nullptr;
};

TEST_F(StuntPlayerTest, AnimatorSpeedScalesTheTimelineAndTheRotationTween) {
    Speed(2);
    Frames(1);
    EXPECT_FLOAT_EQ(anim->speed, 2);
    // The reported length stays at 3 whatever the speed; only the playing is faster.
    EXPECT_FLOAT_EQ(player->OnCurrentAction("Trick", true), 3);
    // At speed 2 the 3 s take 1.5 s, so the stunt is still on after 1.4 s and over after 1.6 s.
    Seconds(1.4);
    EXPECT_TRUE(player->inStuntSkillState);
    Seconds(0.2);
    EXPECT_FALSE(player->inStuntSkillState);
    EXPECT_EQ(anim->currentState(), "MotorbikeIdle");

    EXPECT_FLOAT_EQ(player->OnCurrentAction("MotoForwardRotation", true), 3);
    player->currentStuntData = std::make_shared<StuntRecord>();
    player->currentStuntData->set_stuntName("MotoForwardRotation");
    // The tween obeys the same factor: 3 / 2 = 1.5 s, checked from both sides again.
    Seconds(1.4);
    EXPECT_TRUE(player->InRotationTween());
    Seconds(0.2);
    EXPECT_FALSE(player->InRotationTween());
    // An empty name marks that no rotation is running, so the finished entry must have been
    // cleared.
    EXPECT_TRUE(player->currentRotationConfigure.rotationName.empty());
}

TEST_F(StuntPlayerTest, AForwardSpinEndsLevelWhateverThePitchAtTakeOff) {
    for (float pitch : {0.0f, 20.0f, -15.0f}) {
        SCOPED_TRACE(pitch);
        // The spin before leaves the motor turned by the pitch it made up for, so each case starts
        // from a level one.
        motor->transform()->SetLocalRotation(Quaternion::identity());
        car->transform()->SetEulerAngles({pitch, 0, 0});
        EXPECT_FLOAT_EQ(player->OnCurrentAction("MotoForwardRotation", true), 3);
        // The turn is shortened by the pitch at the start: 20 degrees nose-on gives 340, and -15
        // gives 375. Car and motor together then make 360, which is level.
        EXPECT_NEAR(player->currentRotationConfigure.targetRotation.x, 360 - pitch, 1e-3f);
        Seconds(3.2);
        // DeltaAngle treats 359.9 as 0.1 away from 0, so a result just under a full turn passes.
        EXPECT_NEAR(Mathf::DeltaAngle(0, motor->transform()->eulerAngles().x), 0, 0.5f);
    }
}

TEST_F(StuntPlayerTest, UnknownRotationsAndUntimedStuntsPlayNoTimeline) {
    // The body is set free and given a spin of its own, which an unknown rotation name must leave
    // as it is.
    body->SetIsKinematic(false);
    body->SetAngularVelocity({1, 0, 0});
    EXPECT_EQ(player->OnCurrentAction("MotoBackRotation", true), 0);  // no such entry: nothing happens
    EXPECT_FALSE(Tween::IsTweening("RotationTweening"));
    EXPECT_NEAR(body->angularVelocity().x, 1, 1e-4f);
    // A state without a timeline fades in over the default 0.2 s and reports no length.
    EXPECT_EQ(player->OnCurrentAction("Untimed", true), 0);
    Seconds(0.1);
    // After 0.1 s of the 0.2 s fade the state is still the next one, with a weight of 0.1 / 0.2 =
    // 0.5.
    EXPECT_EQ(anim->nextState(), "Untimed");
    EXPECT_NEAR(anim->transitionWeight(), 0.5f, 0.05f);
    // Without a timeline there is nothing to end the stunt state, so it must not be entered.
    EXPECT_FALSE(player->inStuntSkillState);
}

TEST_F(StuntPlayerTest, ATimelineSwapsGoalsInItsWindowAndWrapsOnce) {
    // Drives a timeline by hand, one call a frame, to see the swap of targets and weights step by
    // step.
    Speed(1);
    GameObject* own = GameObject::Create("Grip");
    GameObject* stunt = GameObject::Create("Wave");
    // A control of its own: the player would raise the weights it finds between stunts.
    ik = GameObject::Create("Hands")->AddComponent<AnimatorIKControl>();
    ik->iKConfigures.push_back({true, AvatarIKGoal::RightHand, own->transform(), 1});
    SkillIkConfigure t;
    t.length = 2;
    SkillIkConfigureChild child;
    child.configureIndex = 0;
    // The replacement asks for weight 0, so inside the window the goal both changes its target and
    // sinks from 1.
    child.targetIkConfigure = {true, AvatarIKGoal::RightHand, stunt->transform(), 0};
    child.ikConfigureTime = {{0.5f, 1.0f}};
    t.ikConfigureList.push_back(child);
    // A reference into the vector: nothing may be added to the goals from here on, or it would
    // dangle.
    IKConfigure& goal = ik->iKConfigures[0];
    int wraps = 0;
    float lowest = 1;
    for (int frame = 1; frame <= 150; ++frame) {  // 2.5 s
        Frames(1);
        float before = goal.weight;
        // The call answers true on the frame in which the time passes the end, so the sum counts
        // the wraps.
        wraps += t.RunIkTimeline(ik, true, player);
        // The weight moves by at most 1 per second, or 1/60 a frame, and must never jump, not even
        // where the target changes.
        EXPECT_LE(std::fabs(goal.weight - before), 1.0f / 60 + 1e-5f);
        lowest = std::min(lowest, goal.weight);
        float time = t.currentTime;
        // Targets are compared during the first pass alone. Frame 120 falls at 2 s, where rounding
        // decides whether the time has wrapped.
        if (frame < 120) {
            bool inside = time >= 0.5f && time <= 1.0f;
            EXPECT_EQ(goal.targetTransform.get(), inside ? stunt->transform() : own->transform()) << time;
        }
    }
    EXPECT_EQ(wraps, 1);
    EXPECT_NEAR(t.currentTime, 0.5f, 0.02f);  // the remainder after 2.5 s
    EXPECT_NEAR(lowest, 0.5f, 0.03f);         // half a second in the window at 1 per second
    // Let go: the goal takes its own target back and the time starts again.
    t.RunIkTimeline(ik, false, player);
    EXPECT_EQ(goal.targetTransform.get(), own->transform());
    EXPECT_EQ(t.currentTime, 0);
}

TEST_F(StuntPlayerTest, HintsWithoutTargetsAreSwitchedOffAndInactiveGoalsLeftAlone) {
    Frames(1);
    GameObject* peg = GameObject::Create("Peg");
    // Goals and hints get the same two cases: one switched off but with a target, one switched on
    // but without.
    ik->iKConfigures = {{false, AvatarIKGoal::LeftFoot, peg->transform(), 1}, {true, AvatarIKGoal::RightFoot, nullptr, 1}};
    ik->iKHintConfigures = {{false, AvatarIKHint::LeftKnee, peg->transform(), 1}, {true, AvatarIKHint::RightKnee, nullptr, 1}};
    // The weights are set to odd values beforehand, so a goal left alone can be told from one that
    // was written.
    anim->SetIKPositionWeight(AvatarIKGoal::LeftFoot, 0.3f);
    anim->SetIKPositionWeight(AvatarIKGoal::RightFoot, 0.4f);
    anim->SetIKHintPositionWeight(AvatarIKHint::LeftKnee, 0.7f);
    anim->SetIKHintPositionWeight(AvatarIKHint::RightKnee, 0.7f);
    // Called directly, so no animation update comes between setting the weights and reading them.
    ik->OnAnimatorIK(0);
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::LeftFoot), 0.3f);
    EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(AvatarIKGoal::RightFoot), 0.4f);
    // Hints differ from goals: an unusable one is set to 0, because a weight left over would keep
    // bending the knee.
    EXPECT_FLOAT_EQ(anim->GetIKHintPositionWeight(AvatarIKHint::LeftKnee), 0);
    EXPECT_FLOAT_EQ(anim->GetIKHintPositionWeight(AvatarIKHint::RightKnee), 0);
}

TEST_F(StuntPlayerTest, TheRiderLeansWithTheSteeringAndIsThrownBackByAJolt) {
    struct Case {
        // A change of 1 in forward speed is too small to move the rider, a change of 4 throws him
        // back, and steering by itself leans him toward the forward pose.
        float jolt, steer;
        int lean;  // sign of the lean after a few frames
    } cases[] = {{1, 0, 0}, {4, 0, -1}, {0, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "jolt " << c.jolt << ", steer " << c.steer);
        GameObject* rig = GameObject::Create("Man");
        // Makes a named marker below the rig at a local offset, for the poses the pelvis moves
        // between.
        auto mk = [&](const char* n, Vector3 at) {
            GameObject* g = GameObject::Create(n);
            g->transform()->SetParent(rig->transform(), false);
            g->transform()->SetLocalPosition(at);
            return g->transform();
        };
        // The body must be dynamic to carry a velocity, and without gravity its speed changes just
        // where the test sets it.
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        body->SetVelocity(Vector3::zero());
        // Written in each case, zero included, so no steering carries over from another case.
        bb->SetValue<float>("Save XAs", c.steer);
        auto* man = rig->AddComponent<StuntMan>();
        man->targetRigidBody = body;
        man->carBlackBoard = bb;
        man->pelvisPosition = mk("Pelvis", {});
        man->normalPosition = mk("Normal", {});
        man->forwardPosition = mk("Forward", {0, 0, 0.2f});
        man->backwardPosition = mk("Backward", {0, 0, -0.2f});
        man->collisionForward = mk("Jolt", {});
        // Two frames at rest give the rider a speed to compare with; the next change is then felt
        // as a jolt.
        Frames(2);
        body->SetVelocity(Vector3(0, 0, c.jolt));
        // A jolt shows on the very next frame, while the lean from steering builds up and needs
        // about a third of a second.
        Frames(c.steer != 0 ? 20 : 1);
        if (c.lean < 0) {
            EXPECT_LT(man->angleInputDir, -0.05f);
        }
        if (c.lean == 0) {
            EXPECT_FLOAT_EQ(man->angleInputDir, 0);
        }
        if (c.lean > 0) {
            EXPECT_GT(man->angleInputDir, 0.9f);
            // The forward pose lies at 0.2, so 0.15 means that the pelvis has gone at least three
            // quarters of the way.
            EXPECT_GT(man->pelvisPosition->localPosition().z, 0.15f);  // toward the forward pose
        }
        // Takes the rig away before the next case, so just one rider reacts to the shared body.
        engine::Destroy(rig);
        Frames(1);
    }
}

}  // namespace
