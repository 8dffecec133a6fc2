#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ReadContext::Problem(const std::string& message) { Log::Warning(message); }

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

TypeDesc& TypeRegistry::Add(std::string name, std::type_index type) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        Log::Error("type registered twice: " + name);
        return *it->second;
    }
    auto desc = std::make_unique<TypeDesc>();
    desc->name = name;
    desc->type = type;
    TypeDesc* raw = desc.get();
    byName_.emplace(std::move(name), std::move(desc));
    byType_[type] = raw;
    return *raw;
}

std::vector<const TypeDesc*> TypeRegistry::All() const {
    std::vector<const TypeDesc*> out;
    for (auto& [n, d] : byName_) out.push_back(d.get());
    return out;
}

const TypeDesc* TypeDesc::Base() const {
    return baseType ? TypeRegistry::Get().Find(*baseType) : nullptr;
}

const FieldDesc* TypeDesc::FindField(std::string_view field) const {
    for (const TypeDesc* t = this; t; t = t->Base())
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodDesc* TypeDesc::FindMethod(std::string_view method) const {
    for (const TypeDesc* t = this; t; t = t->Base())
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeDesc::IsA(const TypeDesc* other) const {
    for (const TypeDesc* t = this; t; t = t->Base())
        if (t == other) return true;
    return false;
}

}  // namespace engine
