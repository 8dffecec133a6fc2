#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void ReadContext::Problem(const std::string& message) { Log::Warning(message); }

TypeRegistry& TypeRegistry::Get() {
    // Never taken apart: the program's end has no use for a description per type. Room for the
    // game's few hundred types from the start.
    static TypeRegistry& registry = [] () -> TypeRegistry& {
        auto* r = new TypeRegistry;
        r->listed_.reserve(1024);
        return *r;
    }();
    return registry;
}

namespace {
size_t NameSlot(std::string_view name) { return std::hash<std::string_view>{}(name); }
}  // namespace

void TypeRegistry::Index() const {
    if (indexed_ == listed_.size()) return;
    // Built whole, at twice the types or more, so probes stay short.
    size_t size = 64;
    while (size < listed_.size() * 2) size *= 2;
    byName_.assign(size, 0);
    byType_.assign(size, 0);
    sorted_.clear();
    sorted_.reserve(listed_.size());
    const size_t mask = size - 1;
    for (size_t k = 0; k < listed_.size(); ++k) {
        Listed& t = listed_[k];
        if (t.duplicate) continue;
        size_t i = NameSlot(t.name) & mask;
        for (; byName_[i]; i = (i + 1) & mask)
            if (listed_[byName_[i] - 1].name == t.name) break;
        if (byName_[i]) {
            // The first one stays; the later one is never handed out.
            Log::Error("type registered twice: " + std::string(t.name));
            t.duplicate = true;
            continue;
        }
        const int entry = static_cast<int>(k) + 1;
        byName_[i] = entry;
        size_t j = t.type.hash_code() & mask;
        while (byType_[j] && listed_[byType_[j] - 1].type != t.type) j = (j + 1) & mask;
        if (!byType_[j]) byType_[j] = entry;
        sorted_.push_back(entry);
    }
    std::sort(sorted_.begin(), sorted_.end(),
              [this](int a, int b) { return listed_[a - 1].name < listed_[b - 1].name; });
    indexed_ = listed_.size();
}

const TypeDesc* TypeRegistry::Complete(Listed* t) const {
    if (TypeDesc* known = t->desc) return known;
    // Placed first: completing may look types up, this one among them.
    TypeDesc& d = descs_.emplace_back();
    d.name.assign(t->name);
    d.type = t->type;
    t->desc = &d;
    if (t->complete) t->complete(d);
    return &d;
}

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
    Index();
    const size_t mask = byName_.size() - 1;
    for (size_t i = NameSlot(name) & mask; byName_[i]; i = (i + 1) & mask)
        if (Listed& t = listed_[byName_[i] - 1]; t.name == name) return Complete(&t);
    return nullptr;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
    Index();
    const size_t mask = byType_.size() - 1;
    for (size_t i = type.hash_code() & mask; byType_[i]; i = (i + 1) & mask)
        if (Listed& t = listed_[byType_[i] - 1]; t.type == type) return Complete(&t);
    return nullptr;
}

void TypeRegistry::Add(std::string_view name, std::type_index type, void (*complete)(TypeDesc&)) {
    listed_.push_back({name, type, complete});
    ++generation_;
}

std::vector<const TypeDesc*> TypeRegistry::All() const {
    Index();
    std::vector<const TypeDesc*> out;
    out.reserve(sorted_.size());
    for (int entry : sorted_) out.push_back(Complete(&listed_[entry - 1]));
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
