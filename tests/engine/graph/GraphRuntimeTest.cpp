/*
 * Runs small graph files through loading, spawning and frame updates, and checks states,
 * transitions, tasks and blackboard variables. A typical test writes JSON into a temporary
 * resource root, spawns an object with a blackboard and a graph owner from it, advances some
 * frames, then inspects the current state, the variables or a trace. Tasks defined here record
 * their hooks, read a flag or double their parameters. They are created from the graph files, so
 * they report back through a shared trace, shared flags and a static string instead of pointers
 * held by the tests.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/graph/Blackboard.h"
#include "engine/graph/GraphOwner.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Entries have the form "id:hook" and are kept in call order across all running steps.
std::vector<std::string> g_trace;
// Conditions read this with operator[], so a flag that was never set is created as false.
std::map<std::string, bool> g_flags;

// Records its hooks; ends after `updates` updates (never when negative).
class TraceStep : public ActionTask {
public:
    std::string id;
    // The step ends on update number updates + 1: 0 ends on the first update, 1 on the second, and
    // -1 never ends.
    int updates = 0;
    bool succeed = true;
    // When true, the step also asks for physics-step events for as long as it runs.
    bool physics = false;
    // These strings are the keys a graph file uses. A member that is not listed here cannot be set
    // from a file.
    static void Reflect(TaskInfo<TraceStep>& t) {
        t.field("id", &TraceStep::id).field("updates", &TraceStep::updates).field("succeed", &TraceStep::succeed)
            .field("physics", &TraceStep::physics);
    }

protected:
    int seen_ = 0;
    void OnExecute() override {
        g_trace.push_back(id + ":exec");
        // Counting starts again with each execution, so a step that is entered twice runs its full
        // number of updates both times.
        seen_ = 0;
        if (physics) SubscribeFixedUpdate();
    }
    void OnUpdate() override {
        g_trace.push_back(id + ":update");
        // A negative limit is tested first, so endless steps do not count at all. The update is
        // recorded before EndAction, which puts "update" ahead of "stop" in the trace.
        if (updates >= 0 && ++seen_ > updates) EndAction(succeed);
    }
    void OnStop() override {
        g_trace.push_back(id + ":stop");
        // Mirrors the subscription in OnExecute under the same condition, so a stopped step
        // receives no more physics events.
        if (physics) UnsubscribeFixedUpdate();
    }
    // The update count is left alone, so a resumed step carries on where it was.
    void OnPause() override { g_trace.push_back(id + ":pause"); }
    void OnFixedUpdate() override { g_trace.push_back(id + ":fixed"); }
};

class TraceFlag : public ConditionTask {
public:
    std::string flag;
    static void Reflect(TaskInfo<TraceFlag>& t) { t.field("flag", &TraceFlag::flag); }

protected:
    bool OnCheck() override { return g_flags[flag]; }
};

// Every parameter kind, bound or literal.
class Doubler : public ActionTask {
public:
    BBParameter<float> f;
    BBParameter<int> i;
    BBParameter<bool> b;
    BBParameter<std::string> s;
    BBParameter<Ref<Object>> o;
    BBParameter<std::vector<Ref<Object>>> list;
    BBParameter<std::any> any;
    // Holds what the last executed Doubler saw. The fixture does not clear it, so read it only
    // after the task has run in the same test.
    static inline std::string seen;
    static void Reflect(TaskInfo<Doubler>& t) {
        // Members registered with param accept either a literal or a {"$var": name} binding,
        // unlike the plain values registered with field above.
        t.param("f", &Doubler::f).param("i", &Doubler::i).param("b", &Doubler::b).param("s", &Doubler::s)
            .param("o", &Doubler::o).param("list", &Doubler::list).param("any", &Doubler::any);
    }

protected:
    void OnExecute() override {
        // Setting a bound parameter writes to the blackboard variable, which is how the test sees
        // the doubled value.
        f.set(f.value() * 2);
        i.set(i.value() * 2);
        b.set(!b.value());
        s.set(s.value() + s.value());
        // Joins the object's name, the list size and a 0 or 1 for whether the any value is filled,
        // as in "Car/2/1".
        seen = (o.value() ? o.value()->GetName() : "none") + "/" + std::to_string(list.value().size()) + "/" +
               std::to_string(any.value().has_value());
        EndAction(true);
    }
};

}  // namespace

// The quoted names are what the "task" key in a graph file refers to, and they have to match the
// ones used by the Step and Flag helpers.
ENGINE_TASK_AS(TraceStep, "Test.Step")
ENGINE_TASK_AS(TraceFlag, "Test.Flag")
ENGINE_TASK_AS(Doubler, "Test.Doubler")

class GraphRuntimeTest : public enginetest::EngineTest {
protected:
    std::filesystem::path root;
    void SetUp() override {
        EngineTest::SetUp();
        g_trace.clear();
        g_flags.clear();
        // Process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() /
               ("graph_test_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Graphs");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The resource root is moved away before its folder is deleted, so it does not keep
        // pointing at a folder that is gone.
        Resources::SetRoot("data/Resources");
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    void WriteGraph(const std::string& name, const Json& j) {
        std::ofstream(root / "Graphs" / (name + ".graph.json")) << j.dump(2);
        // Dropping loaded resources makes the next load read the new text. Without it, a test that
        // rewrites the same graph name could get the earlier graph.
        Resources::UnloadAll();
    }
    // An object with a blackboard and a graph owner running the named file.
    GameObject* Spawn(const std::string& graph, const Json& variables = Json::object()) {
        // The graph is named without its ".graph.json" ending, although WriteGraph adds that to
        // the file. Owner.json is overwritten on each call, so the loaded resources are dropped
        // here as well.
        Json entry = {{"name", "Car"},
                      {"components", Json::array({{{"type", "Blackboard"}, {"variables", variables}},
                                                  {{"type", "GraphOwner"}, {"graph", "Graphs/" + graph}}})}};
        std::ofstream(root / "Owner.json") << entry.dump();
        Resources::UnloadAll();
        return Instantiate(Resources::Load<Template>("Owner"));
    }
    static GraphOwner* Owner(GameObject* go) { return go->GetComponent<GraphOwner>(); }
    // Tells only that the entry occurred since the trace was last cleared, not when or how often.
    static bool Traced(const std::string& e) { return std::find(g_trace.begin(), g_trace.end(), e) != g_trace.end(); }
    static Json Step(const std::string& id, int updates = 0, bool succeed = true) {
        return {{"task", "Test.Step"}, {"id", id}, {"updates", updates}, {"succeed", succeed}};
    }
    static Json Flag(const std::string& f) { return {{"task", "Test.Flag"}, {"flag", f}}; }
};

TEST_F(GraphRuntimeTest, ParametersReadAndWriteBoundVariablesAndKeepLiterals) {
    // O and L are declared with a type but no value; the test fills them in before the first
    // frame.
    Json vars = {{"F", {{"type", "float"}, {"value", 1.5}}},       {"I", {{"type", "int"}, {"value", 3}}},
                 {"B", {{"type", "bool"}, {"value", false}}},       {"S", {{"type", "string"}, {"value", "ab"}}},
                 {"O", {{"type", "object"}}},                       {"L", {{"type", "list<object>"}}},
                 {"A", {{"type", "any"}, {"value", 7}}}};
    // Only "s" is a literal. The other six parameters are bound to variables, so their results can
    // be read from the blackboard.
    WriteGraph("Bind", {{"states", {{{"name", "Run"},
                                     {"actions", {{{"task", "Test.Doubler"}, {"f", {{"$var", "F"}}}, {"i", {{"$var", "I"}}},
                                                   {"b", {{"$var", "B"}}}, {"s", "lit"}, {"o", {{"$var", "O"}}},
                                                   {"list", {{"$var", "L"}}}, {"any", {{"$var", "A"}}}}}}}}}});
    GameObject* car = Spawn("Bind", vars);
    auto* bb = car->GetComponent<Blackboard>();
    // The stable variable object: written through before the graph runs, seen by the task.
    VariableOf<Ref<Object>>* o = bb->GetVariable<Ref<Object>>("O");
    ASSERT_NE(o, nullptr);
    o->value = car;
    bb->GetVariable<std::vector<Ref<Object>>>("L")->value = {car, car};
    Frames(1);
    // The task ran once: 1.5 became 3, 3 became 6 and false became true. A second run would have
    // given 6, 12 and false.
    EXPECT_FLOAT_EQ(bb->GetValue<float>("F"), 3.0f);
    EXPECT_EQ(bb->GetValue<int>("I"), 6);
    EXPECT_TRUE(bb->GetValue<bool>("B"));
    EXPECT_EQ(Doubler::seen, car->name + "/2/1");
    // Look-ups with and without a type must return the same variable object, not a copy.
    EXPECT_EQ(bb->GetVariable("F"), bb->GetVariable<float>("F"));
    EXPECT_EQ(bb->GetVariable<int>("F"), nullptr);  // typed look-up refuses another type
}

TEST_F(GraphRuntimeTest, TransitionsFollowConditionsFinishStatusAndAnyState) {
    // A fails on its second update, so the success transition has to be passed over although it is
    // listed first. The "*" entry applies from any state, which gives C a way to Dead without a
    // transition of its own.
    WriteGraph("Fsm", {{"start", "A"},
                       {"states", {{{"name", "A"}, {"actions", {Step("a", 1, false)}}},
                                   {{"name", "Ok"}, {"actions", {Step("ok", -1)}}},
                                   {{"name", "Bad"}, {"actions", {Step("bad", -1)}}},
                                   {{"name", "C"}, {"actions", {Step("c", -1)}}},
                                   {{"name", "Dead"}}}},
                       {"transitions", {{{"from", "A"}, {"to", "Ok"}, {"onFinish", "success"}},
                                        {{"from", "A"}, {"to", "Bad"}, {"onFinish", "failure"}},
                                        {{"from", "Bad"}, {"to", "C"}, {"condition", Flag("go")}},
                                        {{"from", "*"}, {"to", "Dead"}, {"condition", Flag("die")}}}}});
    GraphOwner* owner = Owner(Spawn("Fsm"));
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "A");
    Frames(1);  // the second update ends A with failure
    EXPECT_EQ(owner->currentStateName(), "Bad");
    EXPECT_FALSE(Traced("ok:exec"));
    // Bad never finishes by itself and its condition is false, so waiting longer must not move it
    // on.
    Frames(3);
    EXPECT_EQ(owner->currentStateName(), "Bad");
    g_flags["go"] = true;
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "C");
    EXPECT_TRUE(Traced("bad:stop"));  // leaving a state stops its running tasks
    g_flags["die"] = true;
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "Dead");
    EXPECT_TRUE(Traced("c:stop"));
}

TEST_F(GraphRuntimeTest, SequenceRunsInOrderAndParallelRunsTogether) {
    // Seq names no mode and runs its actions one after another. The transitions have neither
    // condition nor onFinish, so they are taken once the state's actions have ended.
    WriteGraph("Lists", {{"start", "Seq"},
                         {"states", {{{"name", "Seq"}, {"actions", {Step("s1", 0), Step("s2", 1), Step("s3", 0)}}},
                                     {{"name", "Par"}, {"mode", "parallel"}, {"actions", {Step("p1", 0), Step("p2", 2)}}},
                                     {{"name", "End"}}}},
                         {"transitions", {{{"from", "Seq"}, {"to", "Par"}}, {{"from", "Par"}, {"to", "End"}}}}});
    GraphOwner* owner = Owner(Spawn("Lists"));
    Frames(1);
    // Instant steps chain within the frame; s2 waits for its second update.
    std::vector<std::string> first(g_trace.begin(), g_trace.end());
    EXPECT_EQ(first, (std::vector<std::string>{"s1:exec", "s1:update", "s1:stop", "s2:exec", "s2:update"}));
    // In this one frame s2 ends, s3 runs from start to end, and Par is entered with both of its
    // steps.
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "Par");
    EXPECT_TRUE(Traced("s3:exec"));
    EXPECT_TRUE(Traced("p1:exec") && Traced("p2:exec"));
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "Par");  // p2 still running
    // p2 ends on its third update. It had the first in the frame that entered Par and the second
    // in the frame after, so this frame brings it to End.
    Frames(1);
    EXPECT_EQ(owner->currentStateName(), "End");
}

TEST_F(GraphRuntimeTest, PausesWhileDisabledAndStopsWithItsOwner) {
    WriteGraph("Run", {{"states", {{{"name", "Run"}, {"actions", {{{"task", "Test.Step"}, {"id", "r"}, {"updates", -1},
                                                                   {"physics", true}}}}}}}});
    GameObject* car = Spawn("Run");
    GraphOwner* owner = Owner(car);
    Frames(2);
    EXPECT_TRUE(Traced("r:fixed"));  // the physics-step event reaches subscribed tasks
    // The pause hook has to run inside this call, as the trace is checked before another frame
    // passes.
    owner->SetEnabled(false);
    EXPECT_TRUE(Traced("r:pause"));
    // Clearing here means that any later entry comes from a disabled owner; both updates and
    // physics events must stay away.
    g_trace.clear();
    Frames(3);
    EXPECT_TRUE(g_trace.empty());
    owner->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(Traced("r:update"));
    EXPECT_FALSE(Traced("r:exec"));  // resumed, not restarted
    // The step never ends by itself, so the "stop" entry has to come from destroying its owner.
    engine::Destroy(car);
    Frames(1);
    EXPECT_TRUE(Traced("r:stop"));
}

TEST_F(GraphRuntimeTest, GeneralTasksReadAxesAndSetCompareAndAddVariables) {
    Json vars = {{"Z", {{"type", "float"}}}, {"Timer", {{"type", "float"}}}, {"Mode", {{"type", "string"}, {"value", "x"}}}};
    // Timer grows by 1 per second, and Drive is left once it reaches 1 while the axis value is
    // above 0.5. The adding task runs every frame without ending, so the condition and not a
    // finished state causes the change. Stop sets its text and then waits 0.5 seconds before Done
    // follows.
    WriteGraph("General",
               {{"start", "Drive"},
                {"states",
                 {{{"name", "Drive"},
                   {"mode", "parallel"},
                   {"actions", {{{"task", "GetAxis"}, {"axisName", "Vertical"}, {"saveAs", {{"$var", "Z"}}}},
                                {{"task", "AddVariable"}, {"variable", {{"$var", "Timer"}}}, {"value", 1.0},
                                 {"perSecond", true}, {"everyFrame", true}}}}},
                  {{"name", "Stop"}, {"actions", {{{"task", "SetVariable"}, {"variable", {{"$var", "Mode"}}}, {"value", "stopped"}},
                                                 {{"task", "Wait"}, {"time", 0.5}}}}},
                  {{"name", "Done"}}}},
                {"transitions",
                 {{{"from", "Drive"}, {"to", "Stop"},
                   {"condition", {{"all", {{{"task", "CompareVariable"}, {"variable", {{"$var", "Timer"}}}, {"op", ">="}, {"value", 1.0}},
                                           {{"task", "CompareVariable"}, {"variable", {{"$var", "Z"}}}, {"op", ">"}, {"value", 0.5}}}}}}},
                  {{"from", "Stop"}, {"to", "Done"}}}}});
    GameObject* car = Spawn("General", vars);
    auto* bb = car->GetComponent<Blackboard>();
    Input::SetAxis("Vertical", 1);
    // Stop is entered after about 1.0 seconds and its wait lasts until about 1.5. At 1.2 it is
    // still active, and the further 0.6 below goes past its end.
    Seconds(1.2);
    EXPECT_FLOAT_EQ(bb->GetValue<float>("Z"), 1.0f);
    EXPECT_EQ(Owner(car)->currentStateName(), "Stop");
    EXPECT_EQ(bb->GetValue<std::string>("Mode"), "stopped");
    EXPECT_NEAR(bb->GetValue<float>("Timer"), 1.0f, 0.02f);  // Drive stopped adding when it was left
    Seconds(0.6);
    EXPECT_EQ(Owner(car)->currentStateName(), "Done");
}

// Each bad file is refused with one line naming the file, the node and the field.
TEST_F(GraphRuntimeTest, BadGraphFilesAreRefusedNamingFileNodeAndField) {
    Json vars = {{"Gas", {{"type", "float"}}}, {"Flag", {{"type", "bool"}}}};
    struct Case {
        const char* what;
        Json graph;
        // Pieces of text that must all appear in the same error message.
        std::vector<std::string> mentions;
    };
    // A minimal valid state for cases whose fault lies in a transition or in the start field.
    Json ok = {{"name", "A"}};
    // Each graph has a single fault, so the message can be tied to one place. Actions and
    // transitions are counted from 1 in the messages, and "Fuel" is missing from the variables
    // declared above.
    std::vector<Case> cases = {
        {"unknown task", {{"states", {{{"name", "A"}, {"actions", {{{"task", "Nope"}}}}}}}}, {"state 'A' action 1", "field 'task'", "Nope"}},
        {"unknown parameter",
         {{"states", {{{"name", "A"}, {"actions", {{{"task", "Wait"}, {"tme", 1}}}}}}}},
         {"state 'A' action 1 (Wait)", "field 'tme'", "unknown parameter"}},
        {"unknown variable",
         {{"states", {{{"name", "A"}, {"actions", {{{"task", "Wait"}, {"time", {{"$var", "Fuel"}}}}}}}}}},
         {"state 'A' action 1 (Wait)", "field 'time'", "no variable 'Fuel'"}},
        {"wrong variable type",
         {{"states", {{{"name", "A"}, {"actions", {{{"task", "Wait"}, {"time", {{"$var", "Flag"}}}}}}}}}},
         {"state 'A' action 1 (Wait)", "field 'time'", "'Flag' is a bool, not a float"}},
        {"wrong literal type",
         {{"states", {{{"name", "A"}, {"actions", {{{"task", "Wait"}, {"time", "soon"}}}}}}}},
         {"state 'A' action 1 (Wait)", "field 'time'", "not a float"}},
        {"unknown state in a transition",
         {{"states", {ok}}, {"transitions", {{{"from", "A"}, {"to", "B"}}}}},
         {"transition 1 'A' -> 'B'", "field 'to'", "unknown state 'B'"}},
        {"unknown start state", {{"start", "Z"}, {"states", {ok}}}, {"graph:", "field 'start'", "'Z'"}},
        {"condition where an action belongs",
         {{"states", {{{"name", "A"}, {"actions", {{{"task", "CompareVariable"}}}}}}}},
         {"state 'A' action 1", "field 'task'", "not an action"}},
        {"condition on a wrong variable",
         {{"states", {ok, {{"name", "B"}}}},
          {"transitions", {{{"from", "A"}, {"to", "B"}, {"condition", {{"task", "CompareVariable"}, {"variable", {{"$var", "Flag"}}}, {"op", "<"}, {"value", 1}}}}}}},
         {"transition 1 'A' -> 'B' condition (CompareVariable)", "field 'op'", "no order"}},
        {"unknown state type", {{"states", {{{"name", "A"}, {"type", "Spinning"}}}}}, {"state 'A'", "field 'type'"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name is rewritten in each round, so this also depends on WriteGraph
        // dropping the graph loaded before.
        WriteGraph("Bad", c.graph);
        g_trace.clear();
        // The capture is made before spawning, to include load messages, and inside the loop, to
        // keep the cases apart.
        Log::Capture log;
        GameObject* car = Spawn("Bad", vars);
        Frames(2);
        EXPECT_TRUE(Owner(car)->failed());
        EXPECT_FALSE(Owner(car)->isRunning());
        bool named = false;
        for (auto& e : log.Entries()) {
            if (e.level != LogLevel::Error || e.message.find("graph 'Graphs/Bad'") == std::string::npos) continue;
            // All pieces have to be in this one entry; pieces spread over several messages do not
            // count.
            bool all = true;
            for (auto& m : c.mentions) all = all && e.message.find(m) != std::string::npos;
            named = named || all;
        }
        EXPECT_TRUE(named) << (log.Entries().empty() ? "" : log.Entries().front().message);
        // The object is removed and a frame is run, so the next case starts without this owner.
        engine::Destroy(car);
        Frames(1);
    }
}

TEST_F(GraphRuntimeTest, RefusedGraphRunsNoneOfItsTasks) {
    // The first state is fine; the second binds a missing variable: nothing may run.
    WriteGraph("Half", {{"states", {{{"name", "A"}, {"actions", {Step("a", -1)}}},
                                    {{"name", "B"}, {"actions", {{{"task", "Wait"}, {"time", {{"$var", "Missing"}}}}}}}}}});
    Log::Capture log;
    // No variables are given, so "Missing" cannot be bound. The graph has to be checked as a whole
    // before its first state starts, or "a:exec" would be in the trace.
    GameObject* car = Spawn("Half");
    Frames(3);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not start"));
    EXPECT_FALSE(Owner(car)->isRunning());
}

TEST_F(GraphRuntimeTest, BlackboardValuesOverrideDeclaredDefaults) {
    // Spawn writes no "values" entry, so this object is written by hand, without a graph owner.
    // The value 25 has to win over the declared 10.
    Json entry = {{"name", "Car"},
                  {"components", Json::array({{{"type", "Blackboard"},
                                               {"variables", {{"Gas", {{"type", "float"}, {"value", 10}}}}},
                                               {"values", {{"Gas", 25}}}}})}};
    std::ofstream(root / "Owner.json") << entry.dump();
    Resources::UnloadAll();
    GameObject* go = Instantiate(Resources::Load<Template>("Owner"));
    EXPECT_FLOAT_EQ(go->GetComponent<Blackboard>()->GetValue<float>("Gas"), 25.0f);
}

TEST_F(GraphRuntimeTest, CopiesOfAnObjectKeepTheirBlackboardReferences) {
    GameObject* car = GameObject::Create("car");
    GameObject* door = GameObject::Create("door");
    // The door must be a child of the car before copying, because only objects below the copied
    // one get copies of their own.
    door->transform()->SetParent(car->transform(), false);
    GameObject* road = GameObject::Create("road");
    auto* bb = car->AddComponent<Blackboard>();
    bb->AddVariable<Ref<Object>>("road", road);
    bb->AddVariable<std::vector<Ref<Object>>>("parts", {door});
    bb->AddVariable<float>("Gas", 12);
    // References into the copied hierarchy are redirected to the new objects, and those leading
    // outside stay as they are. Otherwise the copy's parts list would still hold the first car's
    // door.
    GameObject* copy = Instantiate(car);
    auto* cbb = copy->GetComponent<Blackboard>();
    ASSERT_NE(cbb, nullptr);
    EXPECT_EQ(cbb->GetValue<Ref<Object>>("road").get(), road);  // outside the copy: the same object
    auto parts = cbb->GetValue<std::vector<Ref<Object>>>("parts");
    // Stops the test when the list has the wrong size, so the access to its first element stays in
    // range.
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].get(), copy->transform()->Find("door")->gameObject());  // inside: the copy's own
    EXPECT_FLOAT_EQ(cbb->GetValue<float>("Gas"), 12);
}
