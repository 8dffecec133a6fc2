#pragma once
#include <any>
#include <string>

#include "engine/graph/Blackboard.h"

namespace engine {

// A task value that is a literal of the graph file or bound to a blackboard
// variable ({"$var": "Gas"}). Reads and writes go to the variable when bound.
template <class T>
class BBParameter {
public:
    BBParameter() = default;
    BBParameter(T literal) : literal_(std::move(literal)) {}

    const T& value() const { return var_ ? var_->value : literal_; }
    void set(const T& v) {
        if (var_) var_->value = v;
        else literal_ = v;
    }
    bool isBound() const { return var_ != nullptr; }
    bool isNone() const {
        if constexpr (std::is_same_v<T, Ref<Object>>) return !value();
        else return false;
    }
    const std::string& name() const { return name_; }
    VariableOf<T>* variable() const { return var_; }

    // Set up by the graph loader.
    void SetName(std::string name) { name_ = std::move(name); }
    T& literal() { return literal_; }
    // Null error when bound; otherwise why not.
    std::string Bind(Blackboard* bb) {
        var_ = nullptr;
        if (name_.empty()) return {};
        Variable* v = bb ? bb->GetVariable(name_) : nullptr;
        if (!v) return "no variable '" + name_ + "' on the blackboard";
        var_ = dynamic_cast<VariableOf<T>*>(v);
        if (!var_) {
            const ValueType* want = ValueType::Of<T>();
            return "variable '" + name_ + "' is a " + v->valueType().name + ", not a " + (want ? want->name : "?");
        }
        return {};
    }

private:
    T literal_{};
    std::string name_;
    VariableOf<T>* var_ = nullptr;
};

// Any value: binds to a variable of any type, read as std::any.
template <>
class BBParameter<std::any> {
public:
    std::any value() const { return var_ ? var_->GetAny() : literal_; }
    void set(const std::any& v) {
        if (var_) var_->SetAny(v);
        else literal_ = v;
    }
    bool isBound() const { return var_ != nullptr; }
    const std::string& name() const { return name_; }
    Variable* variable() const { return var_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::any& literal() { return literal_; }
    std::string Bind(Blackboard* bb) {
        var_ = nullptr;
        if (name_.empty()) return {};
        var_ = bb ? bb->GetVariable(name_) : nullptr;
        return var_ ? std::string() : "no variable '" + name_ + "' on the blackboard";
    }

private:
    std::any literal_;
    std::string name_;
    Variable* var_ = nullptr;
};

// A value whose type is the type of the variable it sits next to (SetVariable,
// CompareVariable): the literal is read once the variable's type is known.
class DynamicValue {
public:
    Json literal;
    std::string varName;
    // Bound to a variable, or a private variable holding the literal.
    Variable* get() const { return var_; }
    std::string Bind(Blackboard* bb, const ValueType& type);

private:
    Variable* var_ = nullptr;
    std::unique_ptr<Variable> own_;
};

}  // namespace engine
