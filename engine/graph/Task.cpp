/*
 * Registers task types by name and drives the tasks built from them. Init must come before Bind,
 * because Bind resolves the fields against the description and blackboard that Init stores.
 * Actions then advance through repeated Execute calls until EndAction or Stop ends them, while
 * conditions answer Check by polling or with a value an event left behind.
 */
#include "engine/graph/Task.h"

#include "engine/core/Log.h"
#include "engine/graph/StateMachine.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

namespace engine {

Object* GraphReadContext::LoadResource(const std::string& path, const std::type_info& type) {
    return Resources::Load(path, type);
}

const TaskFieldDesc* TaskDesc::FindField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

TaskRegistry& TaskRegistry::Get() {
    // Never taken apart: the program's end has no use for a description per type.
    static TaskRegistry& registry = *new TaskRegistry;
    return registry;
}

const TaskDesc* TaskRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Adding a name again replaces its description, so pointers to the old one become invalid. Adding
// other names leaves the returned reference valid, since the map holds pointers.
TaskDesc& TaskRegistry::Add(const std::string& name) {
    auto& slot = byName_[name];
    slot = std::make_unique<TaskDesc>();
    slot->name = name;
    return *slot;
}

std::vector<std::string> TaskRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : byName_) out.push_back(n);
    return out;
}

// ---- Task ----

const std::string& Task::typeName() const {
    static const std::string none;
    return desc_ ? desc_->name : none;
}

std::string Task::info() const { return typeName(); }

void Task::Init(const TaskDesc* desc, StateMachine* graph, GameObject* owner, Blackboard* bb) {
    desc_ = desc;
    graph_ = graph;
    owner_ = owner;
    blackboard_ = bb;
    agent_ = nullptr;
    if (owner && desc && !desc->agentType.empty()) agent_ = owner->GetComponent(desc->agentType);
}

std::vector<std::string> Task::Bind() {
    std::vector<std::string> errors;
    if (!desc_) return errors;
    for (auto& f : desc_->fields) {
        if (!f.bind) continue;
        std::string e = f.bind(this, blackboard_);
        if (!e.empty()) errors.push_back("field '" + f.name + "': " + e);
    }
    std::string own = OnBind();
    if (!own.empty()) errors.push_back(own);
    return errors;
}

void Task::SubscribeFixedUpdate() {
    if (graph_) graph_->AddFixedUpdate(this);
}

void Task::UnsubscribeFixedUpdate() {
    if (graph_) graph_->RemoveFixedUpdate(this);
}

// ---- ActionTask ----

TaskStatus ActionTask::Execute() {
    // A task that has ended starts afresh here. The first call runs OnExecute and, unless that
    // ended the task, OnUpdate with elapsed time 0; with 0.02 s frames, the third call's OnUpdate
    // sees 0.04.
    if (status_ != TaskStatus::Running) {
        status_ = TaskStatus::Running;
        paused_ = false;
        elapsed_ = 0;
        if (!HasAgent()) {
            Log::Error("graph task " + typeName() + " has no " + desc()->agentType + " on its owner", ownerObject());
            status_ = TaskStatus::Failure;
            return status_;
        }
        OnExecute();
        if (status_ != TaskStatus::Running) return status_;
    } else {
        paused_ = false;
        elapsed_ += Time::deltaTime();
    }
    OnUpdate();
    return status_;
}

void ActionTask::EndAction(bool success) {
    // The status changes before OnStop runs, so calling EndAction or Stop from inside OnStop can't
    // run it twice.
    if (status_ != TaskStatus::Running) return;
    status_ = success ? TaskStatus::Success : TaskStatus::Failure;
    paused_ = false;
    OnStop();
}

void ActionTask::Stop() {
    // EndAction has already run OnStop for a finished task, so only the result is cleared.
    if (status_ != TaskStatus::Running) {
        status_ = TaskStatus::Resting;
        return;
    }
    status_ = TaskStatus::Resting;
    paused_ = false;
    OnStop();
}

void ActionTask::Pause() {
    if (status_ != TaskStatus::Running || paused_) return;
    paused_ = true;
    OnPause();
}

// ---- ConditionTask ----

bool ConditionTask::Check() {
    bool result;
    // A yielded value serves one check and bypasses OnCheck. With invert set, YieldReturn(true)
    // makes the next Check false, and the one after polls again.
    if (yielded_ >= 0) {
        result = yielded_ == 1;
        yielded_ = -1;
    } else {
        // This returns before the inversion, so a missing agent gives false even with invert set.
        if (!HasAgent()) return false;
        result = OnCheck();
    }
    return invert ? !result : result;
}

void ConditionTask::YieldReturn(bool value) { yielded_ = value ? 1 : 0; }

void ConditionTask::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // Cleared before OnEnable, so a stale answer is dropped but one yielded inside OnEnable
    // survives.
    yielded_ = -1;
    OnEnable();
}

void ConditionTask::Disable() {
    if (!enabled_) return;
    enabled_ = false;
    yielded_ = -1;
    OnDisable();
}

// ---- DynamicValue ----

std::string DynamicValue::Bind(Blackboard* bb, const ValueType& type) {
    var_ = nullptr;
    if (!varName.empty()) {
        Variable* v = bb ? bb->GetVariable(varName) : nullptr;
        if (!v) return "no variable '" + varName + "' on the blackboard";
        if (v->type() != type.type) return "variable '" + varName + "' is a " + v->valueType().name + ", not a " + type.name;
        var_ = v;
        return {};
    }
    // A null literal keeps the value the new variable was created with. var_ is set only after a
    // successful read, so a bad literal leaves it null.
    own_ = type.create("literal");
    GraphReadContext ctx;
    if (!literal.is_null() && !own_->ReadJson(literal, ctx)) return "value " + literal.dump() + " is not a " + type.name;
    var_ = own_.get();
    return {};
}

}  // namespace engine
