#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/graph/Parameter.h"

namespace engine {

class Task;
class StateMachine;
class Collider;
struct Collision;

// Reads field values of tasks from graph files: resources load, scene references do not exist there.
class GraphReadContext : public ReadContext {
public:
    Object* ResolveRef(const Json&) override { return nullptr; }
    Object* LoadResource(const std::string& path, const std::type_info& type) override;
};

// One field of a task type, as graph files name it.
struct TaskFieldDesc {
    std::string name;
    bool bindable = false;       // a BBParameter: literal or {"$var": name}
    // Reads the literal or the variable name; returns an error text or empty.
    std::function<std::string(void* self, const Json&, ReadContext&)> read;  // self: the Task* or State*
    // Binds to the blackboard; returns an error text or empty.
    std::function<std::string(Task*, Blackboard*)> bind;
};

struct TaskDesc {
    std::string name;
    bool isCondition = false;
    std::string agentType;  // component type name resolved on the owner; empty for none
    bool agentOptional = false;
    std::function<std::unique_ptr<Task>()> create;
    std::vector<TaskFieldDesc> fields;
    const TaskDesc* baseDesc = nullptr;
    const TaskFieldDesc* FindField(std::string_view field) const;
};

class TaskRegistry {
public:
    static TaskRegistry& Get();
    const TaskDesc* Find(std::string_view name) const;
    TaskDesc& Add(const std::string& name);
    std::vector<std::string> Names() const;

private:
    std::map<std::string, std::unique_ptr<TaskDesc>, std::less<>> byName_;
};

// Builds a task type's description inside its static Reflect.
template <class T>
class TaskInfo {
public:
    explicit TaskInfo(TaskDesc& d) : desc_(d) {}

    // The agent: a component of the owner by registered type name ("Transform" for the transform).
    // An optional agent may be missing; the task then runs without one.
    TaskInfo& agent(const std::string& typeName, bool optional = false) {
        desc_.agentType = typeName;
        desc_.agentOptional = optional;
        return *this;
    }
    // A blackboard parameter.
    template <class V>
    TaskInfo& param(const std::string& name, BBParameter<V> T::*member) {
        TaskFieldDesc f;
        f.name = name;
        f.bindable = true;
        f.read = [member](void* self, const Json& j, ReadContext& ctx) -> std::string {
            auto& p = static_cast<T*>(static_cast<Task*>(self))->*member;
            if (j.is_object() && j.contains("$var")) {
                if (!j["$var"].is_string() || j["$var"].get<std::string>().empty()) return "\"$var\" needs a variable name";
                p.SetName(j["$var"].get<std::string>());
                return {};
            }
            if constexpr (std::is_same_v<V, std::any>) {
                ValueTraits<std::any>::Read(p.literal(), j, ctx);
            } else {
                if (!ValueTraits<V>::Accepts(j)) return "value " + j.dump() + " is not a " + (ValueType::Of<V>() ? ValueType::Of<V>()->name : std::string("value"));
                ValueTraits<V>::Read(p.literal(), j, ctx);
            }
            return {};
        };
        f.bind = [member](Task* t, Blackboard* bb) { return (static_cast<T*>(t)->*member).Bind(bb); };
        desc_.fields.push_back(std::move(f));
        return *this;
    }
    // A plain value set in the graph file.
    template <class V>
    TaskInfo& field(const std::string& name, V T::*member) {
        TaskFieldDesc f;
        f.name = name;
        f.read = [member](void* self, const Json& j, ReadContext& ctx) -> std::string {
            if (j.is_object() && j.contains("$var")) return "this field takes a value, not a variable";
            if (!ValueTraits<V>::Accepts(j)) return "value " + j.dump() + " does not fit this field";
            FieldTraits<V>::Read(static_cast<T*>(static_cast<Task*>(self))->*member, j, ctx);
            return {};
        };
        desc_.fields.push_back(std::move(f));
        return *this;
    }
    // A field the task reads itself (its own Bind sees the stored JSON).
    TaskInfo& custom(const std::string& name, std::function<std::string(T&, const Json&, ReadContext&)> read) {
        TaskFieldDesc f;
        f.name = name;
        f.read = [read](void* self, const Json& j, ReadContext& ctx) {
            return read(*static_cast<T*>(static_cast<Task*>(self)), j, ctx);
        };
        desc_.fields.push_back(std::move(f));
        return *this;
    }
    template <class B>
    TaskInfo& base();

private:
    TaskDesc& desc_;
};

enum class TaskStatus { Resting, Running, Success, Failure };

// Base of action and condition tasks. The graph creates one per node, reads its
// fields, binds its parameters to the owner's blackboard and gives it an agent.
class Task {
public:
    virtual ~Task() = default;
    const TaskDesc* desc() const { return desc_; }
    const std::string& typeName() const;

    // The component of the owner the task's type asks for (null without one).
    Component* agent() const { return agent_.get(); }
    template <class C>
    C* agentAs() const { return dynamic_cast<C*>(agent_.get()); }
    GameObject* ownerObject() const { return owner_.get(); }
    Blackboard* blackboard() const { return blackboard_; }
    StateMachine* graph() const { return graph_; }
    // Whether the agent the task asks for was found.
    bool HasAgent() const { return desc_ && (desc_->agentType.empty() || desc_->agentOptional || agent_); }

    // Display text of the node.
    virtual std::string info() const;

    // Set-up by the graph loader.
    void Init(const TaskDesc* desc, StateMachine* graph, GameObject* owner, Blackboard* bb);
    // Binds every parameter and the task's own values; returns "field: error" texts.
    std::vector<std::string> Bind();

protected:
    // Extra binding of a task (DynamicValue fields and the like).
    virtual std::string OnBind() { return {}; }
    // Every physics step while subscribed (the owner's physics-step event).
    virtual void OnFixedUpdate() {}
    void SubscribeFixedUpdate();
    void UnsubscribeFixedUpdate();

private:
    friend class StateMachine;
    const TaskDesc* desc_ = nullptr;
    StateMachine* graph_ = nullptr;
    Ref<GameObject> owner_;
    Ref<Component> agent_;
    Blackboard* blackboard_ = nullptr;
};

// A step of an action list: starts, runs every frame, ends with success or
// failure, or runs until stopped.
class ActionTask : public Task {
public:
    TaskStatus status() const { return status_; }
    bool isRunning() const { return status_ == TaskStatus::Running; }
    bool isPaused() const { return paused_; }
    // Seconds (scaled) since the task started.
    float elapsedTime() const { return elapsed_; }

    // Runner side: starts the task when it is not running, else updates it.
    TaskStatus Execute();
    // Ends a running task without a result.
    void Stop();
    void Pause();

protected:
    virtual void OnExecute() {}
    virtual void OnUpdate() {}
    virtual void OnStop() {}
    virtual void OnPause() {}
    void EndAction(bool success = true);

private:
    TaskStatus status_ = TaskStatus::Resting;
    bool paused_ = false;
    float elapsed_ = 0;
};

// A test a transition or a list asks. Polled, or reporting true once when an event arrives.
class ConditionTask : public Task {
public:
    bool invert = false;
    bool Check();
    // The graph enables the conditions of the current state's transitions; only they get events.
    void Enable();
    void Disable();
    bool isEnabled() const { return enabled_; }

    // Events of the owner, forwarded while enabled.
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnEvent(const std::string&) {}

protected:
    virtual bool OnCheck() { return false; }
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The next check reports this value (before inversion), once.
    void YieldReturn(bool value);

private:
    bool enabled_ = false;
    int yielded_ = -1;  // -1 none, 0 false, 1 true
};

template <class T>
void RegisterTaskType(const char* name) {
    static_assert(std::is_base_of_v<Task, T>);
    TaskDesc& d = TaskRegistry::Get().Add(name);
    d.isCondition = std::is_base_of_v<ConditionTask, T>;
    d.create = [] { return std::unique_ptr<Task>(new T()); };
    if constexpr (std::is_base_of_v<ConditionTask, T>) {
        TaskFieldDesc inv;
        inv.name = "invert";
        inv.read = [](void* self, const Json& j, ReadContext&) -> std::string {
            if (!j.is_boolean()) return "value " + j.dump() + " does not fit this field";
            static_cast<ConditionTask*>(static_cast<Task*>(self))->invert = j.get<bool>();
            return {};
        };
        d.fields.push_back(std::move(inv));
    }
    TaskInfo<T> info(d);
    if constexpr (requires { T::Reflect(info); }) T::Reflect(info);
}

template <class T>
template <class B>
TaskInfo<T>& TaskInfo<T>::base() {
    TaskInfo<B> inner(desc_);
    B::Reflect(inner);
    return *this;
}

}  // namespace engine

// Registration lines, one per type at the start of a line in its .cpp:
//   ENGINE_TASK(Wait)   ENGINE_TASK_AS(Car::FixRotation, "Car.FixRotation")
// They expand like ENGINE_COMPONENT, so the build's registration step can collect them too.
#ifndef ENGINE_REGISTRAR
#define ENGINE_REGISTRAR(...) \
    static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = (__VA_ARGS__, true);
#endif
#define ENGINE_TASK(T) ENGINE_REGISTRAR(::engine::RegisterTaskType<T>(#T))
#define ENGINE_TASK_AS(T, NAME) ENGINE_REGISTRAR(::engine::RegisterTaskType<T>(NAME))
