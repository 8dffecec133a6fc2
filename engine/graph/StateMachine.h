#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/Task.h"

namespace engine {

class StateMachine;
class State;

// Ordered action tasks, run one after another or all at once.
class ActionList {
public:
    enum class Mode { Sequence, Parallel };
    Mode mode = Mode::Sequence;
    std::vector<std::unique_ptr<ActionTask>> actions;

    // One step: starts or updates the tasks. Success or failure once all have ended.
    TaskStatus Execute();
    void Stop();
    void Pause();
    bool isRunning() const { return running_; }

private:
    bool running_ = false;
    size_t current_ = 0;
    std::vector<TaskStatus> results_;
};

// Several conditions as one ({"all": [...]} or {"any": [...]} in files).
class ConditionList : public ConditionTask {
public:
    bool requireAll = true;
    std::vector<std::unique_ptr<ConditionTask>> conditions;
    std::string info() const override;
    void OnTriggerEnter(Collider* c) override;
    void OnTriggerStay(Collider* c) override;
    void OnTriggerExit(Collider* c) override;
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;
    void OnEvent(const std::string& e) override;

protected:
    bool OnCheck() override;
    void OnEnable() override;
    void OnDisable() override;
};

struct Transition {
    enum class OnFinish { No, Success, Failure, Any };
    State* from = nullptr;  // null: from any state
    State* to = nullptr;
    std::unique_ptr<ConditionTask> condition;
    OnFinish onFinish = OnFinish::No;
    bool allowToSelf = false;  // any-state transitions into the current state
    // Success while it is the transition the target state was entered by.
    TaskStatus status = TaskStatus::Failure;
};

// A node of the state machine. Action states run their list; custom states
// (registered by type name) override the hooks.
class State {
public:
    virtual ~State() = default;
    std::string name;
    ActionList actions;
    bool repeat = false;  // action states: run the list again each time it ends

    StateMachine* machine() const { return machine_; }
    TaskStatus status() const { return status_; }
    bool isFinished() const { return status_ == TaskStatus::Success || status_ == TaskStatus::Failure; }
    const std::vector<Transition*>& outgoing() const { return outgoing_; }
    const std::vector<Transition*>& incoming() const { return incoming_; }

    // Called when the graph is built (files may leave the list empty).
    virtual void OnValidate() {}
    virtual void OnEnter();
    virtual void OnUpdate();
    virtual void OnExit();
    virtual void OnPause();

protected:
    // Marks the state done; the machine then looks at its finish transitions.
    void Finish(bool success);

private:
    friend class StateMachine;
    StateMachine* machine_ = nullptr;
    TaskStatus status_ = TaskStatus::Resting;
    std::vector<Transition*> outgoing_;
    std::vector<Transition*> incoming_;
};

struct StateDesc {
    std::string name;
    std::function<std::unique_ptr<State>()> create;
    std::vector<TaskFieldDesc> fields;  // plain values only (read like task fields)
};

class StateRegistry {
public:
    static StateRegistry& Get();
    const StateDesc* Find(std::string_view name) const;
    StateDesc& Add(const std::string& name);

private:
    std::map<std::string, std::unique_ptr<StateDesc>, std::less<>> byName_;
};

template <class T>
class StateInfo {
public:
    explicit StateInfo(StateDesc& d) : desc_(d) {}
    template <class V>
    StateInfo& field(const std::string& name, V T::*member) {
        TaskFieldDesc f;
        f.name = name;
        f.read = [member](void* self, const Json& j, ReadContext& ctx) -> std::string {
            if (!ValueTraits<V>::Accepts(j)) return "value " + j.dump() + " does not fit this field";
            FieldTraits<V>::Read(static_cast<T*>(static_cast<State*>(self))->*member, j, ctx);
            return {};
        };
        desc_.fields.push_back(std::move(f));
        return *this;
    }

private:
    StateDesc& desc_;
};

template <class T>
void RegisterStateType(const char* name) {
    static_assert(std::is_base_of_v<State, T>);
    StateDesc& d = StateRegistry::Get().Add(name);
    d.create = [] { return std::unique_ptr<State>(new T()); };
    StateInfo<T> info(d);
    if constexpr (requires { T::Reflect(info); }) T::Reflect(info);
}

// A running graph: a state machine over the owner's blackboard, built from a graph file.
class StateMachine {
public:
    std::string path;  // the file it came from (messages)
    std::vector<std::unique_ptr<State>> states;
    std::vector<std::unique_ptr<Transition>> transitions;
    State* startState = nullptr;

    State* current() const { return current_; }
    State* FindState(std::string_view name) const;
    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    GameObject* owner() const { return owner_.get(); }
    Blackboard* blackboard() const { return blackboard_; }

    void Start();
    void Update();
    void FixedUpdate();  // the physics-step event
    void Pause();
    void Resume();
    void Stop();

    // Enters a state from inside a state's update (applied when that update returns).
    void RequestEnter(State* state);
    // Enters a state now (leaving the current one). `via` is the transition taken, if any.
    void Enter(State* state, Transition* via);

    // Owner events, forwarded to the enabled conditions.
    void ForEachEnabledCondition(const std::function<void(ConditionTask*)>& fn);

    // Physics-step subscribers (tasks call Subscribe/UnsubscribeFixedUpdate).
    void AddFixedUpdate(Task* task);
    void RemoveFixedUpdate(Task* task);

    // Building.
    void SetOwner(GameObject* owner, Blackboard* bb) {
        owner_ = owner;
        blackboard_ = bb;
    }
    void Link();  // fills each state's incoming and outgoing lists

    // Work the machine may schedule that must go when it stops (delayed posts and the like).
    void AddStopHook(std::function<void()> fn) { stopHooks_.push_back(std::move(fn)); }

private:
    bool CheckTransitions(bool finishedOnly);
    bool TakeIfReady(Transition* t, bool finishedOnly);
    void EnableConditions(State* s, bool on);

    Ref<GameObject> owner_;
    Blackboard* blackboard_ = nullptr;
    State* current_ = nullptr;
    State* pending_ = nullptr;
    bool running_ = false;
    bool paused_ = false;
    bool inUpdate_ = false;
    int enterDepth_ = 0;
    int startFrame_ = -1;  // the start state had its first update when entered
    std::vector<Task*> fixedSubscribers_;
    bool fixedDirty_ = false;
    std::vector<Transition*> anyState_;
    std::vector<std::function<void()>> stopHooks_;
};

}  // namespace engine

// Custom states: ENGINE_GRAPH_STATE(ActionStateBackLast) in the .cpp (see ENGINE_TASK).
#define ENGINE_GRAPH_STATE(T) ENGINE_REGISTRAR(::engine::RegisterStateType<T>(#T))
#define ENGINE_GRAPH_STATE_AS(T, NAME) ENGINE_REGISTRAR(::engine::RegisterStateType<T>(NAME))
