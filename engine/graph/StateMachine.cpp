/*
 * Runs a graph with one current state. Update first tries the transitions; if none is taken it
 * updates the state, whose ActionList executes the tasks, and then tries the finish transitions if
 * the state has ended. Enter is the way into a state, and it may chain through several in one
 * frame. Link must run before Start, since it fills the transition lists used here. Conditions are
 * enabled for the current state's outgoing transitions and, from Start to Stop, for the any-state
 * ones.
 */
#include "engine/graph/StateMachine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

// ---- ActionList ----

TaskStatus ActionList::Execute() {
    // Begins a new run. running_ is cleared when a run ends, so the next Execute starts from the
    // first action, which is how a repeating state loops.
    if (!running_) {
        running_ = true;
        current_ = 0;
        results_.assign(actions.size(), TaskStatus::Resting);
    }
    if (mode == Mode::Sequence) {
        while (current_ < actions.size()) {
            TaskStatus s = actions[current_]->Execute();
            // current_ stays where it is, so the next call goes on with this same action.
            if (s == TaskStatus::Running) return s;
            if (s == TaskStatus::Failure) {
                running_ = false;
                return s;
            }
            ++current_;  // instant steps chain within one frame
        }
        running_ = false;
        return TaskStatus::Success;
    }
    // A failure does not cut the other actions short; it is reported once none is running. An
    // empty list succeeds at once in either mode.
    bool anyRunning = false;
    bool anyFailed = false;
    for (size_t i = 0; i < actions.size(); ++i) {
        // Ended actions keep their result and are not started again. With results Success and
        // Running, only the second is executed on the next call.
        if (results_[i] == TaskStatus::Resting || results_[i] == TaskStatus::Running) results_[i] = actions[i]->Execute();
        if (results_[i] == TaskStatus::Running) anyRunning = true;
        if (results_[i] == TaskStatus::Failure) anyFailed = true;
    }
    if (anyRunning) return TaskStatus::Running;
    running_ = false;
    return anyFailed ? TaskStatus::Failure : TaskStatus::Success;
}

void ActionList::Stop() {
    for (auto& a : actions) a->Stop();
    running_ = false;
}

void ActionList::Pause() {
    for (auto& a : actions) a->Pause();
}

// ---- ConditionList ----

std::string ConditionList::info() const {
    std::string s;
    for (size_t i = 0; i < conditions.size(); ++i) s += (i ? (requireAll ? " and " : " or ") : "") + conditions[i]->info();
    return s;
}

bool ConditionList::OnCheck() {
    // Every condition is asked, so one-shot reports are consumed on the same check.
    bool all = true;
    bool any = false;
    for (auto& c : conditions) {
        bool r = c->Check();
        all = all && r;
        any = any || r;
    }
    // An empty list gives true with requireAll and false without it.
    return requireAll ? all : any;
}

void ConditionList::OnEnable() {
    for (auto& c : conditions) c->Enable();
}
void ConditionList::OnDisable() {
    for (auto& c : conditions) c->Disable();
}
// The machine reaches only the condition held by a transition, so a list has to hand each report
// on to its members.
void ConditionList::OnTriggerEnter(Collider* o) {
    for (auto& c : conditions) c->OnTriggerEnter(o);
}
void ConditionList::OnTriggerStay(Collider* o) {
    for (auto& c : conditions) c->OnTriggerStay(o);
}
void ConditionList::OnTriggerExit(Collider* o) {
    for (auto& c : conditions) c->OnTriggerExit(o);
}
void ConditionList::OnCollisionEnter(const Collision& o) {
    for (auto& c : conditions) c->OnCollisionEnter(o);
}
void ConditionList::OnCollisionExit(const Collision& o) {
    for (auto& c : conditions) c->OnCollisionExit(o);
}
void ConditionList::OnEvent(const std::string& e) {
    for (auto& c : conditions) c->OnEvent(e);
}

// ---- State ----

void State::OnEnter() {
    OnUpdate();  // instant lists finish in the frame they start
}

void State::OnUpdate() {
    // A finished state stays current but idle until a transition leaves it, unless it repeats.
    if (isFinished() && !repeat) return;
    TaskStatus s = actions.Execute();
    if (s == TaskStatus::Success || s == TaskStatus::Failure) Finish(s == TaskStatus::Success);
}

// Stopping also resets the run, so entering the state again starts at its first action.
void State::OnExit() { actions.Stop(); }

void State::OnPause() { actions.Pause(); }

// Only records the result. The machine looks at it after OnEnter or OnUpdate has returned, so
// finishing does not switch states in the middle of a task.
void State::Finish(bool success) { status_ = success ? TaskStatus::Success : TaskStatus::Failure; }

StateRegistry& StateRegistry::Get() {
    // Never taken apart: the program's end has no use for a description per type.
    static StateRegistry& registry = *new StateRegistry;
    return registry;
}

const StateDesc* StateRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

StateDesc& StateRegistry::Add(const std::string& name) {
    // Adding a name again destroys the earlier description, so pointers from an earlier Find no
    // longer hold.
    auto& slot = byName_[name];
    slot = std::make_unique<StateDesc>();
    slot->name = name;
    return *slot;
}

// ---- StateMachine ----

State* StateMachine::FindState(std::string_view name) const {
    for (auto& s : states)
        if (s->name == name) return s.get();
    return nullptr;
}

void StateMachine::Link() {
    // Emptied first, so linking again does not enter a transition twice.
    anyState_.clear();
    for (auto& s : states) {
        s->machine_ = this;
        s->outgoing_.clear();
        s->incoming_.clear();
    }
    for (auto& t : transitions) {
        if (t->from) t->from->outgoing_.push_back(t.get());
        else anyState_.push_back(t.get());
        if (t->to) t->to->incoming_.push_back(t.get());
    }
    // Comes last, so a state being validated sees its complete links.
    for (auto& s : states) s->OnValidate();
}

void StateMachine::Start() {
    if (running_) return;
    running_ = true;
    paused_ = false;
    // Update skips this frame; otherwise the start state, which already ran in OnEnter, would run
    // twice in it.
    startFrame_ = Time::frameCount();
    for (Transition* t : anyState_)
        if (t->condition) t->condition->Enable();
    if (startState) Enter(startState, nullptr);
}

void StateMachine::EnableConditions(State* s, bool on) {
    if (!s) return;
    for (Transition* t : s->outgoing_) {
        if (!t->condition) continue;
        if (on) t->condition->Enable();
        else t->condition->Disable();
    }
}

void StateMachine::Enter(State* state, Transition* via) {
    if (!running_ || !state) return;
    // Chains of instant states settle within a frame; a loop of them must not hang it.
    if (enterDepth_ > 32) {
        Log::Error("graph '" + path + "': transitions loop at state '" + state->name + "'", owner());
        return;
    }
    // Counts Enter calls nested through finish transitions and pending requests. The first runs at
    // depth 0 and the 33rd at depth 32; the 34th is refused.
    ++enterDepth_;
    if (current_) {
        // The old state is shut down before the new one becomes current. A transition to the same
        // state also goes through this exit and entry.
        EnableConditions(current_, false);
        current_->OnExit();
    }
    // The transition taken is the one the state was entered by.
    for (Transition* t : state->incoming_) t->status = TaskStatus::Failure;
    if (via) via->status = TaskStatus::Success;
    current_ = state;
    // Must precede OnEnter, because State::OnUpdate skips a finished state and a state entered
    // again still holds its old result.
    state->status_ = TaskStatus::Running;
    EnableConditions(state, true);
    state->OnEnter();
    // OnEnter may have stopped the machine or led to another state; the follow-up then no longer
    // concerns this one.
    if (current_ == state && running_) {
        if (pending_) {
            State* next = pending_;
            // Cleared before entering, so the nested call does not take the same request again. A
            // request goes before the finish transitions.
            pending_ = nullptr;
            Enter(next, nullptr);
        } else if (state->isFinished()) {
            CheckTransitions(true);
        }
    }
    --enterDepth_;
}

// The switch waits until the state's OnEnter or OnUpdate returns. A later request replaces an
// earlier one.
void StateMachine::RequestEnter(State* state) { pending_ = state; }

bool StateMachine::TakeIfReady(Transition* t, bool finishedOnly) {
    State* cur = current_;
    if (t->onFinish != Transition::OnFinish::No || !t->condition) {
        // A finish transition (no condition means: when the state ends).
        if (!cur->isFinished()) return false;
        if (t->onFinish == Transition::OnFinish::Success && cur->status() != TaskStatus::Success) return false;
        if (t->onFinish == Transition::OnFinish::Failure && cur->status() != TaskStatus::Failure) return false;
        // Asked last, so a one-shot report is not used up while the state is still running or
        // ended with the wrong result.
        if (t->condition && !t->condition->Check()) return false;
    } else {
        if (finishedOnly) return false;
        if (!t->condition->Check()) return false;
    }
    Enter(t->to, t);
    return true;
}

// Any-state transitions come before those of the current state. With finishedOnly they are left
// out, as are plain condition transitions.
bool StateMachine::CheckTransitions(bool finishedOnly) {
    if (!current_) return false;
    if (!finishedOnly) {
        for (Transition* t : anyState_) {
            // Skipped before the check, so the condition is not asked while its target is already
            // current.
            if (t->to == current_ && !t->allowToSelf) continue;
            if (t->condition && t->condition->Check()) {
                Enter(t->to, t);
                return true;
            }
        }
    }
    State* cur = current_;
    for (Transition* t : cur->outgoing_) {
        // List order is priority: the first transition that is ready wins.
        if (TakeIfReady(t, finishedOnly)) return true;
        if (current_ != cur) return true;
    }
    return false;
}

void StateMachine::Update() {
    if (!running_ || paused_ || !current_) return;
    if (startFrame_ == Time::frameCount()) return;
    inUpdate_ = true;
    // A transition taken uses up this frame's update, since the new state already ran in Enter.
    if (!CheckTransitions(false) && current_) {
        State* cur = current_;
        cur->OnUpdate();
        if (pending_ && running_) {
            State* next = pending_;
            pending_ = nullptr;
            Enter(next, nullptr);
        } else if (current_ == cur && cur->isFinished()) {
            CheckTransitions(true);
        }
    }
    inUpdate_ = false;
}

void StateMachine::AddFixedUpdate(Task* task) {
    if (std::find(fixedSubscribers_.begin(), fixedSubscribers_.end(), task) == fixedSubscribers_.end())
        fixedSubscribers_.push_back(task);
}

void StateMachine::RemoveFixedUpdate(Task* task) {
    // The slot is set to null and not erased, because FixedUpdate may be walking the list by index
    // and would skip a task if entries moved.
    auto it = std::find(fixedSubscribers_.begin(), fixedSubscribers_.end(), task);
    if (it != fixedSubscribers_.end()) {
        *it = nullptr;
        fixedDirty_ = true;
    }
}

void StateMachine::FixedUpdate() {
    if (!running_ || paused_) return;
    // Subscribers may come and go while the event runs.
    for (size_t i = 0; i < fixedSubscribers_.size(); ++i)
        if (Task* t = fixedSubscribers_[i]) t->OnFixedUpdate();
    if (fixedDirty_) {
        std::erase(fixedSubscribers_, nullptr);
        fixedDirty_ = false;
    }
}

void StateMachine::ForEachEnabledCondition(const std::function<void(ConditionTask*)>& fn) {
    // Pausing is not tested, so enabled conditions still receive reports while the machine is
    // paused.
    if (!running_) return;
    for (Transition* t : anyState_)
        if (t->condition && t->condition->isEnabled()) fn(t->condition.get());
    if (current_)
        for (Transition* t : current_->outgoing_)
            if (t->condition && t->condition->isEnabled()) fn(t->condition.get());
}

void StateMachine::Pause() {
    if (!running_ || paused_) return;
    paused_ = true;
    if (current_) current_->OnPause();
}

void StateMachine::Resume() { paused_ = false; }

void StateMachine::Stop() {
    if (!running_) return;
    if (current_) {
        EnableConditions(current_, false);
        current_->OnExit();
    }
    for (Transition* t : anyState_)
        if (t->condition) t->condition->Disable();
    current_ = nullptr;
    pending_ = nullptr;
    running_ = false;
    paused_ = false;
    fixedSubscribers_.clear();
    // Hooks are moved out and run last, when the machine already counts as stopped, so a hook that
    // adds hooks or starts the machine does not disturb this loop.
    auto hooks = std::move(stopHooks_);
    stopHooks_.clear();
    for (auto& h : hooks) h();
}

}  // namespace engine
