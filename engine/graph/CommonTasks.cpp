/*
 * Implements the stock graph tasks that read input, change or compare blackboard variables, wait,
 * log and react to events. The functions given to Reflect take a task's fields from JSON; for
 * tasks that name a variable, OnBind then resolves it to a pointer and checks types, and the run
 * methods use that pointer without checking again. OnBind must therefore have succeeded before
 * they run. Reading and binding report errors as text, with an empty string for success.
 */
#include "engine/graph/CommonTasks.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine::graphtasks {

namespace {
// A literal is kept as raw JSON, because the type it must have is known only once the target
// variable is bound.
std::string ReadDynamic(DynamicValue& v, const Json& j) {
    if (j.is_object() && j.contains("$var")) {
        if (!j["$var"].is_string()) return "\"$var\" needs a variable name";
        v.varName = j["$var"].get<std::string>();
    } else {
        v.literal = j;
    }
    return {};
}
}  // namespace

std::string VariableRef::Read(const Json& j) {
    if (!j.is_object() || !j.contains("$var") || !j["$var"].is_string()) return "needs a variable: {\"$var\": name}";
    name = j["$var"].get<std::string>();
    return {};
}

std::string VariableRef::Bind(Blackboard* bb) {
    // Cleared first, so a failed bind leaves no pointer from an earlier blackboard. A null
    // blackboard is reported like a missing variable.
    var = nullptr;
    if (name.empty()) return "field 'variable': missing";
    var = bb ? bb->GetVariable(name) : nullptr;
    return var ? std::string() : "field 'variable': no variable '" + name + "' on the blackboard";
}

// ---- GetAxis ----

std::string GetAxis::info() const { return "Get axis '" + axisName + "'"; }

void GetAxis::OnUpdate() {
    saveAs.set(Input::GetAxis(axisName) * multiplier);
    // With everyFrame set the task does not end itself and writes the axis again on each update.
    if (!everyFrame) EndAction(true);
}

void GetAxis::Reflect(TaskInfo<GetAxis>& t) {
    t.field("axisName", &GetAxis::axisName)
        .field("multiplier", &GetAxis::multiplier)
        .field("everyFrame", &GetAxis::everyFrame)
        .param("saveAs", &GetAxis::saveAs);
}

// ---- SetVariable ----

std::string SetVariable::info() const { return variable.name + " = " + (value.get() ? value.get()->ToString() : "?"); }

std::string SetVariable::OnBind() {
    // The variable comes first, because its type decides how the value is bound; var is null until
    // this succeeds.
    if (auto e = variable.Bind(blackboard()); !e.empty()) return e;
    if (auto e = value.Bind(blackboard(), variable.var->valueType()); !e.empty()) return "field 'value': " + e;
    return {};
}

void SetVariable::OnExecute() {
    // AssignFrom casts without a check and relies on OnBind having bound the value with the
    // variable's own type.
    variable.var->AssignFrom(*value.get());
    EndAction(true);
}

void SetVariable::Reflect(TaskInfo<SetVariable>& t) {
    t.custom("variable", [](SetVariable& s, const Json& j, ReadContext&) { return s.variable.Read(j); })
        .custom("value", [](SetVariable& s, const Json& j, ReadContext&) { return ReadDynamic(s.value, j); });
}

// ---- AddVariable ----

std::string AddVariable::info() const { return variable.name + " += " + (value.get() ? value.get()->ToString() : "?"); }

std::string AddVariable::OnBind() {
    if (auto e = variable.Bind(blackboard()); !e.empty()) return e;
    // AddNumber ignores types that are not numeric, so without this check the task would run and
    // change nothing.
    if (!variable.var->valueType().numeric)
        return "field 'variable': '" + variable.name + "' is a " + variable.var->valueType().name + ", not a number";
    if (auto e = value.Bind(blackboard(), variable.var->valueType()); !e.empty()) return "field 'value': " + e;
    return {};
}

void AddVariable::OnUpdate() {
    // For a value of 10, a multiplier of -1 and perSecond with a delta time of 0.02, d is -0.2,
    // and a float at 100 becomes 99.8. An int variable drops the fraction on each update, so small
    // steps do not add up there.
    double d = value.get()->AsNumber() * multiplier;
    if (perSecond) d *= Time::deltaTime();
    variable.var->AddNumber(d);
    if (!everyFrame) EndAction(true);
}

void AddVariable::Reflect(TaskInfo<AddVariable>& t) {
    t.custom("variable", [](AddVariable& s, const Json& j, ReadContext&) { return s.variable.Read(j); })
        .custom("value", [](AddVariable& s, const Json& j, ReadContext&) { return ReadDynamic(s.value, j); })
        .field("multiplier", &AddVariable::multiplier)
        .field("perSecond", &AddVariable::perSecond)
        .field("everyFrame", &AddVariable::everyFrame);
}

// ---- CompareVariable ----

namespace {
const char* OpText(CompareVariable::Op op) {
    switch (op) {
        case CompareVariable::Op::Equal: return "==";
        case CompareVariable::Op::NotEqual: return "!=";
        case CompareVariable::Op::Less: return "<";
        case CompareVariable::Op::LessOrEqual: return "<=";
        case CompareVariable::Op::Greater: return ">";
        case CompareVariable::Op::GreaterOrEqual: return ">=";
    }
    return "?";
}
}  // namespace

std::string CompareVariable::info() const {
    return variable.name + " " + OpText(op) + " " + (value.get() ? value.get()->ToString() : "?");
}

std::string CompareVariable::OnBind() {
    if (auto e = variable.Bind(blackboard()); !e.empty()) return e;
    // Equality works for any type, but order needs a number: AsNumber gives 0 for strings and
    // lists, so "<" would compare 0 with 0. Bools and enums are refused too, as they are not
    // marked numeric.
    if (op != Op::Equal && op != Op::NotEqual && !variable.var->valueType().numeric)
        return "field 'op': '" + variable.name + "' is a " + variable.var->valueType().name + ", which has no order";
    if (auto e = value.Bind(blackboard(), variable.var->valueType()); !e.empty()) return "field 'value': " + e;
    return {};
}

bool CompareVariable::OnCheck() {
    const Variable& a = *variable.var;
    const Variable& b = *value.get();
    // Equality compares the full values through Equals and not through AsNumber, so strings and
    // lists work. Floats must match exactly; there is no tolerance.
    if (op == Op::Equal) return a.Equals(b);
    if (op == Op::NotEqual) return !a.Equals(b);
    double x = a.AsNumber(), y = b.AsNumber();
    switch (op) {
        case Op::Less: return x < y;
        case Op::LessOrEqual: return x <= y;
        case Op::Greater: return x > y;
        case Op::GreaterOrEqual: return x >= y;
        default: return false;
    }
}

void CompareVariable::Reflect(TaskInfo<CompareVariable>& t) {
    t.custom("variable", [](CompareVariable& s, const Json& j, ReadContext&) { return s.variable.Read(j); })
        .custom("value", [](CompareVariable& s, const Json& j, ReadContext&) { return ReadDynamic(s.value, j); })
        .custom("op", [](CompareVariable& s, const Json& j, ReadContext&) -> std::string {
            static const std::pair<const char*, Op> ops[] = {{"==", Op::Equal},      {"!=", Op::NotEqual},
                                                             {"<", Op::Less},        {"<=", Op::LessOrEqual},
                                                             {">", Op::Greater},     {">=", Op::GreaterOrEqual}};
            // Only these exact strings are taken; anything else returns the error and leaves op as
            // it was.
            if (j.is_string())
                for (auto& [text, o] : ops)
                    if (j == text) {
                        s.op = o;
                        return {};
                    }
            return "value " + j.dump() + " is not one of == != < <= > >=";
        });
}

// ---- Wait ----

std::string Wait::info() const { return "Wait " + ValueTraits<float>::ToString(time.value()) + " sec."; }

// The time is read again on each update. Because of >=, a time of 0 ends on the first update; a
// wait of 1 is still running at 0.98 and ends at 1.01 if that is the next update, so it can
// overshoot by up to one frame.
void Wait::OnUpdate() {
    if (elapsedTime() >= time.value()) EndAction(true);
}

void Wait::Reflect(TaskInfo<Wait>& t) { t.param("time", &Wait::time); }

// ---- DebugLog ----

void DebugLog::OnExecute() {
    // A level other than "error" or "warning", misspelled ones included, logs as info.
    if (level == "error") Log::Error(text.value(), ownerObject());
    else if (level == "warning") Log::Warning(text.value(), ownerObject());
    else Log::Info(text.value(), ownerObject());
    EndAction(true);
}

void DebugLog::Reflect(TaskInfo<DebugLog>& t) { t.param("text", &DebugLog::text).field("level", &DebugLog::level); }

// ---- CheckEvent ----

void CheckEvent::OnEvent(const std::string& name) {
    // The match is exact and case-sensitive. Other events are ignored and do not yield false.
    if (name == eventName) YieldReturn(true);
}

void CheckEvent::Reflect(TaskInfo<CheckEvent>& t) { t.field("eventName", &CheckEvent::eventName); }

}  // namespace engine::graphtasks

// The task's name is given apart from its class, so renaming a class does not change the string.
ENGINE_TASK_AS(engine::graphtasks::GetAxis, "GetAxis")
ENGINE_TASK_AS(engine::graphtasks::SetVariable, "SetVariable")
ENGINE_TASK_AS(engine::graphtasks::AddVariable, "AddVariable")
ENGINE_TASK_AS(engine::graphtasks::CompareVariable, "CompareVariable")
ENGINE_TASK_AS(engine::graphtasks::Wait, "Wait")
ENGINE_TASK_AS(engine::graphtasks::DebugLog, "DebugLog")
ENGINE_TASK_AS(engine::graphtasks::CheckEvent, "CheckEvent")
