#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

class Variable;

// A kind of value a blackboard variable can hold, known by the name graph and
// template files use ("float", "int", "bool", "string", "object", "Vector3",
// "list<object>", "list<float>", "list<int>", "list<string>", "any", and the
// enums the game registers, e.g. "Car.CarState").
struct ValueType {
    std::string name;
    std::type_index type = typeid(void);
    bool numeric = false;  // int and float: ordered comparisons and adding
    std::function<std::unique_ptr<Variable>(std::string name)> create;
    // True when the JSON form is a plausible literal of this type.
    std::function<bool(const Json&)> accepts;

    static const ValueType* Find(std::string_view name);
    static const ValueType* Find(std::type_index type);
    template <class T>
    static const ValueType* Of() { return Find(std::type_index(typeid(T))); }
    template <class T>
    static void Register(const std::string& name);  // defined in Blackboard.h
};

// A named, typed value of a blackboard. The object stays the same for the
// blackboard's life, so holders may keep it (as a Ref) and write through it.
class Variable : public Object {
public:
    explicit Variable(std::string name) : name_(std::move(name)) {}
    std::string GetName() const override { return name_; }
    const std::string& name() const { return name_; }
    virtual const ValueType& valueType() const = 0;
    std::type_index type() const { return valueType().type; }

    virtual std::any GetAny() const = 0;
    // False when the value cannot become this variable's type.
    virtual bool SetAny(const std::any& value) = 0;
    // Reads a literal of this type; false when the JSON form does not fit.
    virtual bool ReadJson(const Json& value, ReadContext& ctx) = 0;
    // With a context, object values are written as references (copies of live objects).
    virtual Json ToJson(WriteContext* ctx = nullptr) const = 0;
    // Numbers only: the value as a double, and adding to it.
    virtual double AsNumber() const { return 0; }
    virtual void AddNumber(double) {}
    // Same type: equality and (numbers) ordering.
    virtual bool Equals(const Variable& other) const = 0;
    // Copies the value of a variable of the same type (the caller checked the type).
    virtual void AssignFrom(const Variable& other) = 0;
    virtual std::string ToString() const = 0;

private:
    std::string name_;
};

}  // namespace engine
