/*
 * Checks the animation system from JSON text to bone angles. Small clips and state graphs are
 * written as JSON values, read by the clip and controller readers, and given to an Animator on a
 * five-object leg skeleton. The tests then set parameters, step time and read the thigh and shin
 * pitch, which tell the clips apart because each pose holds a known angle. Others cover the
 * messages for refused graphs, loading from a folder, the two-bone solver, the foot and look-at
 * goals set during the animator's pass, and the older Animation component. The asset folder is
 * shared state, so tests that set it clear it again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// Counts the clip events it hears.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    std::string last;
    // Called through the name written in a clip's event, with the event's string as the argument.
    void OnStep(const std::string& foot) {
        ++steps;
        last = foot;
    }
    // Registers the method under the text that the clip events use; without it "OnStep" would have
    // nothing to match.
    static void Reflect(TypeInfo<StepCounter>& t) { t.method("OnStep", &StepCounter::OnStep); }
};

// A clip holding the thigh at one pitch; "Walk" also carries a step event half way.
json HoldClip(float pitch, float length = 1, bool loop = true) {
    // Each key is time followed by three angles, so HoldClip(40) gives {0, 40, 0, 0} and {1, 40,
    // 0, 0}. Both keys hold the same pitch, so the pose does not depend on when the clip is
    // sampled.
    return {{"length", length}, {"loop", loop}, {"bones", {{"Thigh", {{"rotation", {{0, pitch, 0, 0}, {length, pitch, 0, 0}}}}}}}};
}

// The thigh pitches differ on purpose: 0 for Idle, 40 for Walk, 60 for Wave and 90 for Jump, so a
// measured angle names the state behind it. Wave is the one clip that also turns the shin. Ghost
// moves a bone called Tail, which the test skeleton does not have.
std::map<std::string, json> Clips() {
    json walk = HoldClip(40);
    walk["events"] = {{{"time", 0.5}, {"function", "OnStep"}, {"string", "left"}}};
    json once = HoldClip(0, 1, false);
    once["events"] = {{{"time", 0.2}, {"function", "OnStep"}, {"string", "once"}}};
    json wave = HoldClip(60);
    wave["bones"]["Shin"] = {{"rotation", {{0, 30, 0, 0}, {1, 30, 0, 0}}}};
    return {{"Idle", HoldClip(0)}, {"Wave", wave}, {"Walk", walk}, {"Jump", HoldClip(90, 1, false)}, {"Once", once}, {"Ghost",
            {{"length", 1}, {"bones", {{"Tail", {{"position", {{0, 0, 0, 0}}}}}}}}}};
}

// Stands in for the asset folder by looking clips up in the table above. An unknown path returns
// null and leaves the error text untouched, so the graph reader has to word the "no clip" message
// itself.
AnimatorController::ClipLoader Loader() {
    return [](const std::string& path, std::string* error) -> std::shared_ptr<const AnimationClip> {
        auto clips = Clips();
        auto it = clips.find(path);
        if (it == clips.end()) return nullptr;
        return AnimationClip::FromJson(it->second, path, error);
    };
}

// The order of the lists matters, because the refusal tests edit them by index: state 1 is Walk,
// transitions 0 and 1 go between Idle and Walk, 2 is the jump from any state, and 3 leaves Jump by
// exit time with no condition.
json Graph() {
    return {{"parameters", {{{"name", "Speed"}, {"type", "Float"}}, {{"name", "Hop"}, {"type", "Trigger"}}}},
            {"defaultState", "Idle"},
            {"states", {{{"name", "Idle"}, {"clip", "Idle"}}, {{"name", "Walk"}, {"clip", "Walk"}},
                        {{"name", "Jump"}, {"clip", "Jump"}, {"speed", 2}}}},
            {"transitions",
             {{{"from", "Idle"}, {"to", "Walk"}, {"duration", 0.2},
               {"conditions", {{{"parameter", "Speed"}, {"mode", "Greater"}, {"threshold", 0.5}}}}},
              {{"from", "Walk"}, {"to", "Idle"}, {"duration", 0.2},
               {"conditions", {{{"parameter", "Speed"}, {"mode", "Less"}, {"threshold", 0.5}}}}},
              {{"from", "Any"}, {"to", "Jump"}, {"duration", 0}, {"conditions", {{{"parameter", "Hop"}}}}},
              {{"from", "Jump"}, {"to", "Idle"}, {"exitTime", 0.9}, {"duration", 0.1}}}}};
}

// The base graph plus a layer that waves thigh (60) and shin (30) once Speed passes 2.
json LayeredGraph(float weight = 1, json mask = json::array()) {
    json g = Graph();
    // Here json::array spells out that a list of one object is an array, instead of leaving it to
    // the library's reading of nested braces.
    json toWave = {{"from", "Rest"}, {"to", "Wave"}, {"duration", 0},
                   {"conditions", json::array({{{"parameter", "Speed"}, {"mode", "Greater"}, {"threshold", 2}}})}};
    // Rest has no clip, so the base pose shows through while the layer is there. An empty mask
    // puts no limit on the bones the layer may move.
    json layer = {{"name", "Upper"}, {"weight", weight}, {"mask", mask}, {"defaultState", "Rest"},
                  {"states", json::array({{{"name", "Rest"}}, {{"name", "Wave"}, {"clip", "Wave"}}})},
                  {"transitions", json::array({toWave})}};
    g["layers"] = json::array({layer});
    return g;
}

// The pointers describe the guy built last: another MakeGuy replaces them, and destroying the guy
// leaves them invalid until then.
class AnimationGraphTest : public enginetest::EngineTest {
protected:
    // Guy / Hips / Thigh / Shin / Foot: a leg of two 1 m bones hanging down.
    Animator* MakeGuy(bool withGraph = true, const json& graph = Graph()) {
        guy = GameObject::Create("Guy");
        // Stays inactive until the bones, components and foot names are in place, so that nothing
        // wakes on a half-built skeleton.
        guy->SetActive(false);
        auto bone = [](const char* name, Transform* parent, Vector3 at) {
            GameObject* g = GameObject::Create(name);
            g->transform()->SetParent(parent, false);
            g->transform()->SetLocalPosition(at);
            return g->transform();
        };
        Transform* hips = bone("Hips", guy->transform(), {0, 2, 0});
        thigh = bone("Thigh", hips, {0, 0, 0});
        shin = bone("Shin", thigh, {0, -1, 0});
        foot = bone("Foot", shin, {0, -1, 0});
        auto* a = guy->AddComponent<Animator>();
        counter = guy->AddComponent<StepCounter>();
        // Names the chain from root to end for the left foot goal; the names must match the bones
        // made above.
        a->leftFoot = {"Thigh", "Shin", "Foot"};
        guy->SetActive(true);
        if (withGraph) {
            std::string error;
            auto g = AnimatorController::FromJson(graph, "Guy.controller.json", Loader(), &error);
            // EXPECT is used because the ASSERT macros return without a value and do not compile
            // in a function that returns a pointer.
            EXPECT_TRUE(g) << error;
            EXPECT_TRUE(a->SetController(g));
        }
        return a;
    }
    // DeltaAngle turns the Euler angle into a signed one, so 350 reads as -10 and a pose near zero
    // does not jump to nearly 360.
    float ThighPitch() const { return Mathf::DeltaAngle(0, thigh->localEulerAngles().x); }
    float ShinPitch() const { return Mathf::DeltaAngle(0, shin->localEulerAngles().x); }

    GameObject* guy = nullptr;
    Transform *thigh = nullptr, *shin = nullptr, *foot = nullptr;
    StepCounter* counter = nullptr;
};

TEST_F(AnimationGraphTest, ParametersMoveBetweenStatesWithCrossFadesOverTime) {
    Animator* a = MakeGuy();
    Frames(2);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetFloat("Speed", 0.3f);
    Frames(2);
    EXPECT_FALSE(a->IsInTransition());  // below the threshold
    a->SetFloat("Speed", 1);
    Frames(1);
    ASSERT_EQ(a->nextState(), "Walk");
    // The thigh swings from 0 to 40 degrees as the fade goes: weight 0.5 at 0.1 s of 0.2.
    Seconds(0.1);
    EXPECT_NEAR(a->transitionWeight(), 0.5f, 0.02f);
    EXPECT_NEAR(ThighPitch(), 20, 3);
    // With the 0.1 s before it this makes 0.25 s, past the end of the 0.2 s fade.
    Seconds(0.15);
    EXPECT_TRUE(a->IsInState("Walk"));
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_NEAR(ThighPitch(), 40, 0.5f);
    // A trigger from any state acts once and is used up; an unknown parameter only warns.
    a->SetTrigger("Hop");
    // One frame is enough because the transition into Jump has a duration of 0, so Jump is already
    // the current state and not the next one.
    Frames(1);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->GetBool("Hop"));
    Log::Capture log;
    a->SetFloat("Sped", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no float parameter 'Sped'"));
}

TEST_F(AnimationGraphTest, LayersOverrideTheBaseByWeightOnlyOnTheirMask) {
    struct Case {
        float graphWeight, setWeight;
        json mask;
        float thigh, shin;
    } cases[] = {
        {1, 1, json::array(), 60, 30},
        {1, 0.5f, json::array(), 30, 15},
        {0.5f, -1, json::array(), 30, 15},  // the graph's weight stands until set
        {1, 1, {"Shin"}, 0, 30},
        {1, 0, json::array(), 0, 0},
        {1, 3, {"Thigh"}, 60, 0},  // clamped to 1
    };
    for (const auto& c : cases) {
        Animator* a = MakeGuy(true, LayeredGraph(c.graphWeight, c.mask));
        ASSERT_EQ(a->layerCount(), 2);
        // Enters Wave directly, so Speed can stay at 0 and the base layer remains in Idle.
        a->Play("Wave", 1);
        // A negative weight in the table means that SetLayerWeight is not called.
        if (c.setWeight >= 0) a->SetLayerWeight(1, c.setWeight);
        Frames(2);
        EXPECT_TRUE(a->IsInState("Idle", 0));
        EXPECT_NEAR(ThighPitch(), c.thigh, 0.5f) << c.graphWeight << " " << c.setWeight << " " << c.mask;
        EXPECT_NEAR(ShinPitch(), c.shin, 0.5f) << c.graphWeight << " " << c.setWeight << " " << c.mask;
        // Removes this guy before the next row builds another, so just one is animated at a time.
        DestroyImmediate(guy);
    }
}

TEST_F(AnimationGraphTest, EachLayerFollowsItsOwnStatesAndTransitions) {
    Animator* a = MakeGuy(true, LayeredGraph());
    EXPECT_EQ(a->GetLayerIndex("Base Layer"), 0);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(a->GetLayerIndex("Legs"), -1);
    Frames(1);
    EXPECT_TRUE(a->IsInState("Rest", 1));
    EXPECT_FALSE(a->IsInState("Rest", 0));
    // Speed 1 moves only the base; Speed 3 also the layer.
    a->SetFloat("Speed", 1);
    Frames(1);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_FALSE(a->IsInTransition(1));
    a->SetFloat("Speed", 3);
    Frames(2);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).name, "Wave");
    // A layer's states are its own: the base's names are unknown there and change nothing.
    Log::Capture log;
    a->Play("Jump", 1);
    // Wave belongs to the upper layer, so asking the base for it must not start a fade.
    a->CrossFade("Wave", 0.2f, 0);
    // The graph has two layers, and an index beyond them gets the same warning as an unknown
    // state.
    a->Play("Idle", 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'Jump' on layer 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state 'Idle' on layer 5"));
    EXPECT_TRUE(a->IsInState("Wave", 1));
    EXPECT_NE(a->nextState(), "Wave");
    // Read half way through the 0.2 s fade from Wave to the empty Rest, the shin is at half of 30,
    // which is 15. Speed is still 3, so the condition for going back to Wave holds throughout.
    a->CrossFade("Rest", 0.2f, 1);
    Seconds(0.1);
    EXPECT_NEAR(a->transitionWeight(1), 0.5f, 0.05f);
    EXPECT_NEAR(ShinPitch(), 15, 3);
}

TEST_F(AnimationGraphTest, ExitTimeEndsAStateAtItsNormalizedTime) {
    Animator* a = MakeGuy();
    a->Play("Jump");  // 1 s clip at speed 2: exit at 0.9 is 0.45 s
    Seconds(0.4);
    EXPECT_EQ(a->currentState(), "Jump");
    // 0.4 s at state speed 2 over a 1 s clip gives a normalized time of 0.8.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.8f, 0.04f);
    // The total is now 0.5 s, past the exit at 0.45 s but before the 0.1 s fade ends at 0.55 s, so
    // the transition can still be seen.
    Seconds(0.1);
    EXPECT_TRUE(a->IsInTransition());
    EXPECT_EQ(a->nextState(), "Idle");
    // Animator speed scales everything: at speed 0.5 the same exit takes 0.9 s.
    a->speed = 0.5f;
    // Playing Jump again starts it from the beginning and drops the fade to Idle that was under
    // way. The two speeds multiply to 0.5 * 2 = 1, so normalized time now equals seconds.
    a->Play("Jump");
    Seconds(0.85);
    EXPECT_EQ(a->currentState(), "Jump");
    EXPECT_FALSE(a->IsInTransition());
    Seconds(0.1);
    EXPECT_TRUE(a->IsInTransition());
}

TEST_F(AnimationGraphTest, ClipEventsAreCalledOncePerPassAcrossLoops) {
    Animator* a = MakeGuy();
    // Without this the Walk to Idle transition would fire, as Speed 0 is below its 0.5 threshold.
    a->SetFloat("Speed", 1);  // stays walking
    a->Play("Walk");
    // The event sits at 0.5 s of a 1 s loop, so it is due at 0.5, 1.5, 2.5 and so on; 0.45 s is
    // just short of the first.
    Seconds(0.45);
    EXPECT_EQ(counter->steps, 0);
    Seconds(0.1);
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(counter->last, "left");
    Seconds(1.0);  // 1.55 s: the second pass
    EXPECT_EQ(counter->steps, 2);
    // One long frame over two loops calls it for each pass.
    Frames(1, 2.0 / 3);  // the longest step the clock takes
    // The clock is at about 1.55 + 0.67 = 2.22 s here, and that frame crossed no event. Stepping 2
    // s to 4.22 s crosses 2.5 and 3.5, which brings the count from 2 to 4.
    a->Step(2.0f);
    EXPECT_EQ(counter->steps, 4);

    // A clip that plays once calls its event once, though its state stays on long after.
    Animator* b = MakeGuy(true, {{"defaultState", "Once"}, {"states", {{{"name", "Once"}, {"clip", "Once"}}}}});
    // MakeGuy has replaced the counter, so these counts belong to the new guy and start from 0.
    // The event at 0.2 s has passed by now.
    Seconds(0.3);
    EXPECT_EQ(counter->steps, 1);
    EXPECT_EQ(counter->last, "once");
    Seconds(3);
    b->Step(2.0f);
    EXPECT_EQ(counter->steps, 1);
}

// Each row damages one spot of a valid layered graph and names the message expected for it. The
// message starts with the file name, followed by the path of the bad value inside the JSON, so a
// person editing the file can find the place.
TEST_F(AnimationGraphTest, GraphsNamingMissingStatesParametersOrClipsAreRefused) {
    struct Case {
        const char* what;
        std::function<void(json&)> breakIt;
        const char* error;
    } cases[] = {
        {"transition to a missing state", [](json& g) { g["transitions"][0]["to"] = "Run"; },
         "/transitions/0/to: no state 'Run'"},
        {"missing default", [](json& g) { g["defaultState"] = "Sit"; }, "/defaultState: no state 'Sit'"},
        {"missing parameter", [](json& g) { g["transitions"][1]["conditions"][0]["parameter"] = "Pace"; },
         "/transitions/1/conditions/0/parameter: no parameter 'Pace'"},
        {"missing clip", [](json& g) { g["states"][1]["clip"] = "Run"; }, "/states/1/clip: no clip 'Run'"},
        {"transition that never fires", [](json& g) { g["transitions"][3].erase("exitTime"); },
         "/transitions/3: needs conditions or an exit time"},
        {"layer transition to a missing state", [](json& g) { g["layers"][0]["transitions"][0]["to"] = "Idle"; },
         "/layers/0/transitions/0/to: no state 'Idle'"},
        {"layer default missing", [](json& g) { g["layers"][0]["defaultState"] = "Walk"; },
         "/layers/0/defaultState: no state 'Walk'"},
        {"layer weight out of range", [](json& g) { g["layers"][0]["weight"] = 2; }, "/layers/0/weight"},
        {"layer without states", [](json& g) { g["layers"][0].erase("states"); }, "/layers/0/states"},
        // Fields of the wrong kind are refused, not thrown out of the reader.
        {"name not a text", [](json& g) { g["name"] = 2221111; }, "/name: expected a text"},
        {"parameter type not a text", [](json& g) { g["parameters"][0]["type"] = 3; }, "/parameters/0/type"},
        {"condition mode not a text", [](json& g) { g["transitions"][0]["conditions"][0]["mode"] = true; },
         "/transitions/0/conditions/0/mode"},
    };
    for (const auto& c : cases) {
        // A fresh graph for each row keeps one row's damage out of the next.
        json g = LayeredGraph();
        c.breakIt(g);
        std::string error;
        EXPECT_FALSE(AnimatorController::FromJson(g, "Guy.controller.json", Loader(), &error)) << c.what;
        // A search and not an exact match, so rows may give just the path and leave the rest of
        // the message open.
        EXPECT_NE(error.find(std::string("Guy.controller.json: ") + c.error), std::string::npos) << c.what << ": " << error;
    }
    std::string clipError;
    EXPECT_FALSE(AnimationClip::FromJson(json{{"name", 2221111}, {"length", 1}}, "Idle.anim.json", &clipError));
    EXPECT_EQ(clipError, "Idle.anim.json: /name: expected a text");
    // A clip naming a bone the skeleton lacks: the animator refuses the graph and says which.
    Animator* a = MakeGuy(false);
    // The reader knows nothing of skeletons, so a graph using the Ghost clip loads without error.
    // The missing bone comes to light in SetController, where the graph meets the bones.
    json g = Graph();
    g["states"][1]["clip"] = "Ghost";
    std::string error;
    auto graph = AnimatorController::FromJson(g, "Guy.controller.json", Loader(), &error);
    ASSERT_TRUE(graph) << error;
    Log::Capture log;
    EXPECT_FALSE(a->SetController(graph));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "names a missing bone 'Tail'"));
    // A refused graph must not be left half attached.
    EXPECT_EQ(a->graph(), nullptr);
    // So does a layer mask naming one.
    graph = AnimatorController::FromJson(LayeredGraph(1, {"Shin", "Tail"}), "Guy.controller.json", Loader(), &error);
    ASSERT_TRUE(graph) << error;
    EXPECT_FALSE(a->SetController(graph));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/layers/0/mask/1: no bone 'Tail'"));
    // The base layer is counted even with no graph set, so the refused upper layer would show up
    // here as 2.
    EXPECT_EQ(a->layerCount(), 1);
}

// Loads a good and a truncated graph file side by side, to show that the broken one is logged and
// does not stop the other animator.
TEST_F(AnimationGraphTest, GraphFilesLoadFromTheAnimFolderAndBrokenOnesAreLogged) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("anim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Guy");
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // before anything reads it.
    for (auto& [name, clip] : Clips()) std::ofstream(dir / ("Guy/" + name + ".clip.json")) << clip.dump();
    json g = Graph();
    // Clip paths are relative to the animation folder and not to the graph file, so they need the
    // subfolder in front.
    for (auto& s : g["states"]) s["clip"] = "Guy/" + s["clip"].get<std::string>();
    std::ofstream(dir / "Guy/Guy.controller.json") << g.dump();
    std::ofstream(dir / "Guy/Broken.controller.json") << "{\"states\": [";
    AnimAssets::SetFolder(dir);
    Animator* a = MakeGuy(false);
    // The name leaves out the ".controller.json" ending under which the file was written.
    a->controller = "Guy/Guy";
    GameObject* other = GameObject::Create("Other");
    auto* b = other->AddComponent<Animator>();
    b->controller = "Guy/Broken";
    Log::Capture log;
    Frames(1);
    EXPECT_NE(a->graph(), nullptr);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(b->graph(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Animator graph 'Guy/Broken' refused"));
    EXPECT_EQ(AnimAssets::LoadController("../Guy/Guy"), nullptr);  // outside the folder
    // The folder setting is shared between tests, so it is cleared before the directory it points
    // to is deleted.
    AnimAssets::SetFolder({});
    std::filesystem::remove_all(dir);
}

// The solver takes root, joint and end, and moves the joint and end in place. The bones are 1 m
// each, so goals up to 2 m away can be reached: (0, -1.2, 0.8) is 1.44 m away, while (0, -5, 3) is
// 5.83 m away and can just be pointed at.
TEST_F(AnimationGraphTest, TwoBoneSolverReachesBendsTowardTheHintAndStretchesTowardFarGoals) {
    struct Case {
        Vector3 target, hint;
        bool reachable;
    } cases[] = {
        {{0, -1.2f, 0.8f}, {0, -1, 3}, true},   // knee forward
        {{0, -1.2f, 0.8f}, {0, -1, -3}, true},  // knee backward, same goal
        {{0.5f, -0.3f, 0.2f}, {2, 0, 0}, true},
        {{0, -5, 3}, {0, 0, 1}, false},
    };
    for (const auto& c : cases) {
        // The joint starts slightly off the straight line. Its 0.01 offset makes the bone 1.00005
        // m long, still within the 1e-4 tolerance on the lengths below.
        Vector3 a(0, 0, 0), b(0, -1, 0.01f), e(0, -2, 0);
        TwoBoneIK::Solve(a, b, e, c.target, &c.hint);
        EXPECT_NEAR((b - a).magnitude(), 1, 1e-4f);
        EXPECT_NEAR((e - b).magnitude(), 1, 1e-4f);
        if (c.reachable) {
            EXPECT_LT((e - c.target).magnitude(), 1e-3f);
            // The joint sits on the hint's side of the root-goal line.
            Vector3 dir = c.target.normalized();
            // The root is at the origin, so subtracting the part along dir leaves how far the
            // joint sticks out from the line. The hint gets the same treatment, and a positive dot
            // product means both lean the same way.
            Vector3 off = (b - dir * Vector3::Dot(b, dir));
            Vector3 side = c.hint - dir * Vector3::Dot(c.hint, dir);
            EXPECT_GT(Vector3::Dot(off, side), 0);
        } else {
            // Out of reach, the limb must be straight: the joint 1 m and the end 2 m along the
            // direction of the goal.
            Vector3 dir = c.target.normalized();
            EXPECT_LT((e - dir * 2).magnitude(), 1e-4f);
            EXPECT_LT((b - dir).magnitude(), 1e-4f);
        }
    }
}

// IK goal sets in the animator's pass, on a bone hierarchy with a rotated parent.
class FootPlanter : public Behaviour {
public:
    // Goal, hint and facing are in world space; the test compares them with the foot's world
    // position and rotation.
    Vector3 goal, hint;
    Quaternion facing = Quaternion::Euler(20, 40, 0);
    float weight = 1, hintWeight = 1;
    // Sets position, rotation and knee hint again on each call, so changing a field takes effect
    // at the next pass.
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        a->SetIKPosition(AvatarIKGoal::LeftFoot, goal);
        a->SetIKPositionWeight(AvatarIKGoal::LeftFoot, weight);
        a->SetIKRotation(AvatarIKGoal::LeftFoot, facing);
        a->SetIKRotationWeight(AvatarIKGoal::LeftFoot, weight);
        a->SetIKHintPosition(AvatarIKHint::LeftKnee, hint);
        a->SetIKHintPositionWeight(AvatarIKHint::LeftKnee, hintWeight);
    }
};

TEST_F(AnimationGraphTest, TheIkPassPutsTheFootOnItsGoalAfterThePose) {
    Animator* a = MakeGuy();
    // Moving and tilting the whole body makes local and world space differ, so a goal applied in
    // the wrong space would miss.
    guy->transform()->SetPosition({3, 1, -2});
    guy->transform()->SetEulerAngles({0, 30, 10});
    auto* planter = guy->AddComponent<FootPlanter>();
    // The Walk clip turns the thigh but does not move it, so the hip position read here still
    // holds after the frames below.
    Vector3 hip = thigh->position();
    // The offset is about 1.69 m long, within the 2 m reach of the leg, so the foot can land
    // exactly on the goal.
    planter->goal = hip + Vector3(0.3f, -1.4f, 0.9f);
    planter->hint = hip + Vector3(0, -1, 3);
    a->SetFloat("Speed", 1);
    a->Play("Walk");
    Frames(3);
    EXPECT_LT((foot->position() - planter->goal).magnitude(), 1e-3f);
    EXPECT_TRUE(Quaternion::Approximately(foot->rotation(), planter->facing, 0.1f));
    Vector3 dir = (planter->goal - hip).normalized();
    Vector3 knee = shin->position() - hip;
    // Takes away the part of the knee's offset that runs along the hip-goal line; what remains has
    // to point toward +Z, where the hint is.
    EXPECT_GT(Vector3::Dot(knee - dir * Vector3::Dot(knee, dir), Vector3(0, 0, 1)), 0.1f);
    // Half weight lands half way between the clip's foot and the goal; no weight leaves the clip.
    planter->weight = 0;
    Frames(1);
    Vector3 clipFoot = foot->position();
    planter->weight = 0.5f;
    Frames(1);
    EXPECT_LT((foot->position() - Vector3::Lerp(clipFoot, planter->goal, 0.5f)).magnitude(), 1e-3f);
}

// Look-at set in the animator's pass.
class HeadTurner : public Behaviour {
public:
    Vector3 target;
    float weight = 1, body = 0;
    void OnAnimatorIK(int) override {
        auto* a = GetComponent<Animator>();
        // The body weight is the part these cases vary next to the overall weight; the last two
        // weights stay at 1.
        a->SetLookAtWeight(weight, body, 1, 1);
        a->SetLookAtPosition(target);
    }
};

// The target lies at a right angle to the head's forward, so the angle left is 90 degrees at
// weight 0, 45 at weight 0.5 and 0 at full weight. The last row also brings the chest in, and the
// head must still end up on the target.
TEST_F(AnimationGraphTest, LookAtTurnsTheHeadTowardTheTargetByWeight) {
    struct Case {
        float weight, body;
        float headLeft;  // degrees left between the head's forward and the target
    } cases[] = {{1, 0, 0}, {0.5f, 0, 45}, {0, 0, 90}, {1, 1, 0}};
    for (const auto& c : cases) {
        Animator* a = MakeGuy();
        // Chest and head hang from the hips, and no clip here moves them, so whatever turn they
        // show comes from the look-at.
        GameObject* chest = GameObject::Create("Chest");
        chest->transform()->SetParent(thigh->parent(), false);
        GameObject* head = GameObject::Create("Head");
        head->transform()->SetParent(chest->transform(), false);
        head->transform()->SetLocalPosition({0, 1, 0});
        a->head = "Head";
        a->chest = "Chest";
        auto* turner = guy->AddComponent<HeadTurner>();
        turner->weight = c.weight;
        turner->body = c.body;
        // Placed level with the head and 5 m to the side, which makes it a pure sideways turn.
        turner->target = head->transform()->position() + Vector3(5, 0, 0);
        Frames(2);
        // Measured from where the head is after the pass, as turning the chest can carry the head
        // along.
        Vector3 to = turner->target - head->transform()->position();
        EXPECT_NEAR(Vector3::Angle(head->transform()->forward(), to), c.headLeft, 1) << c.weight << " " << c.body;
        // The chest shares the turn only with a body weight.
        float chestTurn = Vector3::Angle(chest->transform()->forward(), Vector3(0, 0, 1));
        if (c.body > 0) {
            EXPECT_GT(chestTurn, 10);
        }
        else EXPECT_LT(chestTurn, 0.01f);
        DestroyImmediate(guy);
    }
}

// Covers the simpler Animation component, which takes a list of clip paths and needs no graph or
// parameters.
TEST_F(AnimationGraphTest, LegacyClipsPlayOnSimpleObjects) {
    auto dir = std::filesystem::temp_directory_path() / ("anim-legacy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Props");
    // The keys go from height 0 at 0 s to height 2 at 1 s, and linear interpolation makes the
    // value at half time exactly 1.
    std::ofstream(dir / "Props/Bob.clip.json")
        << json{{"length", 1}, {"bones", {{"", {{"interpolation", "linear"}, {"position", {{0, 0, 0, 0}, {1, 0, 2, 0}}}}}}}}.dump();
    AnimAssets::SetFolder(dir);
    GameObject* sign = GameObject::Create("Sign");
    auto* anim = sign->AddComponent<Animation>();
    anim->clips = {"Props/Bob"};
    // Nothing calls Play here: the component starts its listed clip by itself in the first frame.
    Frames(1);
    EXPECT_TRUE(anim->IsPlaying("Props/Bob"));
    Seconds(0.5);
    EXPECT_NEAR(sign->transform()->localPosition().y, 1, 0.05f);
    // About 1.1 s have now passed, more than the clip's 1 s. It does not loop, so it stops and the
    // sign keeps the last key's height of 2.
    Seconds(0.6);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(sign->transform()->localPosition().y, 2, 1e-3f);
    Log::Capture log;
    // An unknown clip is reported through the return value as well as the log.
    EXPECT_FALSE(anim->Play("Props/Spin"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip 'Props/Spin'"));
    AnimAssets::SetFolder({});
    std::filesystem::remove_all(dir);
}

}  // namespace

// These lines can name the classes from outside the unnamed namespace because its members are
// visible in the rest of the same source file.
ENGINE_COMPONENT(StepCounter)
ENGINE_COMPONENT(FootPlanter)
