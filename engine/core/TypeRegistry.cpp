#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void ReadContext::Problem(const std::string& message) { Log::Warning(message); }

TypeRegistry& TypeRegistry::Get() {
    // Never taken apart: the program's end has no use for a description per type.
    static TypeRegistry& registry = *new TypeRegistry;
    return registry;
}

namespace {
size_t NameSlot(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

void TypeRegistry::Index() const {
    if (indexed_ == types_.size()) return;
    // Built whole, at twice the types or more, so probes stay short.
    size_t size = 64;
    while (size < types_.size() * 2) size *= 2;
    byName_.assign(size, nullptr);
    byType_.assign(size, nullptr);
    sorted_.clear();
    sorted_.reserve(types_.size());
    const size_t mask = size - 1;
    for (const TypeDesc& c : types_) {
        auto* d = const_cast<TypeDesc*>(&c);
        if (d->duplicate_) continue;
        size_t i = NameSlot(d->key_) & mask;
        for (; byName_[i]; i = (i + 1) & mask)
            if (byName_[i]->key_ == d->key_) break;
        if (byName_[i]) {
            // The first one stays; the later one is never handed out.
            Log::Error("type registered twice: " + std::string(d->key_));
            d->duplicate_ = true;
            continue;
        }
        byName_[i] = d;
        size_t j = d->type.hash_code() & mask;
        while (byType_[j] && byType_[j]->type != d->type) j = (j + 1) & mask;
        if (!byType_[j]) byType_[j] = d;
        sorted_.push_back(d);
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const TypeDesc* a, const TypeDesc* b) { return a->key_ < b->key_; });
    indexed_ = types_.size();
}

const TypeDesc* TypeRegistry::Complete(TypeDesc* d) const {
    if (d && !d->completed_) {
        d->completed_ = true;  // first: completing may look types up, this one among them
        d->name.assign(d->key_);
        if (d->complete_) d->complete_(*d);
    }
    return d;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
    Index();
    const size_t mask = byName_.size() - 1;
    for (size_t i = NameSlot(name) & mask; byName_[i]; i = (i + 1) & mask)
        if (byName_[i]->key_ == name) return Complete(byName_[i]);
    return nullptr;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
    Index();
    const size_t mask = byType_.size() - 1;
    for (size_t i = type.hash_code() & mask; byType_[i]; i = (i + 1) & mask)
        if (byType_[i]->type == type) return Complete(byType_[i]);
    return nullptr;
}

TypeDesc& TypeRegistry::Add(std::string_view name, std::type_index type, void (*complete)(TypeDesc&)) {
    TypeDesc& d = types_.emplace_back();
    d.key_ = name;
    d.type = type;
    d.complete_ = complete;
    ++generation_;
    return d;
}

std::vector<const TypeDesc*> TypeRegistry::All() const {
    Index();
    std::vector<const TypeDesc*> out;
    out.reserve(sorted_.size());
    for (TypeDesc* d : sorted_) out.push_back(Complete(d));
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
