#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void ReadContext::Problem(const std::string& message) { Log::Warning(message); }

TypeRegistry& TypeRegistry::Get() {
    // Never taken apart: the program's end has no use for a description per type. Room for the
    // game's few hundred types from the start, so registering never rehashes.
    static TypeRegistry& registry = []() -> TypeRegistry& {
        auto* r = new TypeRegistry;
        r->hashed_.reserve(1024);
        r->byType_.reserve(1024);
        return *r;
    }();
    return registry;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
    auto it = hashed_.find(name);
    return it == hashed_.end() ? nullptr : it->second;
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
    auto placed = byName_.emplace(std::move(name), std::move(desc)).first;
    hashed_[placed->first] = raw;
    byType_[type] = raw;
    ++generation_;
    return *raw;
}

std::vector<const TypeDesc*> TypeRegistry::All() const {
    std::vector<const TypeDesc*> out;
    for (auto& [n, d] : byName_) out.push_back(d.get());
    return out;
}

const TypeDesc* TypeDesc::Base() const {
    // The base may register after this type: remember it only once found.
    if (!base_ && baseType) {
        const unsigned generation = TypeRegistry::Get().Generation();
        if (baseGeneration_ != generation) {
            baseGeneration_ = generation;
            base_ = TypeRegistry::Get().Find(*baseType);
        }
    }
    return base_;
}

// A field or method by name through the whole chain, remembered (misses too) until a type
// registers: members join a type while it registers, and a registration elsewhere may give it its base.
template <class Desc>
const Desc* TypeDesc::FindNamed(std::string_view name, std::vector<Desc> TypeDesc::*members,
                                NameCache<Desc>& cache, unsigned& cacheGeneration) const {
    const unsigned generation = TypeRegistry::Get().Generation();
    if (cacheGeneration != generation) {
        cache.clear();
        cacheGeneration = generation;
    }
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const Desc* found = nullptr;
    for (const TypeDesc* t = this; t && !found; t = t->Base())
        for (auto& m : t->*members)
            if (m.name == name) {
                found = &m;
                break;
            }
    cache.emplace(std::string(name), found);
    return found;
}

const FieldDesc* TypeDesc::FindField(std::string_view field) const {
    return FindNamed(field, &TypeDesc::fields, fieldsByName_, fieldsGeneration_);
}

const MethodDesc* TypeDesc::FindMethod(std::string_view method) const {
    return FindNamed(method, &TypeDesc::methods, methodsByName_, methodsGeneration_);
}

bool TypeDesc::IsA(const TypeDesc* other) const {
    for (const TypeDesc* t = this; t; t = t->Base())
        if (t == other) return true;
    return false;
}

}  // namespace engine
