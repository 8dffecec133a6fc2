/*
 * Holds the table of value types and the blackboard's storage, file reading and writing. A
 * declaration in JSON names a type; the table turns that name into a description whose create
 * function makes the variable, and the variable then reads its own value. The built-in types enter
 * the table on the first lookup, other types whenever they are registered. Values that arrive
 * before their declaration wait in pendingValues_ until ReadVariables has run.
 */
#include "engine/graph/Blackboard.h"

#include <map>

#include "engine/core/Registration.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
// byType points into the nodes of byName, which a std::map never moves, so adding types leaves
// earlier pointers valid.
struct ValueTypeTable {
    std::map<std::string, ValueType, std::less<>> byName;
    std::map<std::type_index, const ValueType*> byType;
};
// Never taken apart: the program's end has no use for a description per type.
ValueTypeTable& Table() {
    static ValueTypeTable& table = *new ValueTypeTable;
    return table;
}

void RegisterBuiltIns();
struct BuiltIns {
    BuiltIns() { RegisterBuiltIns(); }
};
// Registers the built-in types once, on the first lookup. RegisterValueType must not call this: it
// runs while `once` is being constructed, and entering that again is undefined.
void EnsureBuiltIns() { static BuiltIns once; }
}  // namespace

void RegisterValueType(ValueType type) {
    auto& t = Table();
    // Copied out first, because type is moved from in the insert below. A name registered again is
    // overwritten in place, so pointers already handed out see the new description.
    std::string name = type.name;
    std::type_index ti = type.type;
    auto [it, fresh] = t.byName.insert_or_assign(name, std::move(type));
    (void)fresh;
    t.byType[ti] = &it->second;
}

const ValueType* ValueType::Find(std::string_view name) {
    EnsureBuiltIns();
    auto& t = Table();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ValueType* ValueType::Find(std::type_index type) {
    EnsureBuiltIns();
    auto& t = Table();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

namespace {
void RegisterBuiltIns() {
    ValueType::Register<float>("float");
    ValueType::Register<int>("int");
    ValueType::Register<bool>("bool");
    ValueType::Register<std::string>("string");
    ValueType::Register<Vector3>("Vector3");
    ValueType::Register<Ref<Object>>("object");
    ValueType::Register<std::vector<Ref<Object>>>("list<object>");
    ValueType::Register<std::vector<float>>("list<float>");
    ValueType::Register<std::vector<int>>("list<int>");
    ValueType::Register<std::vector<std::string>>("list<string>");
    ValueType::Register<std::any>("any");
}
}  // namespace

// A number, a list or an object with neither key gives null, so the caller cannot tell it from
// JSON null.
Object* ReadObjectValue(const Json& j, ReadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object() && j.contains("$ref")) return ctx.ResolveRef(j);
    // A resource is taken as a template (what graphs place: effects, parts).
    if (j.is_object() && j.contains("$res") && j["$res"].is_string())
        return ctx.LoadResource(j["$res"].get<std::string>(), typeid(Template));
    if (j.is_string()) return ctx.LoadResource(j.get<std::string>(), typeid(Template));
    return nullptr;
}

void ValueTraits<std::any>::Read(std::any& v, const Json& j, ReadContext& ctx) {
    // Integers are tested before numbers, because is_number is true for both: 5 is kept as an int,
    // 5.0 as a float. Null, lists and other objects empty the value.
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<int>();
    else if (j.is_number()) v = j.get<float>();
    else if (j.is_string()) v = j.get<std::string>();
    else if (j.is_object() && (j.contains("$ref") || j.contains("$res"))) v = Ref<Object>(ReadObjectValue(j, ctx));
    else v.reset();
}

Variable* Blackboard::GetVariable(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

Variable* Blackboard::AddVariable(const std::string& name, const ValueType& type) {
    // An existing variable of the same type comes back with its value untouched.
    if (Variable* v = GetVariable(name)) return v->type() == type.type ? v : nullptr;
    variables_.push_back(type.create(name));
    Variable* v = variables_.back().get();
    byName_[name] = v;
    return v;
}

// Drops the index entry, then destroys the variable itself. A pointer to it taken earlier must not
// be used afterwards.
bool Blackboard::RemoveVariable(std::string_view name) {
    auto it = byName_.find(name);
    if (it == byName_.end()) return false;
    Variable* v = it->second;
    byName_.erase(it);
    std::erase_if(variables_, [v](const std::unique_ptr<Variable>& p) { return p.get() == v; });
    return true;
}

void Blackboard::ReadVariables(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) {
        Log::Error("blackboard variables must be an object of name: {type, value}", this);
        return;
    }
    for (auto& [name, decl] : j.items()) {
        if (!decl.is_object() || !decl.contains("type") || !decl["type"].is_string()) {
            Log::Error("blackboard variable '" + name + "' needs a \"type\"", this);
            continue;
        }
        const std::string typeName = decl["type"].get<std::string>();
        const ValueType* type = ValueType::Find(typeName);
        if (!type) {
            Log::Error("blackboard variable '" + name + "' has unknown type '" + typeName + "'", this);
            continue;
        }
        Variable* v = GetVariable(name);
        // A variable of the same type is kept, so pointers to it survive a second declaration;
        // only a change of type replaces it.
        if (v && v->type() != type->type) {
            RemoveVariable(name);
            v = nullptr;
        }
        if (!v) v = AddVariable(name, *type);
        // Without a "value" the current value stays, and a refused one still leaves the variable
        // declared.
        if (auto value = decl.find("value"); value != decl.end() && !v->ReadJson(*value, ctx))
            Log::Error("blackboard variable '" + name + "': value " + value->dump() + " is not a " + typeName, this);
    }
    if (!pendingValues_.is_null()) {
        // Emptied before the call, because ReadValues puts names that are still undeclared back
        // into it. With Gas declared as 100 and 80 waiting, Gas ends at 80.
        Json values = std::move(pendingValues_);
        pendingValues_ = nullptr;
        ReadValues(values, ctx);
    }
}

void Blackboard::ReadValues(const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return;
    for (auto& [name, value] : j.items()) {
        Variable* v = GetVariable(name);
        if (!v) {
            // Declarations may come later in the same entry.
            if (pendingValues_.is_null()) pendingValues_ = Json::object();
            pendingValues_[name] = value;
            continue;
        }
        if (!v->ReadJson(value, ctx))
            Log::Error("blackboard value for '" + name + "': " + value.dump() + " is not a " + v->valueType().name, this);
    }
}

Json Blackboard::WriteVariables(WriteContext* ctx) const {
    Json out = Json::object();
    for (auto& v : variables_) out[v->name()] = Json{{"type", v->valueType().name}, {"value", v->ToJson(ctx)}};
    return out;
}

void Blackboard::Reflect(TypeInfo<Blackboard>& t) {
    {
        FieldDesc f;
        f.name = "variables";
        f.read = [](void* self, const Json& j, ReadContext& ctx) { static_cast<Blackboard*>(self)->ReadVariables(j, ctx); };
        f.write = [](const void* self, WriteContext& ctx) { return static_cast<const Blackboard*>(self)->WriteVariables(&ctx); };
        t.desc().fields.push_back(std::move(f));
    }
    {
        FieldDesc f;
        f.name = "values";
        f.read = [](void* self, const Json& j, ReadContext& ctx) { static_cast<Blackboard*>(self)->ReadValues(j, ctx); };
        // Writes no entries, since the "variables" field already carries the current values.
        f.write = [](const void*, WriteContext&) { return Json::object(); };
        t.desc().fields.push_back(std::move(f));
    }
}

}  // namespace engine

ENGINE_COMPONENT(engine::Blackboard)
