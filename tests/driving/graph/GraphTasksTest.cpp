/*
 * Runs small state graphs, written as JSON, on fresh objects and checks what their tasks leave
 * behind. A test typically declares the blackboard variables its tasks use, hands them to Run with
 * the graph, and then advances frames. Results are read from the blackboard, the owner's current
 * state, the log or the notes in g_heard. Often a second state acts as the signal: reaching it
 * proves that a task finished or a condition held. Tasks find variables by name, so the names in
 * the graph and in the declarations must match exactly.
 */
#include "driving/graph/CheckComponentTrigger.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Collider.h"
#include "tests/driving/graph/GraphTestSupport.h"

using namespace engine;
using graphtest::GraphTest;
using graphtest::g_heard;

ENGINE_COMPONENT_AS(graphtest::NoteListener, "graphtest.NoteListener")

namespace {
// Binds every output of the load task to a blackboard variable. The variable names, with their
// mixed case and the space in one of them, have to equal those declared by StatVars.
Json LoadStats() {
    return {{"task", "Car.LoadCarData"}, {"carName", {{"$var", "carName"}}}, {"hp", {{"$var", "Hp"}}},
            {"maxhp", {{"$var", "MaxHp"}}},  {"gas", {{"$var", "Gas"}}},         {"maxgas", {{"$var", "MaxGas"}}},
            {"oldspeed", {{"$var", "oldSpeed"}}}, {"rotateForce", {{"$var", "Rotate Force"}}}};
}
// Each stat starts at -7, which no test expects from a loaded record, so a variable the task never
// wrote can be told from one it did.
Json StatVars(const std::string& car) {
    Json v = {{"carName", {{"type", "string"}, {"value", car}}}};
    for (const char* n : {"Hp", "MaxHp", "Gas", "MaxGas", "oldSpeed", "Rotate Force"}) v[n] = {{"type", "float"}, {"value", -7}};
    return v;
}
}  // namespace

TEST_F(GraphTest, LoadCarDataFillsStatsFromTheUpgradedRecord) {
    // The level is stored under the car's key plus a suffix, so this prefix has to match the
    // carName variable given to Run.
    Prefs::SetInt("car3_nowLevel", 2);  // bought two upgrades
    GameObject* car = NewObject("car3");
    GraphOwner* owner = Run(car, {{"states", {{{"name", "Load"}, {"actions", {LoadStats()}}}, {{"name", "Next"}}}},
                                  {"transitions", {{{"from", "Load"}, {"to", "Next"}, {"onFinish", "success"}}}}},
                            StatVars("car3"));
    Frames(1);
    auto* bb = car->GetComponent<Blackboard>();
    // Each upgrade adds a fixed step to the base: two of them give 100 + 9 = 109 here and 36000 +
    // 3000 = 39000 for the rotate force. Current and maximum values come out equal, so the car
    // starts with full health and a full tank.
    EXPECT_FLOAT_EQ(bb->GetValue<float>("oldSpeed"), 100 + 4.5f * 2);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Rotate Force"), 36000 + 1500 * 2);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Hp"), 150);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("MaxHp"), 150);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Gas"), 120);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("MaxGas"), 120);
    EXPECT_EQ(owner->currentStateName(), "Next");
}

TEST_F(GraphTest, LoadCarDataWithAnUnknownKeySucceedsAndWritesNothing) {
    GameObject* car = NewObject("ghost");
    GraphOwner* owner = Run(car, {{"states", {{{"name", "Load"}, {"actions", {LoadStats()}}}, {{"name", "Next"}}}},
                                  {"transitions", {{{"from", "Load"}, {"to", "Next"}, {"onFinish", "success"}}}}},
                            StatVars("nocar"));
    Frames(1);
    for (const char* n : {"Hp", "MaxHp", "Gas", "MaxGas", "oldSpeed", "Rotate Force"})
        EXPECT_FLOAT_EQ(car->GetComponent<Blackboard>()->GetValue<float>(n), -7) << n;
    // The transition asks for success, so arriving here shows that an unknown car does not make
    // the task fail.
    EXPECT_EQ(owner->currentStateName(), "Next");
}

TEST_F(GraphTest, TimersCountAndRunDownToZeroButNotPastIt) {
    struct Case {
        const char* task;
        float start;
        bool isAdd;
        float after;  // after 1 s
    };
    // Over one second TimeMoveZero takes 0.5 down to 0 and stops there rather than at -0.5. It
    // leaves 0 alone, and does not pull a timer that is already negative up to 0. AddTime has no
    // floor: counting down from 0.25 gives -0.75.
    for (Case c : {Case{"Car.TimeMoveZero", 0.5f, true, 0.0f}, Case{"Car.TimeMoveZero", 0.0f, true, 0.0f},
                   Case{"Car.TimeMoveZero", -1.0f, true, -1.0f}, Case{"Car.AddTime", 0.25f, true, 1.25f},
                   Case{"Car.AddTime", 0.25f, false, -0.75f}}) {
        SCOPED_TRACE(std::string(c.task) + " from " + std::to_string(c.start));
        GameObject* go = NewObject("timer");
        // The two tasks call their variable field by different names, and only AddTime takes
        // isAdd; the flag in the TimeMoveZero rows is not passed on.
        Json task = {{"task", c.task}, {c.task == std::string("Car.AddTime") ? "time" : "timer", {{"$var", "T"}}}};
        if (c.task == std::string("Car.AddTime")) task["isAdd"] = c.isAdd;
        Run(go, OneState({task}), {{"T", {{"type", "float"}, {"value", c.start}}}});
        Frames(1);  // starts
        // The starting frame may already have moved the timer, so the start value is written back
        // and the measured second begins exactly from it.
        go->GetComponent<Blackboard>()->SetValue("T", c.start);
        Seconds(1);
        EXPECT_NEAR(go->GetComponent<Blackboard>()->GetValue<float>("T"), c.after, 1e-3f);
        Destroy(go);
    }
}

TEST_F(GraphTest, NotificationsPostAtOnceOrLaterEvenAfterTheNodeMovedOn) {
    GameObject* car = NewObject("car1");
    GraphOwner* owner =
        Run(car,
            {{"states", {{{"name", "Hit"}, {"actions", {{{"task", "Car.PostNotification"}, {"messName", "CarGetHurt"}, {"value", {{"$var", "Hp"}}}},
                                                       {{"task", "Car.PostNotification"}, {"messName", {{"$var", "fail"}}},
                                                        {"delayTime", 1.0}}}}},
                         {{"name", "After"}}}},
             {"transitions", {{{"from", "Hit"}, {"to", "After"}}}}},
            {{"Hp", {{"type", "float"}, {"value", 40}}}, {"fail", {{"type", "string"}, {"value", "GameFail"}}}});
    Frames(1);
    EXPECT_TRUE(Heard("CarGetHurt from car1 value 40"));
    // The delay of the second post does not hold the state: the graph has moved on within the
    // first frame while that post is still pending.
    EXPECT_EQ(owner->currentStateName(), "After");
    EXPECT_FALSE(Heard("GameFail from car1"));
    Time::SetTimeScale(0);  // unscaled by default: the fail still arrives behind a paused game
    Seconds(1.1);
    Time::SetTimeScale(1);
    EXPECT_TRUE(Heard("GameFail from car1"));
}

// A respawned vehicle must not be failed by its wrecked predecessor's pending fail.
TEST_F(GraphTest, DelayedNotificationsDieWithTheirOwner) {
    Json graph = OneState({{{"task", "Car.PostNotification"}, {"messName", "GameFail"}, {"delayTime", 1.0}}});
    GameObject* wreck = NewObject("wreck");
    Run(wreck, graph, Json::object());
    Frames(1);
    // Halfway through the delay of 1 second, so the post is still pending when its owner is
    // destroyed.
    Seconds(0.5);
    Destroy(wreck);
    // The new object has a blackboard but runs no graph, so a note heard from here on could only
    // come from the wreck.
    GameObject* fresh = NewObject("fresh");
    fresh->AddComponent<Blackboard>();
    // Runs well past the moment the post was due, 2 seconds after it was scheduled.
    Seconds(1.5);
    EXPECT_TRUE(g_heard.empty());
}

TEST_F(GraphTest, ListChackFindsElementsOfEachListType) {
    GameObject* a = NewObject("a");
    GameObject* b = NewObject("b");
    struct Case {
        const char* task;
        Json listDecl, elemDecl;
        bool expect;
    };
    // The element type is part of the task name for floats and strings, while the bare name
    // handles object lists. Each type has a row where the element is found, and floats and objects
    // also have one where it is missing.
    std::vector<Case> cases = {{"MyEX.ListChack<float>", Decl("list<float>", {1.5, 2.5}), Decl("float", 2.5), true},
                               {"MyEX.ListChack<float>", Decl("list<float>", {1.5}), Decl("float", 2.5), false},
                               {"MyEX.ListChack<string>", Decl("list<string>", {"x", "y"}), Decl("string", "y"), true},
                               {"MyEX.ListChack", Decl("list<object>"), Decl("object"), true},
                               {"MyEX.ListChack", Decl("list<object>"), Decl("object"), false}};
    for (size_t i = 0; i < cases.size(); ++i) {
        auto& c = cases[i];
        SCOPED_TRACE(std::string(c.task) + " case " + std::to_string(i));
        GameObject* go = NewObject("lister");
        Json cond = {{"task", c.task}, {"targetList", Var("L")}, {"checkElement", Var("E")}};
        GraphOwner* owner = Run(go, {{"states", {{{"name", "Wait"}}, {{"name", "Found"}}}},
                                     {"transitions", {{{"from", "Wait"}, {"to", "Found"}, {"condition", cond}}}}},
                                {{"L", c.listDecl}, {"E", c.elemDecl}});
        // Object references are not written in the JSON declarations, so they are put straight
        // into the variables after Run and before the first frame. In the failing case the list
        // holds a while the element is b.
        if (c.listDecl["type"] == "list<object>") {
            auto* bb = go->GetComponent<Blackboard>();
            bb->GetVariable<std::vector<Ref<Object>>>("L")->value = {a};
            bb->GetVariable<Ref<Object>>("E")->value = c.expect ? a : b;
        }
        // Several frames, so that a condition which should stay false has repeated chances to fire
        // wrongly.
        Frames(3);
        EXPECT_EQ(owner->currentStateName(), c.expect ? "Found" : "Wait");
        Destroy(go);
    }
}

TEST_F(GraphTest, ActionStateBackLastReturnsAlongTheTransitionItCameBy) {
    // A and B both lead to Back on the same event, and Back has no outgoing transition of its own.
    // The way home can therefore come only from the transition that was taken, and the action on
    // Back counts the entries.
    Json graph = {{"start", "A"},
                  {"states", {{{"name", "A"}},
                              {{"name", "B"}},
                              {{"name", "Back"}, {"type", "ActionStateBackLast"},
                               {"actions", {{{"task", "AddVariable"}, {"variable", Var("visits")}, {"value", 1}}}}}}},
                  {"transitions", {{{"from", "A"}, {"to", "Back"}, {"condition", {{"task", "CheckEvent"}, {"eventName", "hit"}}}},
                                   {{"from", "B"}, {"to", "Back"}, {"condition", {{"task", "CheckEvent"}, {"eventName", "hit"}}}},
                                   {{"from", "A"}, {"to", "B"}, {"condition", {{"task", "CheckEvent"}, {"eventName", "toB"}}}}}}};
    GameObject* go = NewObject("car");
    GraphOwner* owner = Run(go, graph, {{"visits", {{"type", "int"}}}});
    Frames(1);
    auto send = [&](const char* e) {
        owner->SendEvent(e);
        Frames(1);
    };
    // Going to Back and returning both fit in the one frame that send runs, so the state read
    // afterwards is already A again.
    send("hit");
    EXPECT_EQ(owner->currentStateName(), "A");
    send("hit");  // entered again later: the status was reset
    EXPECT_EQ(owner->currentStateName(), "A");
    send("toB");
    send("hit");
    EXPECT_EQ(owner->currentStateName(), "B");
    // Two entries from A and one from B make 3: the action runs once for each entry, also on
    // re-entry.
    EXPECT_EQ(go->GetComponent<Blackboard>()->GetValue<int>("visits"), 3);
}

TEST_F(GraphTest, ActionStateBackLastWithoutAWayBackStaysAsSuccess) {
    GameObject* go = NewObject("car");
    // Back is the only state, so it is entered as the start and no transition led to it. It must
    // stay current and report Success rather than fail or keep running.
    GraphOwner* owner = Run(go, {{"states", {{{"name", "Back"}, {"type", "ActionStateBackLast"}}}}}, Json::object());
    Frames(3);
    EXPECT_EQ(owner->currentStateName(), "Back");
    EXPECT_EQ(owner->machine()->current()->status(), TaskStatus::Success);
}

TEST_F(GraphTest, ComponentTriggerFiltersByTagAndComponentAndTracksStay) {
    GameObject* car = NewObject("car");
    car->AddComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* good = NewObject("good");
    good->tag = "Player";
    auto* goodCol = good->AddComponent<BoxCollider>();
    GameObject* wrongTag = NewObject("stranger");
    auto* wrongCol = wrongTag->AddComponent<BoxCollider>();
    struct Case {
        const char* kind;
        std::vector<std::pair<char, Collider*>> events;  // 'e'nter or 'x'it, one frame each
        std::vector<bool> fired;                         // the condition true after each frame
    };
    // Enter and exit are reported only in the frame of their event. Stay holds from the enter
    // frame through the empty one and ends with the exit. In the last row the collider has the
    // wanted component but not the tag, so stay never begins.
    std::vector<Case> cases = {
        {"TriggerEnter", {{'e', goodCol}, {'-', nullptr}, {'x', goodCol}}, {true, false, false}},
        {"TriggerExit", {{'e', goodCol}, {'x', goodCol}}, {false, true}},
        {"TriggerStay", {{'e', goodCol}, {'-', nullptr}, {'x', goodCol}, {'-', nullptr}}, {true, true, false, false}},
        {"TriggerStay", {{'e', wrongCol}, {'-', nullptr}}, {false, false}},  // wrong tag: stay unchanged
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        GameObject* host = NewObject("host");
        host->AddComponent<BoxCollider>();
        Json cond = {{"task", "CheckComponentTrigger"}, {"checkType", c.kind}, {"specifiedTagOnly", true},
                     {"objectTag", "Player"}, {"targetComponentName", "BoxCollider"}, {"saveGameObjectAs", Var("who")}};
        // The condition's hits count up in a self-loop, so one-shot and lasting reports both show.
        GraphOwner* owner = Run(host, {{"states", {{{"name", "Watch"}}, {{"name", "Count"}, {"type", "ActionStateBackLast"},
                                                                         {"actions", {{{"task", "AddVariable"}, {"variable", Var("hits")}, {"value", 1}}}}}}},
                                       {"transitions", {{{"from", "Watch"}, {"to", "Count"}, {"condition", cond}}}}},
                                {{"who", Decl("object")}, {"hits", Decl("int")}});
        // Starts the graph before the first event is sent, so that Watch is already listening for
        // it.
        Frames(1);
        auto* bb = host->GetComponent<Blackboard>();
        for (size_t i = 0; i < c.events.size(); ++i) {
            int before = bb->GetValue<int>("hits");
            auto [kind, col] = c.events[i];
            // Contacts are handed to the owner directly, without physics, which fixes the frame in
            // which each one arrives.
            if (kind == 'e') owner->OnTriggerEnter(col);
            if (kind == 'x') owner->OnTriggerExit(col);
            Frames(1);
            // A rise in the counter during this frame means that the condition was true in it.
            EXPECT_EQ(bb->GetValue<int>("hits") > before, c.fired[i]) << "frame " << i;
        }
        // The wrong-tag row fires nothing and saves no object. In the others the saved object is
        // still there after the exit.
        if (c.fired.front() || c.fired.back()) {
            EXPECT_EQ(bb->GetValue<Ref<Object>>("who").get(), good);
        }
        Destroy(host);
    }
    auto desc = TaskRegistry::Get().Find("CheckComponentTrigger");
    ASSERT_NE(desc, nullptr);
    // Built by hand and never run: only its description text is checked.
    CheckComponentTrigger shown;
    shown.checkType = CheckComponentTrigger::TriggerTypes::TriggerStay;
    shown.specifiedTagOnly = true;
    shown.objectTag = "Player";
    shown.targetComponentName = "StuntMan";
    // The two literals join into one string, so the tag part and the component part are expected
    // with no space between them.
    EXPECT_EQ(shown.info(), "TriggerStay 'Player' tag" "ComponnetStuntMan");
}

// Controller flag and input steps, each ending at once; input writes warn while the player drives.
TEST_F(GraphTest, ControllerStepsSetFlagsAndInputsAndWarnWhenTheyWillBeOverridden) {
    GameObject* go = NewObject("car");
    go->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* ctl = go->AddComponent<CarControllerV2>();
    // The player drives at first, which is what makes the two input steps warn. A later step in
    // the same list turns AI control on.
    ctl->AIController = false;
    Log::Capture log;
    // Steps given without a value use their defaults: the hand brake step writes 1 and the AI step
    // sets its flag to true.
    GraphOwner* owner = Run(go,
                            {{"states", {{{"name", "Set"}, {"actions", {{{"task", "Car.SetCarGasInput"}, {"gasInput", 0.7}},
                                                                        {{"task", "Car.SetCarHandBrakeInput"}},
                                                                        {{"task", "Car.SetCarCanControlFlag"}, {"canControlFlag", false}},
                                                                        {{"task", "Car.SetCarAIControlFlag"}},
                                                                        {{"task", "Car.GetCarWheelHitInfo"}},
                                                                        {{"task", "Car.Mandead"}}}}},
                                         {{"name", "Done"}}}},
                             {"transitions", {{{"from", "Set"}, {"to", "Done"}, {"onFinish", "success"}}}}},
                            Json::object());
    Frames(1);
    // The transition waits for success, so this also covers the last two steps, whose effects are
    // not checked separately.
    EXPECT_EQ(owner->currentStateName(), "Done");
    EXPECT_TRUE(log.Contains("Set Gas Input will be override by Update"));
    EXPECT_TRUE(log.Contains("Set HandBrakeInput will be override by Update"));
    EXPECT_FALSE(ctl->canControl);
    EXPECT_TRUE(ctl->AIController);
    EXPECT_FLOAT_EQ(ctl->handbrakeInput, 1);  // AI control now: the written input stays
}

TEST_F(GraphTest, GroundedConditionIsFalseWithoutAController) {
    // Both expected values are tried because a missing controller must not count as being off the
    // ground: asked for false, the condition still does not hold.
    for (bool expected : {true, false}) {
        GameObject* go = NewObject("prop");
        GraphOwner* owner = Run(go, {{"states", {{{"name", "Wait"}}, {{"name", "Met"}}}},
                                     {"transitions", {{{"from", "Wait"}, {"to", "Met"},
                                                       {"condition", {{"task", "MyEX.CheckVehicleIsHitGround"}, {"value", expected}}}}}}},
                                Json::object());
        Frames(3);
        EXPECT_EQ(owner->currentStateName(), "Wait");
        Destroy(go);
    }
}

TEST_F(GraphTest, BreakCarMakesTheExplosionEvenWithoutParts) {
    GameObject* go = NewObject("car");
    GameObject* effect = NewObject("Boom");
    // The effect serves as an inactive template, and the task is expected to make its own copy of
    // it.
    effect->SetActive(false);
    GraphOwner* owner = Run(go, OneState({{{"task", "Car.BreakCar"}, {"bodyList", Var("parts")}, {"expoEffect", Var("fx")}}}),
                            {{"parts", Decl("list<object>")}, {"fx", Decl("object")}});
    // Only the effect is filled in; the parts list stays empty, which must not stop the explosion.
    go->GetComponent<Blackboard>()->GetVariable<Ref<Object>>("fx")->value = effect;
    go->transform()->SetPosition({0, 2, 5});
    Frames(1);
    int booms = 0;
    // A copy's name starts with the template's name, so the prefix finds it, and the template
    // itself is left out of the count.
    World::Get().ForEachObject([&](GameObject* o) { booms += o != effect && o->name.rfind("Boom", 0) == 0; }, true);
    EXPECT_EQ(booms, 1);
    EXPECT_EQ(owner->machine()->current()->status(), TaskStatus::Success);
}

TEST_F(GraphTest, SetRigidbodyVelocityTakesTheParentsVelocityForEveryChildBody) {
    GameObject* parent = NewObject("truck");
    auto* pb = parent->AddComponent<Rigidbody>();
    pb->SetUseGravity(false);
    pb->SetVelocity({0, 0, 7});
    // The chain is truck, box, crate, with bodies on the truck and the crate only. The graph runs
    // on the box, so the velocity comes from above it and is applied to the bodies below it.
    GameObject* box = NewObject("box");
    box->transform()->SetParent(parent->transform(), false);
    GameObject* crate = NewObject("crate");
    crate->transform()->SetParent(box->transform(), false);
    auto* cb = crate->AddComponent<Rigidbody>();
    cb->SetUseGravity(false);
    Log::Capture log;
    Run(box, OneState({{{"task", "SetRigidbodyVelocity"}, {"useParentVelocity", true}, {"rigidbodyListParent", Var("list")}}}),
        {{"list", Decl("object")}});
    box->GetComponent<Blackboard>()->GetVariable<Ref<Object>>("list")->value = box;
    Frames(1);
    EXPECT_NEAR(cb->velocity().z, 7, 0.2f);
    // A length of 1 shows that only the crate was collected: the truck lends its velocity but is
    // not among the targets.
    EXPECT_TRUE(log.Contains(" Child Rigid Length 1 --> set velocity  "));
}

TEST_F(GraphTest, TriggerContactsOfThePhysicsReachTheGraphsConditions) {
    GameObject* gate = NewObject("gate");
    gate->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Json enter = {{"task", "CheckComponentTrigger"}, {"checkType", "TriggerEnter"}, {"targetComponentName", "Rigidbody"},
                  {"saveGameObjectAs", Var("who")}};
    // Copied from the enter condition, so both look for a Rigidbody and save into the same
    // variable; only the kind of contact differs.
    Json exit = enter;
    exit["checkType"] = "TriggerExit";
    GraphOwner* owner = Run(gate, {{"states", {{{"name", "Out"}}, {{"name", "In"}}, {{"name", "Passed"}}}},
                                   {"transitions", {{{"from", "Out"}, {"to", "In"}, {"condition", enter}},
                                                    {{"from", "In"}, {"to", "Passed"}, {"condition", exit}}}}},
                            {{"who", Decl("object")}});
    GameObject* ball = NewObject("ball");
    // Starts above the gate and falls through it under gravity, so one drop gives both an enter
    // and an exit.
    ball->transform()->SetPosition({0, 4, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    ball->AddComponent<Rigidbody>();
    bool wasIn = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        // In lasts only while the ball overlaps the gate, so it is noted frame by frame; by the
        // end of the loop the graph has moved on.
        wasIn = wasIn || owner->currentStateName() == "In";
    }
    EXPECT_TRUE(wasIn);
    EXPECT_EQ(owner->currentStateName(), "Passed");
    EXPECT_EQ(gate->GetComponent<Blackboard>()->GetValue<Ref<Object>>("who").get(), ball);
}
