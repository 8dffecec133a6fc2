/*
 * Turns a graph document into a StateMachine and gathers its problems as text lines instead of
 * stopping at the first one. GraphAsset::FromJson makes a trial build without owner or blackboard
 * and throws the machine away, so it hands out an asset only when that build added no error.
 * GraphAsset::Build walks the same JSON again for a real owner, with binding when asked. Builder
 * adds the states first, then resolves the start state and the transitions, because both look
 * states up by name in the machine. Failure is read from the growth of the shared error list.
 */
#include "engine/graph/GraphAsset.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Keys the builder handles itself or passes over. "comment" is accepted in tasks, states,
// transitions and the graph, and is not read.
const std::set<std::string, std::less<>> kTaskKeys = {"task", "comment"};
const std::set<std::string, std::less<>> kStateKeys = {"name", "type", "mode", "repeat", "actions", "comment"};
const std::set<std::string, std::less<>> kTransitionKeys = {"from", "to", "condition", "onFinish", "allowToSelf", "comment"};
const std::set<std::string, std::less<>> kGraphKeys = {"start", "states", "transitions", "comment"};

// Does one build. It refers to the caller's path and error list and does not own the machine, so
// it must not outlive the Build call that made it.
class Builder {
public:
    const std::string& path;
    GameObject* owner;
    Blackboard* bb;
    // When false, task fields are read but Bind is not called, so variable names stay unchecked.
    bool bind;
    StateMachine* machine;
    // May already hold lines from earlier nodes or from the caller, so a step compares its size
    // with the size at the step's start and does not test for empty.
    std::vector<std::string>& errors;
    GraphReadContext ctx;

    void Error(const std::string& node, const std::string& what) { errors.push_back("graph '" + path + "': " + node + ": " + what); }

    // Reads a task node's fields; null on errors (already reported).
    std::unique_ptr<Task> BuildTask(const Json& j, const std::string& node, bool wantCondition) {
        if (!j.is_object()) {
            Error(node, "a task must be an object");
            return nullptr;
        }
        auto tn = j.find("task");
        if (tn == j.end() || !tn->is_string()) {
            Error(node, "field 'task': missing task type");
            return nullptr;
        }
        const std::string typeName = tn->get<std::string>();
        const TaskDesc* desc = TaskRegistry::Get().Find(typeName);
        // Once the type is known it joins the label: "state 'Idle' action 2" with type "Wait"
        // becomes "state 'Idle' action 2 (Wait)".
        std::string label = node + " (" + typeName + ")";
        if (!desc) {
            Error(node, "field 'task': unknown task '" + typeName + "'");
            return nullptr;
        }
        // The callers downcast the result with static_cast, to ConditionTask or ActionTask. This
        // test is what makes those casts valid.
        if (desc->isCondition != wantCondition) {
            Error(label, std::string("field 'task': '") + typeName + "' is " + (desc->isCondition ? "a condition" : "an action") +
                             ", not " + (wantCondition ? "a condition" : "an action"));
            return nullptr;
        }
        std::unique_ptr<Task> task = desc->create();
        // Init comes before the fields and Bind, so the task has its machine, owner and blackboard
        // by then. Owner and blackboard are null in the trial build of FromJson.
        task->Init(desc, machine, owner, bb);
        size_t before = errors.size();
        for (auto& [key, value] : j.items()) {
            if (kTaskKeys.count(key)) continue;
            const TaskFieldDesc* f = desc->FindField(key);
            if (!f) {
                Error(label, "field '" + key + "': unknown parameter");
                continue;
            }
            // An empty string from the reader means the value was accepted. The loop goes on after
            // an error, so one load reports the bad fields of a task together.
            std::string e = f->read(static_cast<void*>(task.get()), value, ctx);
            if (!e.empty()) Error(label, "field '" + key + "': " + e);
        }
        // Binding waits until the fields were read without error; otherwise a half-read task would
        // add follow-up errors to the real one.
        if (bind && errors.size() == before)
            for (auto& e : task->Bind()) Error(label, e);
        if (errors.size() != before) return nullptr;
        return task;
    }

    // Builds either a single condition or an "all"/"any" group, calling itself for the members, so
    // groups can nest. When both keys are present, "all" is used.
    std::unique_ptr<ConditionTask> BuildCondition(const Json& j, const std::string& node) {
        if (j.is_object() && (j.contains("all") || j.contains("any"))) {
            bool all = j.contains("all");
            const Json& list = all ? j["all"] : j["any"];
            auto cl = std::make_unique<ConditionList>();
            cl->requireAll = all;
            // A group is not built from a registry description, so its invert flag is read here
            // and not through the field readers.
            if (auto inv = j.find("invert"); inv != j.end() && inv->is_boolean()) cl->invert = inv->get<bool>();
            if (!list.is_array()) {
                Error(node, std::string("field '") + (all ? "all" : "any") + "': must be a list of conditions");
                return nullptr;
            }
            // A bad member does not end the loop, so its later siblings are checked too. Labels
            // grow with the nesting: the second member of a transition's group reads "transition 1
            // 'A' -> 'B' condition condition 2".
            bool ok = true;
            for (size_t i = 0; i < list.size(); ++i) {
                auto c = BuildCondition(list[i], node + " condition " + std::to_string(i + 1));
                if (!c) ok = false;
                else cl->conditions.push_back(std::move(c));
            }
            if (!ok) return nullptr;
            // Static, so the address given to Init stays valid after this call, and one
            // description serves the lists built here.
            static const TaskDesc listDesc = [] {
                TaskDesc d;
                d.name = "ConditionList";
                d.isCondition = true;
                return d;
            }();
            cl->Init(&listDesc, machine, owner, bb);
            return cl;
        }
        // BuildTask was asked for a condition, so the downcast holds. A null result passes through
        // as null.
        auto t = BuildTask(j, node, true);
        return std::unique_ptr<ConditionTask>(static_cast<ConditionTask*>(t.release()));
    }

    // Returns null if anything in the state was refused. The number in the label counts from 1 and
    // serves until the name is known.
    std::unique_ptr<State> BuildState(const Json& j, size_t index) {
        std::string node = "state " + std::to_string(index + 1);
        if (!j.is_object()) {
            Error(node, "a state must be an object");
            return nullptr;
        }
        auto nm = j.find("name");
        if (nm == j.end() || !nm->is_string() || nm->get<std::string>().empty()) {
            Error(node, "field 'name': missing state name");
            return nullptr;
        }
        node = "state '" + nm->get<std::string>() + "'";
        std::unique_ptr<State> state;
        // Stays null for a state without a "type"; such a state has no extra fields, so a key
        // outside kStateKeys is an error there.
        const StateDesc* sdesc = nullptr;
        if (auto ty = j.find("type"); ty != j.end()) {
            // The lookup sits inside the test, so it runs only when the type is a string, and
            // sdesc is set from here on.
            if (!ty->is_string() || !(sdesc = StateRegistry::Get().Find(ty->get<std::string>()))) {
                Error(node, "field 'type': unknown state type " + ty->dump());
                return nullptr;
            }
            state = sdesc->create();
        } else {
            state = std::make_unique<State>();
        }
        state->name = nm->get<std::string>();
        // Taken after the early returns, so it covers the fields, mode, repeat and actions checked
        // below.
        size_t before = errors.size();
        for (auto& [key, value] : j.items()) {
            if (kStateKeys.count(key)) continue;
            const TaskFieldDesc* f = nullptr;
            if (sdesc)
                for (auto& fd : sdesc->fields)
                    if (fd.name == key) f = &fd;
            if (!f) {
                Error(node, "field '" + key + "': unknown field");
                continue;
            }
            std::string e = f->read(static_cast<void*>(state.get()), value, ctx);
            if (!e.empty()) Error(node, "field '" + key + "': " + e);
        }
        if (auto m = j.find("mode"); m != j.end()) {
            if (*m == "sequence") state->actions.mode = ActionList::Mode::Sequence;
            else if (*m == "parallel") state->actions.mode = ActionList::Mode::Parallel;
            else Error(node, "field 'mode': must be \"sequence\" or \"parallel\"");
        } else if (sdesc) {
            // A typed state without a "mode" runs its actions in parallel, while a plain state
            // keeps the default of ActionList.
            state->actions.mode = ActionList::Mode::Parallel;
        }
        if (auto r = j.find("repeat"); r != j.end()) {
            if (r->is_boolean()) state->repeat = r->get<bool>();
            else Error(node, "field 'repeat': must be true or false");
        }
        if (auto a = j.find("actions"); a != j.end()) {
            if (!a->is_array()) {
                Error(node, "field 'actions': must be a list of tasks");
            } else {
                for (size_t i = 0; i < a->size(); ++i) {
                    auto t = BuildTask((*a)[i], node + " action " + std::to_string(i + 1), false);
                    // A refused task is left out here, but its errors make the whole state null at
                    // the end.
                    if (t) state->actions.actions.emplace_back(static_cast<ActionTask*>(t.release()));
                }
            }
        }
        return errors.size() == before ? std::move(state) : nullptr;
    }

    // Fills the machine from the document. The order matters: states, then start, then
    // transitions.
    void Run(const Json& doc) {
        if (!doc.is_object()) {
            Error("graph", "the file must hold an object");
            return;
        }
        // An unknown key is reported without ending the run, so the states below are still checked
        // in the same pass.
        for (auto& [key, value] : doc.items())
            if (!kGraphKeys.count(key)) Error("graph", "field '" + key + "': unknown field");
        auto st = doc.find("states");
        // An empty list is refused as well. The run ends here because start and transitions have
        // nothing to refer to.
        if (st == doc.end() || !st->is_array() || st->empty()) {
            Error("graph", "field 'states': needs a list of states");
            return;
        }
        for (size_t i = 0; i < st->size(); ++i) {
            auto s = BuildState((*st)[i], i);
            if (!s) continue;
            // Names are the keys for start, from and to, so they must be unique. The first state
            // of a name stays and the later one is dropped.
            if (machine->FindState(s->name)) {
                Error("state '" + s->name + "'", "field 'name': a second state of that name");
                continue;
            }
            machine->states.push_back(std::move(s));
        }
        auto start = doc.find("start");
        if (start == doc.end() || !start->is_string()) {
            // With no start given, the first listed state is used. After errors it is left unset,
            // since Build then discards the machine.
            if (!machine->states.empty() && errors.empty()) machine->startState = machine->states.front().get();
        } else if (!(machine->startState = machine->FindState(start->get<std::string>()))) {
            // A start state that is in the file but failed to build has its own error already.
            // With start "Run" and a bad task in "Run", only the task is reported, not an unknown
            // state as well.
            bool listed = false;
            for (auto& s : *st)
                if (s.is_object() && s.value("name", "") == start->get<std::string>()) listed = true;
            if (!listed) Error("graph", "field 'start': unknown state '" + start->get<std::string>() + "'");
        }
        if (auto tr = doc.find("transitions"); tr != doc.end()) {
            if (!tr->is_array()) {
                Error("graph", "field 'transitions': must be a list");
            } else {
                // The states are in place by now, so a transition may point to a state listed
                // anywhere in the file.
                for (size_t i = 0; i < tr->size(); ++i) BuildTransition((*tr)[i], i, *st);
            }
        }
    }

    // Looks in the document and not in the machine, so a state that BuildState refused still
    // counts as known and draws no second error.
    bool StateListed(const Json& states, const std::string& name) {
        for (auto& s : states)
            if (s.is_object() && s.value("name", "") == name) return true;
        return false;
    }

    void BuildTransition(const Json& j, size_t index, const Json& stateList) {
        std::string node = "transition " + std::to_string(index + 1);
        if (!j.is_object()) {
            Error(node, "a transition must be an object");
            return;
        }
        std::string from = j.value("from", "");
        std::string to = j.value("to", "");
        // With both ends known, the label becomes for example "transition 3 'Idle' -> 'Run'".
        if (!from.empty() && !to.empty()) node += " '" + from + "' -> '" + to + "'";
        size_t before = errors.size();
        for (auto& [key, value] : j.items())
            if (!kTransitionKeys.count(key)) Error(node, "field '" + key + "': unknown field");
        auto t = std::make_unique<Transition>();
        // For "*" the from pointer stays null, which StateMachine::Link takes as a transition from
        // any state. For other names the lookup and the assignment happen inside the test.
        if (from.empty()) Error(node, "field 'from': missing state name (\"*\" for any state)");
        else if (from != "*" && !(t->from = machine->FindState(from)) && !StateListed(stateList, from))
            Error(node, "field 'from': unknown state '" + from + "'");
        if (to.empty()) Error(node, "field 'to': missing state name");
        else if (!(t->to = machine->FindState(to)) && !StateListed(stateList, to))
            Error(node, "field 'to': unknown state '" + to + "'");
        // true means the same as "any". Without the key the default stays, and
        // StateMachine::TakeIfReady still treats a transition that has no condition as a finish
        // transition.
        if (auto f = j.find("onFinish"); f != j.end()) {
            if (*f == "success") t->onFinish = Transition::OnFinish::Success;
            else if (*f == "failure") t->onFinish = Transition::OnFinish::Failure;
            else if (*f == "any" || *f == true) t->onFinish = Transition::OnFinish::Any;
            else Error(node, "field 'onFinish': must be \"success\", \"failure\" or \"any\"");
        }
        // Anything but a literal true leaves re-entry of the current state off.
        if (auto a = j.find("allowToSelf"); a != j.end()) t->allowToSelf = a->is_boolean() && a->get<bool>();
        // StateMachine::CheckTransitions takes an any-state transition only through its condition,
        // so one without a condition could not fire.
        if (from == "*" && !j.contains("condition")) Error(node, "field 'condition': a transition from any state needs one");
        if (auto c = j.find("condition"); c != j.end()) {
            t->condition = BuildCondition(*c, node + " condition");
            if (!t->condition) return;
        }
        if (errors.size() != before) return;
        if (!t->to || (from != "*" && !t->from)) return;  // a state that itself failed to build
        machine->transitions.push_back(std::move(t));
    }
};

// Called both from the initializer of g_loader and from GraphAsset::Load; the flag makes the later
// call do nothing.
void RegisterGraphLoader() {
    static bool done = false;
    if (done) return;
    done = true;
    Resources::RegisterLoader(typeid(GraphAsset), {".graph.json"},
                                  [](const std::filesystem::path& file, const std::string& path) -> std::unique_ptr<Object> {
                                      auto json = ReadJsonFile(file);
                                      if (!json) return nullptr;
                                      std::vector<std::string> errors;
                                      // The document is moved into the asset and tried out at
                                      // once; on errors the asset is null and the lines are logged
                                      // below.
                                      auto asset = GraphAsset::FromJson(path, std::move(*json), errors);
                                      for (auto& e : errors) Log::Error(e);
                                      return asset;
                                  });
}
// Registers while static variables are initialized, so graph files can be loaded through Resources
// without GraphAsset::Load being called first.
const bool g_loader = (RegisterGraphLoader(), true);

}  // namespace

// The stored JSON is not changed, so one asset can build any number of separate machines. The
// caller owns the result.
std::unique_ptr<StateMachine> GraphAsset::Build(GameObject* owner, Blackboard* bb, bool bind,
                                                std::vector<std::string>& errors) const {
    auto machine = std::make_unique<StateMachine>();
    machine->path = path_;
    machine->SetOwner(owner, bb);
    size_t before = errors.size();
    // Filled by position, so this list must follow the order in which Builder declares its fields.
    Builder b{path_, owner, bb, bind, machine.get(), errors, {}};
    b.Run(json_);
    if (errors.size() != before) return nullptr;
    // Link stores plain pointers between states and transitions, so it runs when both lists are
    // complete.
    machine->Link();
    return machine;
}

// Checks by building a machine that is dropped straight away. Without a blackboard, a missing
// variable shows up only when an owner binds the graph.
std::unique_ptr<GraphAsset> GraphAsset::FromJson(std::string path, Json json, std::vector<std::string>& errors) {
    auto asset = std::make_unique<GraphAsset>(std::move(path), std::move(json));
    size_t before = errors.size();
    asset->Build(nullptr, nullptr, false, errors);
    if (errors.size() != before) return nullptr;
    return asset;
}

GraphAsset* GraphAsset::Load(const std::string& path) {
    // Covers a call made before g_loader is initialized.
    RegisterGraphLoader();
    return Resources::Load<GraphAsset>(path);
}

}  // namespace engine
