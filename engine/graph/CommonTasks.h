#pragma once
// The general tasks every graph may use.
#include <string>

#include "engine/graph/Task.h"

namespace engine::graphtasks {

// Reads a virtual axis into a float variable, every frame or once.
class GetAxis : public ActionTask {
public:
    std::string axisName;
    float multiplier = 1;
    bool everyFrame = true;
    BBParameter<float> saveAs;
    std::string info() const override;
    static void Reflect(TaskInfo<GetAxis>& t);

protected:
    void OnUpdate() override;
};

// Names a variable of the blackboard (any type): {"$var": "Gas"}.
struct VariableRef {
    std::string name;
    Variable* var = nullptr;
    std::string Read(const Json& j);
    std::string Bind(Blackboard* bb);
};

// variable = value (a literal of the variable's type, or another variable of that type).
class SetVariable : public ActionTask {
public:
    VariableRef variable;
    DynamicValue value;
    std::string info() const override;
    static void Reflect(TaskInfo<SetVariable>& t);

protected:
    std::string OnBind() override;
    void OnExecute() override;
};

// variable += value x multiplier (x frame time when perSecond), once or every frame.
class AddVariable : public ActionTask {
public:
    VariableRef variable;
    DynamicValue value;
    float multiplier = 1;
    bool perSecond = false;
    bool everyFrame = false;
    std::string info() const override;
    static void Reflect(TaskInfo<AddVariable>& t);

protected:
    std::string OnBind() override;
    void OnUpdate() override;
};

// variable <op> value; ordering only for numbers.
class CompareVariable : public ConditionTask {
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    VariableRef variable;
    DynamicValue value;
    Op op = Op::Equal;
    std::string info() const override;
    static void Reflect(TaskInfo<CompareVariable>& t);

protected:
    std::string OnBind() override;
    bool OnCheck() override;
};

// Ends with success after a number of seconds (scaled).
class Wait : public ActionTask {
public:
    BBParameter<float> time{1.0f};
    std::string info() const override;
    static void Reflect(TaskInfo<Wait>& t);

protected:
    void OnUpdate() override;
};

// Writes a log line and ends.
class DebugLog : public ActionTask {
public:
    BBParameter<std::string> text;
    std::string level = "info";
    static void Reflect(TaskInfo<DebugLog>& t);

protected:
    void OnExecute() override;
};

// True once when the owner receives the named event (GraphOwner::SendEvent).
class CheckEvent : public ConditionTask {
public:
    std::string eventName;
    std::string info() const override { return "event '" + eventName + "'"; }
    void OnEvent(const std::string& name) override;
    static void Reflect(TaskInfo<CheckEvent>& t);
};

}  // namespace engine::graphtasks
