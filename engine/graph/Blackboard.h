/*
 * Defines typed variables and the blackboard that owns them. ValueTraits holds the rules for each
 * value type, VariableOf<T> puts them behind the virtual Variable interface, and
 * ValueType::Register records how to create a VariableOf<T> from a type name. Code that knows the
 * type uses the template methods of Blackboard and reaches the value directly; graph tasks and
 * file reading work through Variable pointers. The blackboard owns its variables, so such pointers
 * live only as long as the variable stays in it.
 */
#pragma once
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/graph/Variable.h"

namespace engine {

// How one value type reads, writes, compares and prints (specialised below for
// objects, lists and std::any; plain types and named enums use the defaults).
template <class T>
struct ValueTraits {
    // The gate VariableOf::ReadJson uses before Read. An int refuses 2.0 while a float takes 2; an
    // enum takes any integer but only known names; a Vector3 is checked for three elements, not
    // for what they are.
    static bool Accepts(const Json& j) {
        if constexpr (std::is_same_v<T, bool>) return j.is_boolean();
        else if constexpr (std::is_same_v<T, int>) return j.is_number_integer();
        else if constexpr (std::is_arithmetic_v<T>) return j.is_number();
        else if constexpr (std::is_same_v<T, std::string>) return j.is_string();
        else if constexpr (std::is_enum_v<T>) return j.is_number_integer() || (j.is_string() && EnumParse<T>(j.get<std::string>()));
        else if constexpr (std::is_same_v<T, Vector3>) return j.is_array() && j.size() == 3;
        else return true;
    }
    static void Read(T& v, const Json& j, ReadContext& ctx) { FieldTraits<T>::Read(v, j, ctx); }
    static Json Write(const T& v) {
        if constexpr (std::is_enum_v<T>) return EnumName(v);
        else if constexpr (std::is_same_v<T, Vector3>) return Json::array({v.x, v.y, v.z});
        else return v;
    }
    static bool Equals(const T& a, const T& b) { return a == b; }
    static std::string ToString(const T& v) {
        if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_enum_v<T>) return EnumName(v);
        else if constexpr (std::is_arithmetic_v<T>) {
            // A stream prints 100.0f as "100", where std::to_string would give "100.000000".
            std::ostringstream s;
            s << v;
            return s.str();
        } else return Write(v).dump();
    }
};

// Objects of a template or scene ({"$ref"}), or a template resource ({"$res"}).
Object* ReadObjectValue(const Json& j, ReadContext& ctx);

// Accepts looks only at the shape, so an object with neither "$ref" nor "$res" passes and reads as
// null. Write gives just the name, which is not a reference; VariableOf::ToJson makes references
// itself when it has a context.
template <>
struct ValueTraits<Ref<Object>> {
    static bool Accepts(const Json& j) { return j.is_null() || j.is_object() || j.is_string(); }
    static void Read(Ref<Object>& v, const Json& j, ReadContext& ctx) { v = ReadObjectValue(j, ctx); }
    static Json Write(const Ref<Object>& v) { return v ? Json(v->GetName()) : Json(); }
    static bool Equals(const Ref<Object>& a, const Ref<Object>& b) { return a.get() == b.get(); }
    static std::string ToString(const Ref<Object>& v) { return v ? v->GetName() : "null"; }
};

template <class E>
struct ValueTraits<std::vector<E>> {
    // One bad element refuses the whole list: [1, "x"] is no list<int>, and the variable keeps its
    // old elements.
    static bool Accepts(const Json& j) {
        if (!j.is_array()) return false;
        for (auto& e : j)
            if (!ValueTraits<E>::Accepts(e)) return false;
        return true;
    }
    static void Read(std::vector<E>& v, const Json& j, ReadContext& ctx) {
        v.clear();
        if (!j.is_array()) return;
        for (auto& e : j) {
            E item{};
            ValueTraits<E>::Read(item, e, ctx);
            v.push_back(std::move(item));
        }
    }
    static Json Write(const std::vector<E>& v) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(ValueTraits<E>::Write(e));
        return out;
    }
    static bool Equals(const std::vector<E>& a, const std::vector<E>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!ValueTraits<E>::Equals(a[i], b[i])) return false;
        return true;
    }
    static std::string ToString(const std::vector<E>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + ValueTraits<E>::ToString(v[i]);
        return s + "]";
    }
};

template <>
struct ValueTraits<std::any> {
    static bool Accepts(const Json&) { return true; }
    static void Read(std::any& v, const Json& j, ReadContext& ctx);
    static Json Write(const std::any&) { return nullptr; }
    // std::any has no comparison of its own, so only two empty values are equal; a held value is
    // unequal even to itself.
    static bool Equals(const std::any& a, const std::any& b) { return !a.has_value() && !b.has_value(); }
    static std::string ToString(const std::any& v) { return v.has_value() ? "<value>" : "null"; }
};

template <class T>
class VariableOf final : public Variable {
public:
    using Variable::Variable;
    // Value-initialised, so a new number starts at 0, a bool at false and a list empty.
    T value{};

    const T& Get() const { return value; }
    void Set(const T& v) { value = v; }

    // T must be registered before the first call, as the result is dereferenced unchecked. The
    // cached pointer stays good because the type table is never destroyed and overwrites its
    // entries in place.
    const ValueType& valueType() const override {
        static const ValueType* cached = nullptr;
        if (!cached) cached = ValueType::Of<T>();
        return *cached;
    }
    std::any GetAny() const override { return value; }
    // Tries the exact type first, then the conversions T allows: an empty any clears an object
    // variable, an enum takes an int, numbers and strings go through ConvertArg. Vector3 and lists
    // take only their exact type. A false return leaves the value unchanged.
    bool SetAny(const std::any& a) override {
        if (auto p = std::any_cast<T>(&a)) {
            value = *p;
            return true;
        }
        if constexpr (std::is_same_v<T, std::any>) {
            value = a;
            return true;
        } else if constexpr (std::is_same_v<T, Ref<Object>>) {
            if (!a.has_value()) {
                value = nullptr;
                return true;
            }
            if (Object* o = detail::AnyToObject(a)) {
                value = o;
                return true;
            }
            return false;
        } else if constexpr (std::is_enum_v<T>) {
            if (auto i = ConvertArg<int>(&a)) {
                value = static_cast<T>(*i);
                return true;
            }
            return false;
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            if (auto v = ConvertArg<T>(&a)) {
                value = *v;
                return true;
            }
            return false;
        } else {
            return false;
        }
    }
    bool ReadJson(const Json& j, ReadContext& ctx) override {
        // Checked before Read, so refused JSON leaves the old value in place.
        if (!ValueTraits<T>::Accepts(j)) return false;
        ValueTraits<T>::Read(value, j, ctx);
        return true;
    }
    // With a context, objects and lists of objects become references; without one they fall
    // through to Write and give names.
    Json ToJson(WriteContext* ctx = nullptr) const override {
        if constexpr (std::is_same_v<T, Ref<Object>>) {
            if (ctx) return value ? ctx->RefFor(value.get()) : Json();
        } else if constexpr (std::is_same_v<T, std::vector<Ref<Object>>>) {
            if (ctx) {
                Json out = Json::array();
                for (auto& o : value) out.push_back(o ? ctx->RefFor(o.get()) : Json());
                return out;
            }
        }
        return ValueTraits<T>::Write(value);
    }
    // A bool counts as 0 or 1 and an enum as its underlying number; other types give 0.
    double AsNumber() const override {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) return static_cast<double>(value);
        else return 0;
    }
    // The sum is made in double and then cast, so an int drops the fraction: 10 plus -0.4 is 9.6
    // and is stored as 9, while 10 plus 0.4 stays 10. Bools, enums and the other types ignore the
    // call.
    void AddNumber(double d) override {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) value = static_cast<T>(value + d);
    }
    // Variables of different types are never equal, not even an int 1 and a float 1.
    bool Equals(const Variable& other) const override {
        auto* o = dynamic_cast<const VariableOf<T>*>(&other);
        return o && ValueTraits<T>::Equals(value, o->value);
    }
    std::string ToString() const override { return ValueTraits<T>::ToString(value); }
    // The cast is unchecked: other must be a VariableOf<T> of the same T, which the caller has to
    // ensure.
    void AssignFrom(const Variable& other) override { value = static_cast<const VariableOf<T>&>(other).value; }
};

template <class T>
void ValueType::Register(const std::string& name) {
    ValueType t;
    t.name = name;
    t.type = typeid(T);
    // Bool and enums are left out, so tasks that add or order values refuse them.
    t.numeric = (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    t.create = [](std::string n) -> std::unique_ptr<Variable> { return std::make_unique<VariableOf<T>>(std::move(n)); };
    t.accepts = [](const Json& j) { return ValueTraits<T>::Accepts(j); };
    // Declared here, inside namespace engine, so this template can reach the function in
    // Blackboard.cpp while the table itself stays private to that file.
    void RegisterValueType(ValueType type);
    RegisterValueType(std::move(t));
}

// For enums with ENGINE_ENUM_NAMES: one line at global scope in a .cpp.
//   ENGINE_GRAPH_ENUM(Car::CarState, "Car.CarState")
#ifndef ENGINE_REGISTRAR
#define ENGINE_REGISTRAR(...) \
    static const bool ENGINE_CONCAT(engineRegistered_, __LINE__) = (__VA_ARGS__, true);
#endif
// Runs during static initialisation. The table is built on its first use, so the order in which
// .cpp files register does not matter.
#define ENGINE_GRAPH_ENUM(T, NAME) ENGINE_REGISTRAR(::engine::ValueType::Register<T>(NAME))

// The table of named, typed variables an object's graph and the game's components share.
//
// In a template: {"type": "Blackboard", "variables": {"Gas": {"type": "float", "value": 100},
//   "myCarState": {"type": "Car.CarState", "value": "Ground"}, "parts": {"type": "list<object>",
//   "value": [{"$ref": "wheel1"}]}}, "values": {"Gas": 80}}.
// "values" sets values of variables already declared (handy as an override where a
// template is placed: {"$template": "Bus/car1", "components": [{"type": "Blackboard", "values": {...}}]}).
class Blackboard : public Behaviour {
public:
    // The variable, or null (also when it is of another type).
    Variable* GetVariable(std::string_view name) const;
    template <class T>
    VariableOf<T>* GetVariable(std::string_view name) const {
        return dynamic_cast<VariableOf<T>*>(GetVariable(name));
    }
    // No conversion takes place: asking for a float when the variable is an int gives the
    // fallback.
    template <class T>
    T GetValue(std::string_view name, T fallback = T{}) const {
        auto* v = GetVariable<T>(name);
        return v ? v->value : fallback;
    }
    // False (and logged) when the variable is missing or of another type.
    template <class T>
    bool SetValue(std::string_view name, const T& value) {
        if (auto* v = GetVariable<T>(name)) {
            v->value = value;
            return true;
        }
        // The types differ, so SetAny may still convert: an enum variable takes an int, and an
        // "any" variable takes whatever it is given.
        if (auto* any = GetVariable(name))
            if (any->SetAny(std::any(value))) return true;
        Log::Warning("blackboard has no " + std::string(ValueType::Of<T>() ? ValueType::Of<T>()->name : "such") +
                         " variable '" + std::string(name) + "'",
                     this);
        return false;
    }
    // Declares a variable (or returns the one of that name when the type matches; null when it does not).
    Variable* AddVariable(const std::string& name, const ValueType& type);
    template <class T>
    VariableOf<T>* AddVariable(const std::string& name, const T& initial = T{}) {
        const ValueType* t = ValueType::Of<T>();
        if (!t) return nullptr;
        // Passing a ValueType picks the untyped overload, which wins over this template. Unlike
        // that overload, this one also overwrites the value of a variable that already exists.
        auto* v = dynamic_cast<VariableOf<T>*>(AddVariable(name, *t));
        if (v) v->value = initial;
        return v;
    }
    bool RemoveVariable(std::string_view name);
    const std::vector<std::unique_ptr<Variable>>& variables() const { return variables_; }

    // File forms (see above).
    void ReadVariables(const Json& j, ReadContext& ctx);
    void ReadValues(const Json& j, ReadContext& ctx);
    Json WriteVariables(WriteContext* ctx = nullptr) const;

    static void Reflect(TypeInfo<Blackboard>& t);

private:
    // variables_ owns and byName_ indexes the same variables, so both must change together. The
    // unique_ptr keeps each address fixed while the vector grows; std::less<> lets a string_view
    // be looked up without building a string.
    std::vector<std::unique_ptr<Variable>> variables_;
    std::map<std::string, Variable*, std::less<>> byName_;
    Json pendingValues_;  // "values" read before "variables"
};

}  // namespace engine
