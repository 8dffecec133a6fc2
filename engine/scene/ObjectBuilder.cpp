/*
 * Turns JSON object entries into live object trees, writes trees back to that form, and copies
 * trees field by field. Building and copying run in two passes: objects and components are made
 * first and their fields queued, then the fields are filled in, so a reference can point at
 * something made later. A BuildContext holds the ids and queued fields of one scope, while a
 * LoadState shared with nested templates counts objects and can stop the load. KeptPrototype uses
 * this to decide whether a template can be placed by copying a hidden prototype or has to be built
 * again.
 */
#include "engine/scene/ObjectBuilder.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <span>
#include <unordered_map>

#include "engine/core/Interrupt.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Shared by every scope of one load, nested templates included.
struct LoadState {
    int limit = ObjectBuilder::kDefaultObjectLimit;
    int built = 0;
    // Once set, the loops over entries, children and roots end; what was already made stays and
    // still gets its fields.
    bool stopped = false;
    std::vector<std::string> chain;  // templates being built, outermost first
};

struct PendingFields {
    Ref<Object> target;  // a component or a transform; null once replaced
    const TypeDesc* desc;
    // Points into the entry's JSON, which has to stay alive and unmoved until ReadFields has run.
    const Json* values;
    std::string path;
};

// Where a copied value sits, for messages only: the object's path in the copy and the field.
std::string CopyPlace(const Object* target, std::string_view field) {
    std::string where;
    // A component's field reads as its path, a space, the type name, then ".field"; a target that
    // is no component gives just ".field".
    if (auto* c = dynamic_cast<const Component*>(target))
        where = c->transform()->GetPath() + " " + c->GetTypeName();
    return where + "." + std::string(field);
}

// A direct copy's originals, numbered as the file form names them ("#o<N>": an object, its
// components, then its children), and what each became (null where nothing was made).
struct CloneMap : CopyContext {
    // Open addressing on the original's address; sized before numbering starts.
    struct Slot {
        // Null marks a free slot, which is where a probe ends.
        const Object* key = nullptr;
        uint32_t number = 0;
    };
    std::vector<Slot> table;
    size_t mask = 0;
    uint32_t count = 0;
    // Indexed by the original's number; sized by CloneTrees after numbering and filled in by
    // CopyTree.
    std::vector<Object*> copies;

    // Doubles from 16 to at least twice the object count: 8 objects keep 16 slots, 9 need 32. The
    // table is then at most half full, so a probe reaches a free slot, and the power of two lets
    // mask stand in for a remainder. Assigning also wipes the keys left by the copy that used the
    // map before.
    void Reserve(size_t objects) {
        size_t size = 16;
        while (size < objects * 2) size *= 2;
        table.assign(size, Slot{});
        mask = size - 1;
        count = 0;
    }
    // The low four bits are dropped because aligned addresses tend to share them; the
    // multiplication mixes the rest, and the shift brings the better mixed high bits down to where
    // mask picks them.
    static size_t Hash(const Object* o) {
        auto v = reinterpret_cast<uintptr_t>(o);
        return static_cast<size_t>((v >> 4) * 0x9E3779B97F4A7C15ull >> 20);
    }
    // Numbers follow the order of adding, from 0; an object added twice keeps its first number.
    void Add(const Object* o) {
        for (size_t i = Hash(o) & mask;; i = (i + 1) & mask) {
            if (table[i].key == o) return;
            if (!table[i].key) {
                table[i] = {o, count++};
                return;
            }
        }
    }
    const uint32_t* Find(const Object* o) const {
        // Before Reserve there is no slot to probe.
        if (table.empty()) return nullptr;
        for (size_t i = Hash(o) & mask; table[i].key; i = (i + 1) & mask)
            if (table[i].key == o) return &table[i].number;
        return nullptr;
    }
    size_t size() const { return count; }
    // An object outside the copied tree maps to itself, so the copy shares it; null is not found
    // either and stays null. False means that the object is in the tree but has no copy, as with a
    // component of an unregistered type.
    bool MapRef(const Object* original, Object*& mapped) override {
        const uint32_t* n = Find(original);
        if (!n) {
            mapped = const_cast<Object*>(original);
            return true;
        }
        mapped = copies[*n];
        return mapped != nullptr;
    }
    // The original must have been numbered and copies sized, as the result of Find is not checked
    // here.
    Object*& CopyOf(const Object* original) { return copies[*Find(original)]; }
};

// One id scope: a scene file, a template file, or a clone.
class BuildContext : public ReadContext {
public:
    BuildContext(LoadState& load, std::string file) : load(load), file(std::move(file)) {}

    LoadState& load;
    std::string file;
    Ref<GameObject> copyOf;  // named in messages only, so a copy builds no text for them
    // Filled while entries are built and looked up by ResolveRef afterwards. A repeated id
    // replaces the earlier one, so the last one registered wins.
    std::unordered_map<std::string, Object*> ids;
    std::vector<Ref<Object>> external;  // "#ext:N" when cloning
    const CloneMap* clone = nullptr;    // "#o<N>" when copying directly
    std::vector<PendingFields> pending;
    int depth = 0;
    // The field being read, for reference messages: named only when a message needs it.
    const std::string* readingEntry = nullptr;
    std::string_view readingKey;
    // When copying: the value being copied, named the same way.
    const Object* copyTarget = nullptr;
    std::string_view copyField;
    std::string ReadingPath() const {
        if (copyTarget) return CopyPlace(copyTarget, copyField);
        return readingEntry ? JsonPath::Child(*readingEntry, readingKey) : std::string();
    }

    // The source is the file name, else the copied object, else a general phrase: copying "Door"
    // directly starts its messages with "copy of 'Door'".
    std::string Where(std::string_view path) const {
        std::string where = !file.empty() ? file
                            : copyOf      ? "copy of '" + copyOf->name + "'"
                                          : std::string("object entries");
        if (!path.empty()) where += " at " + std::string(path);
        return where + ": ";
    }
    void Warn(std::string_view path, const std::string& message) const { Log::Warning(Where(path) + message); }
    void Error(std::string_view path, const std::string& message) const { Log::Error(Where(path) + message); }

    // Tries the forms in turn: "#ext:N" indexes external, "#oN" indexes the copies of a direct
    // clone, and anything else is looked up among the ids of this scope. An id that is not a
    // string is turned into text first, so 12 finds the entry whose id is "12".
    Object* ResolveRef(const Json& ref) override {
        const Json& id = ref.at("$ref");
        std::string key = id.is_string() ? id.get<std::string>() : id.dump();
        if (key.rfind("#ext:", 0) == 0) {
            size_t n = 0;
            auto [end, ec] = std::from_chars(key.data() + 5, key.data() + key.size(), n);
            // The whole rest of the key must be a number: "#ext:2x" gives null without a message,
            // and so does an index past the end.
            if (ec != std::errc() || end != key.data() + key.size()) return nullptr;
            return n < external.size() ? external[n].get() : nullptr;
        }
        // Falls through to the id lookup when nothing was made for that number. A direct copy
        // registers no ids, so this ends in the unknown reference warning.
        if (clone && key.rfind("#o", 0) == 0) {
            size_t n = 0;
            auto [end, ec] = std::from_chars(key.data() + 2, key.data() + key.size(), n);
            if (ec == std::errc() && end == key.data() + key.size() && n < clone->copies.size() && clone->copies[n])
                return clone->copies[n];
        }
        auto it = ids.find(key);
        if (it == ids.end()) {
            Warn(ReadingPath(), "unknown reference '" + key + "'");
            return nullptr;
        }
        // A reference may give an object's id together with a component type; if the id is not an
        // object's, "component" is ignored.
        if (auto c = ref.find("component"); c != ref.end() && c->is_string()) {
            if (auto go = dynamic_cast<GameObject*>(it->second)) return go->GetComponent(c->get<std::string>());
        }
        return it->second;
    }
    Object* LoadResource(const std::string& path, const std::type_info& wanted) override {
        return Resources::Load(path, wanted);
    }
    void Problem(const std::string& message) override { Warn(ReadingPath(), message); }

    void ReadFields() {
        // Fields may add entries (nested templates are built in their own scope), so index.
        for (size_t i = 0; i < pending.size(); ++i) {
            // A copy, since a push to pending during a read could move the elements while
            // readingEntry points at p.path.
            PendingFields p = pending[i];
            Object* target = p.target.get();
            // The target is gone, for instance a transform replaced by one of another type.
            if (!target) continue;
            for (auto it = p.values->begin(); it != p.values->end(); ++it) {
                const std::string& key = it.key();
                // These describe the entry itself and were used while building.
                if (key == "type" || key == "id") continue;
                readingEntry = &p.path;
                readingKey = key;
                const FieldDesc* f = p.desc->FindField(key);
                if (!f) {
                    Warn(ReadingPath(), "no field '" + key + "' on " + p.desc->name);
                    continue;
                }
                // A value that cannot be read costs just that field: the error is logged and the
                // loop goes on.
                try {
                    f->read(target, it.value(), *this);
                } catch (const std::exception& e) {
                    Error(ReadingPath(), "bad value for " + p.desc->name + "." + key + ": " + e.what());
                }
            }
        }
        // It points at the loop's local copy, which is gone by now.
        readingEntry = nullptr;
        pending.clear();
    }

    // Counts one more object against the load's limit; false once the load has to stop.
    bool MayBuildOne(std::string_view path) {
        // The stop was already reported, so later calls stay silent.
        if (load.stopped) return false;
        // Asked per object, so a long load ends soon after the game starts to quit.
        if (Interrupt::Requested()) {
            load.stopped = true;
            Error(path, "load stopped: the game is quitting");
            return false;
        }
        // With a limit of 100 the hundredth object still passes and the next one stops the load.
        // The count is shared by nested templates, so a small file that fans out through templates
        // is held to the same limit.
        if (++load.built > load.limit) {
            load.stopped = true;
            Error(path, "more than " + std::to_string(load.limit) +
                            " objects in one load (setting maxObjectsPerLoad); the rest is not built");
            return false;
        }
        return true;
    }
};

// The top scope has depth 0, so sixteen templates can be nested below it and the seventeenth is
// refused.
const int kMaxTemplateDepth = 16;

struct State {
    int objectLimit = ObjectBuilder::kDefaultObjectLimit;
};
// Created on first use, so the limit can be set even during the static initialization of another
// file.
State& S() {
    static State s;
    return s;
}

std::string TemplateFile(const std::string& path) { return (Resources::Root() / (path + ".json")).string(); }

GameObject* BuildEntry(const Json& entry, Scene* scene, Transform* parent, BuildContext& ctx, const std::string& path);

// The registry lookup is kept until the registry's generation number changes. The answer is false
// while Transform itself is not registered.
bool IsTransformType(const TypeDesc* desc) {
    static const TypeDesc* transform = nullptr;
    static unsigned generation = 0;
    if (generation != TypeRegistry::Get().Generation()) {
        generation = TypeRegistry::Get().Generation();
        transform = TypeRegistry::Get().Find(std::type_index(typeid(Transform)));
    }
    return transform && desc->IsA(transform);
}

void ApplyTransform(GameObject* go, const Json& t, BuildContext& ctx, const std::string& path) {
    if (!t.is_object()) {
        ctx.Warn(path, "\"transform\" is not an object; ignored");
        return;
    }
    // The swap comes first because the id and the queued fields below must refer to the transform
    // that stays. A type that is unknown, cannot be created or is no transform is reported, and
    // the fields are then read into the transform already there.
    if (auto type = t.find("type"); type != t.end()) {
        if (!type->is_string()) {
            ctx.Warn(JsonPath::Child(path, "type"), "the transform type is not a string; ignored");
        } else if (const std::string& want = type->get_ref<const std::string&>(); go->transform()->GetTypeName() != want) {
            const TypeDesc* d = TypeRegistry::Get().Find(want);
            if (d && d->create && IsTransformType(d)) go->AddComponentInstance(d->create());
            else ctx.Error(JsonPath::Child(path, "type"), "no transform type named '" + want + "'");
        }
    }
    if (auto id = t.find("id"); id != t.end() && id->is_string()) ctx.ids[id->get<std::string>()] = go->transform();
    if (const TypeDesc* desc = go->transform()->GetTypeDesc()) ctx.pending.push_back({go->transform(), desc, &t, path});
}

// A bad entry is reported and skipped while the rest go on; its id is not registered, so
// references to it are unknown later.
void ApplyComponents(GameObject* go, const Json& list, BuildContext& ctx, bool mergeIntoExisting,
                     const std::string& path) {
    if (!list.is_array()) {
        ctx.Warn(path, "\"components\" is not a list; ignored");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& c = list[i];
        std::string at = JsonPath::Index(path, i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.Error(at, "component entry without a type on '" + go->name + "'");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeDesc* desc = TypeRegistry::Get().Find(typeName);
        // A type registered without a create function is treated like an unknown one.
        if (!desc || !desc->create) {
            ctx.Error(at, "no component type named '" + typeName + "' (on '" + go->name + "')");
            continue;
        }
        // A second transform would replace the first while its field values wait to be read.
        if (IsTransformType(desc)) {
            ctx.Error(at, typeName + " is a transform: give it as \"transform\": {\"type\": \"" + typeName +
                              "\"} (on '" + go->name + "')");
            continue;
        }
        // When merging, an override lands on the component the template already built, and just
        // the fields it names change. Two entries of the same type can then reach the same
        // component, whereas without merging they make two.
        Component* comp = mergeIntoExisting ? go->GetComponent(typeName) : nullptr;
        if (!comp) comp = go->AddComponentInstance(desc->create());
        if (auto id = c.find("id"); id != c.end() && id->is_string()) ctx.ids[id->get<std::string>()] = comp;
        ctx.pending.push_back({comp, desc, &c, at});
    }
}

// A missing key leaves the value as it is, so a template's overrides change just what they name. A
// value of the wrong kind is warned about and the old one stays.
void ApplyHeader(GameObject* go, const Json& e, BuildContext& ctx, const std::string& path) {
    auto wrong = [&](const char* key, const char* wanted) {
        ctx.Warn(JsonPath::Child(path, key), std::string("\"") + key + "\" is not " + wanted + "; ignored");
    };
    if (auto v = e.find("name"); v != e.end()) {
        if (v->is_string()) go->name = v->get<std::string>();
        else wrong("name", "a string");
    }
    if (auto v = e.find("tag"); v != e.end()) {
        if (v->is_string()) go->tag = v->get<std::string>();
        else wrong("tag", "a string");
    }
    if (auto v = e.find("layer"); v != e.end()) {
        // Compared as long long before narrowing: 4294967301 would otherwise wrap to 5 in a 32-bit
        // int and pass. A number written as 3.0 is not an integer here and is refused.
        if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 31) go->layer = v->get<int>();
        else wrong("layer", "a whole number from 0 to 31");
    }
    if (auto v = e.find("active"); v != e.end()) {
        if (v->is_boolean()) go->SetActive(v->get<bool>());
        else wrong("active", "true or false");
    }
}

// The parts an object entry and a template's overrides share; a template merges its
// components into the ones it already has.
void ApplyEntry(GameObject* go, const Json& entry, Scene* scene, BuildContext& ctx, bool mergeComponents,
                const std::string& path) {
    ApplyHeader(go, entry, ctx, path);
    // Comes before the children, because they are attached to go->transform(), which this may
    // replace.
    if (auto t = entry.find("transform"); t != entry.end()) ApplyTransform(go, *t, ctx, JsonPath::Child(path, "transform"));
    if (auto c = entry.find("components"); c != entry.end())
        ApplyComponents(go, *c, ctx, mergeComponents, JsonPath::Child(path, "components"));
    // Children in a template's overrides are added beside the template's own; they are not matched
    // with them.
    if (auto kids = entry.find("children"); kids != entry.end()) {
        std::string at = JsonPath::Child(path, "children");
        if (!kids->is_array()) {
            ctx.Warn(at, "\"children\" is not a list; ignored");
            return;
        }
        for (size_t i = 0; i < kids->size() && !ctx.load.stopped; ++i)
            BuildEntry((*kids)[i], scene, go->transform(), ctx, JsonPath::Index(at, i));
    }
}

// Text for messages, such as "a -> b -> a" when b includes a again.
std::string Chain(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (auto& c : chain) text += c + " -> ";
    return text + last;
}

// Builds the template's entry in a scope of its own, then applies the outer entry on top. The
// template's ids stay invisible to the outer file, so two placements of one template cannot clash;
// the outer entry's own "id" names the root.
GameObject* BuildTemplate(const Json& entry, Scene* scene, Transform* parent, BuildContext& outer,
                          const std::string& path) {
    const Json& ref = entry["$template"];
    if (!ref.is_string()) {
        outer.Error(JsonPath::Child(path, "$template"), "the template path is not a string");
        return nullptr;
    }
    const std::string tpath = ref.get<std::string>();
    LoadState& load = outer.load;
    // The chain holds just the templates under construction, so using the same template twice side
    // by side is fine.
    if (std::find(load.chain.begin(), load.chain.end(), tpath) != load.chain.end()) {
        outer.Error(path, "template '" + tpath + "' includes itself: " + Chain(load.chain, tpath));
        return nullptr;
    }
    if (outer.depth >= kMaxTemplateDepth) {
        outer.Error(path, "templates nested too deep: " + Chain(load.chain, tpath));
        return nullptr;
    }
    auto* tmpl = Resources::Load<Template>(tpath);
    if (!tmpl) {
        outer.Error(path, "no template '" + tpath + "'");
        return nullptr;
    }
    BuildContext inner(load, TemplateFile(tpath));
    inner.depth = outer.depth + 1;
    load.chain.push_back(tpath);
    GameObject* go = BuildEntry(tmpl->entry(), scene, parent, inner, "");
    // Read before the overrides are queued: the outer scope reads its fields later, so its values
    // win over the template's.
    if (go) inner.ReadFields();
    load.chain.pop_back();
    // Overrides belong to the outer file's scope.
    if (go) ApplyEntry(go, entry, scene, outer, true, path);
    return go;
}

// Makes the object and its subtree but leaves the fields of this scope queued; the caller runs
// ReadFields when the whole scope is built.
GameObject* BuildEntry(const Json& entry, Scene* scene, Transform* parent, BuildContext& ctx, const std::string& path) {
    if (!entry.is_object()) {
        ctx.Error(path, "object entry is not a JSON object");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (entry.contains("$template")) {
        go = BuildTemplate(entry, scene, parent, ctx, path);
    } else {
        // Plain entries are counted here. A template arrives at this line through its own entry,
        // so its root is not counted twice.
        if (!ctx.MayBuildOne(path)) return nullptr;
        go = World::Get().NewObject("GameObject", scene, true);
        // Attached before its fields are read, so the transform values are applied with the parent
        // in place.
        if (parent) go->transform()->SetParent(parent, false);
        ApplyEntry(go, entry, scene, ctx, false, path);
    }
    if (go)
        if (auto id = entry.find("id"); id != entry.end() && id->is_string()) ctx.ids[id->get<std::string>()] = go;
    return go;
}

// ---- writing ----

class CloneWriter : public WriteContext {
public:
    // The ids of the tree being written; NameTree has to fill this before the first write, or
    // inside references would count as outside ones.
    std::unordered_map<const Object*, std::string> inside;
    std::vector<Ref<Object>> external;
    // Members of the tree are written by id. Others get "#ext:N", their index in external, in the
    // order they are first met; a second reference to the same object reuses the number.
    Json RefFor(const Object* target) override {
        if (auto it = inside.find(target); it != inside.end()) return Json{{"$ref", it->second}};
        for (size_t i = 0; i < external.size(); ++i)
            if (external[i].get() == target) return Json{{"$ref", "#ext:" + std::to_string(i)}};
        external.emplace_back(const_cast<Object*>(target));
        return Json{{"$ref", "#ext:" + std::to_string(external.size() - 1)}};
    }
};

// Goes depth first: the object, its components, then its children. A root with two components
// takes "#o0" to "#o2" and its first child "#o3". The counter runs on when several roots are
// named.
void NameTree(GameObject* go, CloneWriter& w, int& counter) {
    w.inside[go] = "#o" + std::to_string(counter++);
    for (auto& c : go->components()) w.inside[c.get()] = "#o" + std::to_string(counter++);
    for (Transform* t : go->transform()->children()) NameTree(t->gameObject(), w, counter);
}

Json WriteFields(Object* target, const TypeDesc* desc, CloneWriter& w) {
    Json out = Json::object();
    // Base fields first so a derived type's values win on read.
    std::vector<const TypeDesc*> chain;
    for (const TypeDesc* d = desc; d; d = d->Base()) chain.insert(chain.begin(), d);
    for (const TypeDesc* d : chain)
        for (auto& f : d->fields) out[f.name] = f.write(target, w);
    return out;
}

// An object's own file form: everything but its children.
Json WriteOwn(GameObject* go, CloneWriter& w, bool withRotation) {
    Json e = Json::object();
    e["name"] = go->name;
    e["id"] = w.inside[go];
    e["tag"] = go->tag;
    e["layer"] = go->layer;
    e["active"] = go->activeSelf();
    Transform* t = go->transform();
    if (const TypeDesc* td = t->GetTypeDesc()) {
        Json tj = WriteFields(t, td, w);
        // The Euler angles are left to carry the rotation. SameForm and FormCheck ask for the
        // rotation as well, to compare it exactly.
        if (!withRotation) tj.erase("localRotation");
        // Set after the fields, so a field called "type" or "id" cannot hide the entry's own.
        tj["type"] = td->name;
        tj["id"] = w.inside[t];
        e["transform"] = tj;
    }
    Json comps = Json::array();
    for (auto& c : go->components()) {
        // The transform is among the components but was written under its own key.
        if (c.get() == t) continue;
        const TypeDesc* d = c->GetTypeDesc();
        // Left out of the form just as CopyTree leaves it out of a direct copy, so both ways lose
        // the same components.
        if (!d || !d->create) {
            Log::Warning("cannot copy unregistered component on '" + go->name + "'");
            continue;
        }
        Json cj = WriteFields(c.get(), d, w);
        cj["type"] = d->name;
        cj["id"] = w.inside[c.get()];
        comps.push_back(cj);
    }
    e["components"] = comps;
    return e;
}

Json WriteTree(GameObject* go, CloneWriter& w, bool withRotation = false) {
    Json e = WriteOwn(go, w, withRotation);
    Json kids = Json::array();
    for (Transform* child : go->transform()->children()) kids.push_back(WriteTree(child->gameObject(), w, withRotation));
    e["children"] = kids;
    return e;
}

// ---- copying without the file form ----

// One object's fields waiting to be copied, once the whole tree is there.
struct CopyJob {
    // Null if a setter destroyed or replaced the component before its turn; CopyFields then skips
    // the job.
    Ref<Object> target;
    const Object* source;
    // The two descriptors differ when the copy could not get the source's transform type.
    const TypeDesc* sourceDesc;
    const TypeDesc* targetDesc;
    bool isTransform;
};

// Writes references as the file form would, for the fields that go through it.
class DirectWriter : public WriteContext {
public:
    DirectWriter(BuildContext& ctx, const CloneMap& map) : ctx_(ctx), map_(map) {}
    // New outside objects go straight into the context's own list, so ResolveRef can find the
    // number as soon as the value is read back.
    Json RefFor(const Object* target) override {
        if (const uint32_t* n = map_.Find(target)) return Json{{"$ref", "#o" + std::to_string(*n)}};
        for (size_t i = 0; i < ctx_.external.size(); ++i)
            if (ctx_.external[i].get() == target) return Json{{"$ref", "#ext:" + std::to_string(i)}};
        ctx_.external.emplace_back(const_cast<Object*>(target));
        return Json{{"$ref", "#ext:" + std::to_string(ctx_.external.size() - 1)}};
    }

private:
    BuildContext& ctx_;
    const CloneMap& map_;
};

// Counts components as well as objects, since both take a slot in CloneMap. The load limit counts
// objects alone.
size_t CountTree(GameObject* go) {
    size_t n = 1 + go->components().size();
    for (Transform* t : go->transform()->children()) n += CountTree(t->gameObject());
    return n;
}

void NumberTree(GameObject* go, CloneMap& map) {
    map.Add(go);
    for (auto& c : go->components()) map.Add(c.get());
    for (Transform* t : go->transform()->children()) NumberTree(t->gameObject(), map);
}

// A type's fields in the order the file form reads them back (by name; a derived type's
// field over a base one of the same name), without "type" and "id", which name the entry.
struct OrderedField {
    std::string_view name;
    const FieldDesc* field;
};
// A returned list stays valid while other types are added, because an unordered_map does not move
// its elements. A registry change clears the lists, as they point into the descriptors.
const std::vector<OrderedField>& FieldsInReadOrder(const TypeDesc* desc) {
    static auto& cache = *new std::unordered_map<const TypeDesc*, std::vector<OrderedField>>;  // never taken apart
    static unsigned generation = 0;
    if (generation != TypeRegistry::Get().Generation()) {
        cache.clear();
        generation = TypeRegistry::Get().Generation();
    }
    auto [it, added] = cache.try_emplace(desc);
    if (added) {
        std::map<std::string_view, const FieldDesc*> byName;
        // Walks from the derived type to its bases: emplace keeps the first field of a name, so
        // the derived one wins.
        for (const TypeDesc* d = desc; d; d = d->Base())
            for (auto& f : d->fields) byName.emplace(f.name, &f);
        byName.erase("type");
        byName.erase("id");
        for (auto& [name, f] : byName) it->second.push_back({name, f});
    }
    return it->second;
}

// Makes the copy of src and its subtree and queues jobs for the transforms and components, without
// copying their fields yet. The map records what became of the originals, so CopyFields can
// redirect references between them whatever their order.
GameObject* CopyTree(GameObject* src, Scene* scene, Transform* parent, BuildContext& ctx, CloneMap& map,
                     std::vector<CopyJob>& jobs) {
    // Once the load stops, the rest of the tree gets no copies and its map entries stay null.
    if (!ctx.MayBuildOne(src->name)) return nullptr;
    Transform* st = src->transform();
    const TypeDesc* td = st->GetTypeDesc();
    // Made with the right transform at once, as if a plain one had been replaced by it.
    std::unique_ptr<Component> made;
    if (td && td->create && td->type != std::type_index(typeid(Transform)) && IsTransformType(td)) made = td->create();
    GameObject* go = World::Get().NewObject(src->name, scene, true, std::move(made), src->components().size());
    go->transform()->ReserveChildren(st->children().size());
    if (parent) go->transform()->SetParent(parent, false);
    go->tag = src->tag;
    // The same range ApplyHeader accepts; otherwise the new object keeps the layer it was made
    // with.
    if (src->layer >= 0 && src->layer <= 31) go->layer = src->layer;
    else ctx.Warn(src->name, "\"layer\" is not a whole number from 0 to 31; ignored");
    go->SetActive(src->activeSelf());
    if (td) {
        const TypeDesc* mine = go->transform()->GetTypeDesc();
        // If the source's type cannot be made, the error is logged, the copy keeps the transform
        // it has, and CopyFields matches the fields by name.
        if (mine != td) {
            if (td->create && IsTransformType(td)) go->AddComponentInstance(td->create());
            else ctx.Error(src->name, "no transform type named '" + td->name + "'");
            mine = go->transform()->GetTypeDesc();
        }
        map.CopyOf(st) = go->transform();
        if (mine) jobs.push_back({go->transform(), st, td, mine, true});
    }
    for (auto& c : src->components()) {
        if (c.get() == st) continue;
        const TypeDesc* d = c->GetTypeDesc();
        if (!d || !d->create) {
            Log::Warning("cannot copy unregistered component on '" + src->name + "'");
            continue;
        }
        Component* comp = go->AddComponentInstance(d->create());
        map.CopyOf(c.get()) = comp;
        jobs.push_back({comp, c.get(), d, d, false});
    }
    map.CopyOf(src) = go;
    const auto& kids = st->children();
    for (size_t i = 0; i < kids.size() && !ctx.load.stopped; ++i)
        CopyTree(kids[i]->gameObject(), scene, go->transform(), ctx, map, jobs);
    return go;
}

struct CloneScratch {
    CloneMap map;
    std::vector<CopyJob> jobs;
    bool busy = false;
};

// The number of values that went through their file form (in a trial, that were left out).
size_t CopyFields(std::vector<CopyJob>& jobs, BuildContext& ctx, CloneMap& map, DirectWriter& w, bool trial) {
    size_t throughFileForm = 0;
    for (CopyJob& job : jobs) {
        Object* target = job.target.get();
        if (!target) continue;
        const bool sameType = job.targetDesc == job.sourceDesc;
        for (const OrderedField& of : FieldsInReadOrder(job.sourceDesc)) {
            if (job.isTransform && of.name == "localEulerAngles") continue;  // the rotation carries it
            if (job.isTransform && of.name == "localRotation") {
                // As it is: through Euler angles, or normalized again, it would come back a few bits off.
                static_cast<Transform*>(target)->CopyLocalRotationFrom(*static_cast<const Transform*>(job.source));
                continue;
            }
            // A target of another type is searched by name, and a field it lacks is warned about
            // and dropped.
            const FieldDesc* reader = sameType ? of.field : job.targetDesc->FindField(of.name);
            if (!reader) {
                ctx.Warn(CopyPlace(target, of.name), "no field '" + std::string(of.name) + "' on " + job.targetDesc->name);
                continue;
            }
            try {
                // The copy function may return false; the value then goes through the file form
                // like one without such a function.
                if (reader == of.field && reader->copy && reader->copy(target, job.source, map)) continue;
                ++throughFileForm;
                if (trial) continue;
                Json value = of.field->write(job.source, w);
                // Names the value in messages from ResolveRef and Problem. It is cleared on
                // success and in the handler alike, as ReadingPath would otherwise go on naming
                // this field.
                ctx.copyTarget = target;
                ctx.copyField = of.name;
                reader->read(target, value, ctx);
                ctx.copyTarget = nullptr;
            } catch (const std::exception& e) {
                ctx.copyTarget = nullptr;
                ctx.Error(CopyPlace(target, of.name),
                          "bad value for " + job.targetDesc->name + "." + std::string(of.name) + ": " + e.what());
            }
        }
    }
    return throughFileForm;
}

}  // namespace

// Builds the entries as one scope, so roots can refer to each other, and reads the fields after
// the last one. Failed entries are left out, so positions in the result need not match those in
// entries. If the load stops, the objects made so far are returned with their fields read.
std::vector<GameObject*> ObjectBuilder::BuildAll(const Json& entries, Scene* scene, Transform* parent,
                                                 const Source& source) {
    std::vector<GameObject*> roots;
    LoadState load;
    load.limit = S().objectLimit;
    // With the template itself at the start of the chain, an entry in it that leads back to it is
    // caught as a cycle.
    if (!source.templatePath.empty()) load.chain.push_back(source.templatePath);
    BuildContext ctx(load, source.file);
    if (!entries.is_array()) {
        ctx.Error(source.path, "the object list is not a list");
        return roots;
    }
    for (size_t i = 0; i < entries.size() && !load.stopped; ++i)
        if (GameObject* go = BuildEntry(entries[i], scene, parent, ctx, JsonPath::Index(source.path, i)))
            roots.push_back(go);
    ctx.ReadFields();
    return roots;
}

// Zero or a negative number brings back the default.
void ObjectBuilder::SetObjectLimit(int limit) { S().objectLimit = limit > 0 ? limit : kDefaultObjectLimit; }
int ObjectBuilder::ObjectLimit() { return S().objectLimit; }

// The same two passes as BuildAll, for a single entry.
GameObject* ObjectBuilder::Build(const Json& entry, Scene* scene, Transform* parent, const Source& source) {
    LoadState load;
    load.limit = S().objectLimit;
    if (!source.templatePath.empty()) load.chain.push_back(source.templatePath);
    BuildContext ctx(load, source.file);
    GameObject* go = BuildEntry(entry, scene, parent, ctx, source.path);
    ctx.ReadFields();
    return go;
}

Json ObjectBuilder::Write(GameObject* root) {
    CloneWriter w;
    int counter = 0;
    NameTree(root, w, counter);
    return WriteTree(root, w);
}

bool ObjectBuilder::SameForm(GameObject* a, GameObject* b) {
    return SameForm(std::vector<GameObject*>{a}, std::vector<GameObject*>{b});
}

// Names both sides from 0 by position, so trees of the same shape get the same ids and can be
// compared as JSON. Outside references become numbers in the order met, so the lists behind them
// are compared too: if one side points at X and the other at Y, both read "#ext:0".
bool ObjectBuilder::SameForm(const std::vector<GameObject*>& a, const std::vector<GameObject*>& b) {
    if (a.size() != b.size()) return false;
    CloneWriter wa, wb;
    int ca = 0, cb = 0;
    for (GameObject* go : a) NameTree(go, wa, ca);
    for (GameObject* go : b) NameTree(go, wb, cb);
    // Trees with different numbers of objects and components cannot match, and finding out here
    // saves writing them.
    if (ca != cb) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (WriteTree(a[i], wa, true) != WriteTree(b[i], wb, true)) return false;
    if (wa.external.size() != wb.external.size()) return false;
    for (size_t i = 0; i < wa.external.size(); ++i)
        if (wa.external[i].get() != wb.external[i].get()) return false;
    return true;
}

// Object by object in the order the whole form is written, so the outside references are met
// in the same order too: the same answer as SameForm.
struct ObjectBuilder::FormCheck::Impl {
    // Held as Refs, because objects may be destroyed between two steps.
    std::vector<Ref<GameObject>> a, b;
    CloneWriter wa, wb;
    // A stack of pairs still to compare, with the next pair at the back.
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> todo;
    bool named = false;
};

ObjectBuilder::FormCheck::FormCheck(const std::vector<GameObject*>& a, const std::vector<GameObject*>& b)
    : impl_(std::make_unique<Impl>()) {
    impl_->a.assign(a.begin(), a.end());
    impl_->b.assign(b.begin(), b.end());
}

ObjectBuilder::FormCheck::~FormCheck() = default;

// Compares up to the given number of object pairs, and at least one if there is one. An empty
// result means there is more to do; a value is the final answer. The first call also names both
// sides in full, whatever the number.
std::optional<bool> ObjectBuilder::FormCheck::Step(size_t objects) {
    Impl& m = *impl_;
    size_t done = 0;
    if (!m.named) {
        m.named = true;
        if (m.a.size() != m.b.size()) return false;
        int ca = 0, cb = 0;
        for (size_t i = 0; i < m.a.size(); ++i) {
            if (!m.a[i] || !m.b[i]) return false;
            NameTree(m.a[i].get(), m.wa, ca);
            NameTree(m.b[i].get(), m.wb, cb);
        }
        if (ca != cb) return false;
        // Pushed in reverse, so that the first root is popped first.
        for (size_t i = m.a.size(); i-- > 0;) m.todo.emplace_back(m.a[i], m.b[i]);
    }
    while (!m.todo.empty()) {
        auto [ra, rb] = m.todo.back();
        m.todo.pop_back();
        GameObject* x = ra.get();
        GameObject* y = rb.get();
        // An object that died since the last step makes the two sides count as different.
        if (!x || !y || !x->IsAlive() || !y->IsAlive()) return false;
        const auto& kx = x->transform()->children();
        const auto& ky = y->transform()->children();
        // The child counts are compared here because WriteOwn leaves children out.
        if (kx.size() != ky.size() || WriteOwn(x, m.wa, true) != WriteOwn(y, m.wb, true)) return false;
        // Children go on top of the remaining pairs, in reverse, which gives the
        // parent-then-children order of WriteTree. The numbering of outside references depends on
        // that order.
        for (size_t i = kx.size(); i-- > 0;) m.todo.emplace_back(kx[i]->gameObject(), ky[i]->gameObject());
        // Pauses just when work is left, so 24 pairs with a step of 24 are finished in this call.
        if (++done >= objects && !m.todo.empty()) return std::nullopt;
    }
    if (m.wa.external.size() != m.wb.external.size()) return false;
    for (size_t i = 0; i < m.wa.external.size(); ++i)
        if (m.wa.external[i].get() != m.wb.external[i].get()) return false;
    return true;
}

namespace {
// Copies trees with one map, so references between them go to the copies. The first root's
// copy; all of them, in order up to where the load stopped, into roots when given. Given
// wholeDirect, a trial (see Clone).
GameObject* CloneTrees(std::span<GameObject* const> originals, Scene* scene, Transform* parent,
                       std::vector<GameObject*>* roots, bool* wholeDirect) {
    // wholeDirect is not touched on this path, so callers start it at false.
    if (originals.empty()) return nullptr;
    LoadState load;
    load.limit = S().objectLimit;
    BuildContext ctx(load, {});
    ctx.copyOf = originals.front();
    // The map and the jobs keep their room for the next copy; a copy made while one is under
    // way (by a field's reader) has its own.
    static CloneScratch kept;
    CloneScratch fresh;
    CloneScratch& scratch = kept.busy ? fresh : kept;
    scratch.busy = true;
    struct Done {
        CloneScratch& s;
        ~Done() {
            // Runs on an exception too, so the shared scratch is not left marked as busy. Clearing
            // keeps the vector's room but lets go of the references.
            s.jobs.clear();
            s.busy = false;
        }
    } done{scratch};
    CloneMap& map = scratch.map;
    // The order matters: Reserve needs the full count before numbering, and copies needs the final
    // count before CopyTree fills it in. Numbering the roots up front also lets the first one
    // refer to the last.
    size_t objects = 0;
    for (GameObject* o : originals) objects += CountTree(o);
    map.Reserve(objects);
    for (GameObject* o : originals) NumberTree(o, map);
    map.copies.assign(map.size(), nullptr);
    ctx.clone = &map;
    DirectWriter w(ctx, map);
    std::vector<CopyJob>& jobs = scratch.jobs;
    jobs.reserve(map.size());
    GameObject* first = nullptr;
    if (roots) roots->reserve(originals.size());
    for (GameObject* o : originals) {
        // A root cut short by a stop is still returned, while the roots after it are not started.
        GameObject* go = load.stopped ? nullptr : CopyTree(o, scene, parent, ctx, map, jobs);
        if (!go) break;
        if (!first) first = go;
        if (roots) roots->push_back(go);
    }
    // Also runs after a stop, so that the objects already made get their values.
    const size_t throughFileForm = CopyFields(jobs, ctx, map, w, wholeDirect != nullptr);
    if (wholeDirect) *wholeDirect = throughFileForm == 0 && !ctx.load.stopped;
    return first;
}
}  // namespace

// The original must not be null: it is dereferenced while counting.
GameObject* ObjectBuilder::Clone(GameObject* original, Scene* scene, Transform* parent, bool* wholeDirect) {
    return CloneTrees({&original, 1}, scene, parent, nullptr, wholeDirect);
}

std::vector<GameObject*> ObjectBuilder::CloneAll(const std::vector<GameObject*>& roots, Scene* scene,
                                                 Transform* parent, bool* wholeDirect) {
    std::vector<GameObject*> copies;
    CloneTrees(roots, scene, parent, &copies, wholeDirect);
    return copies;
}

// Judges by the type descriptors alone. A copy function can still decline a value at run time, so
// the prototype code also looks at the wholeDirect result of a trial. The transform's two rotation
// fields are exempt because CopyFields handles them itself.
bool ObjectBuilder::CopiesDirectly(GameObject* go) {
    for (auto& c : go->components()) {
        const TypeDesc* desc = c->GetTypeDesc();
        // Such a component would be missing from a copy.
        if (!desc || !desc->create) return false;
        const bool transform = c.get() == go->transform();
        for (const TypeDesc* d = desc; d; d = d->Base())
            for (auto& f : d->fields)
                if ((!f.copy || f.ownCopy) && !(transform && (f.name == "localRotation" || f.name == "localEulerAngles")))
                    return false;
    }
    for (Transform* t : go->transform()->children())
        if (!CopiesDirectly(t->gameObject())) return false;
    return true;
}

// Writes the tree to JSON and builds it back. The "#oN" ids in the entry are registered in the new
// scope like those of a file, and the writer's list of outside objects is handed over so that
// "#ext:N" finds them.
GameObject* ObjectBuilder::CloneThroughFileForm(GameObject* original, Scene* scene, Transform* parent) {
    CloneWriter w;
    int counter = 0;
    NameTree(original, w, counter);
    Json entry = WriteTree(original, w);
    LoadState load;
    load.limit = S().objectLimit;
    BuildContext ctx(load, "copy of '" + original->name + "'");
    ctx.external = w.external;
    GameObject* go = BuildEntry(entry, scene, parent, ctx, "");
    ctx.ReadFields();
    return go;
}

// ---- prototypes ----

// Objects one step of a spread check compares: a few milliseconds for the level scene's. A
// count, not a time, so a load takes the same frames on any machine.
constexpr size_t kCheckObjects = 24;

KeptPrototype::~KeptPrototype() { Drop(); }

void KeptPrototype::Drop() {
    // Gone already when the world went first (reset, or the end of the program).
    for (auto& r : roots_)
        if (GameObject* p = r.get()) DestroyImmediate(p);
    roots_.clear();
    DropPending();
    // The decision goes with the roots, so the next use has to find the way again.
    way_ = Way::Unknown;
}

// Throws away an unfinished preparation; the kept roots and the decision stay.
void KeptPrototype::DropPending() {
    check_.reset();
    for (auto* list : {&trial_, &pending_}) {
        for (auto& r : *list)
            if (GameObject* p = r.get()) DestroyImmediate(p);
        list->clear();
    }
    step_ = Step::Build;
}

// A prototype and its decision hold for one registry generation, object limit and resource
// generation. If one of these differs, both are dropped and the new values recorded, and the
// result is false.
bool KeptPrototype::Current() {
    const unsigned generation = TypeRegistry::Get().Generation();
    const int limit = ObjectBuilder::ObjectLimit();
    const unsigned resources = Resources::Generation();
    if (generation_ == generation && limit_ == limit && resources_ == resources) return true;
    Drop();
    generation_ = generation;
    limit_ = limit;
    resources_ = resources;
    return false;
}

void KeptPrototype::Prepare(const Builder& build) {
    // Ends because a finished step moves on to the next one and the last one decides.
    while (!PrepareStep(build)) {
    }
}

// Does one part of the decision and returns true once it is made: build in the hidden scene, make
// a trial copy, then compare the two a few objects at a time. Failing a test along the way settles
// on Way::Build.
bool KeptPrototype::PrepareStep(const Builder& build) {
    Current();
    if (way_ != Way::Unknown) return true;
    World& world = World::Get();
    // Collects the objects still alive and tells whether none is missing.
    auto alive = [](const std::vector<Ref<GameObject>>& refs, std::vector<GameObject*>& out) {
        out.clear();
        for (auto& r : refs)
            if (GameObject* p = r.get(); p && p->IsAlive()) out.push_back(p);
        return out.size() == refs.size();
    };
    std::vector<GameObject*> built, copies;
    switch (step_) {
        case Step::Build: {
            Log::Capture capture;
            capture.PassThrough();
            built = build(world.HiddenScene());
            // A build that warned or failed is not kept, because a copy of it would not repeat its
            // messages.
            clean_ = capture.Count(LogLevel::Warning) == 0 && capture.Count(LogLevel::Error) == 0;
            pending_.assign(built.begin(), built.end());
            step_ = Step::Copy;
            return false;
        }
        case Step::Copy:
            // The objects may have been destroyed since the last step; the way is then Build.
            if (!alive(pending_, built)) break;
            // Kept only when a copy of it is what a fresh build gives (setters with side effects,
            // such as one renaming its object, run again on a copy) and copies every value
            // directly: the file form cannot hold them all (an infinite default reads back as null).
            if (!built.empty() && clean_ &&
                std::all_of(built.begin(), built.end(), [](GameObject* go) { return ObjectBuilder::CopiesDirectly(go); })) {
                bool direct = false;
                copies = ObjectBuilder::CloneAll(built, world.HiddenScene(), nullptr, &direct);
                // Stored before direct is tested, so that DropPending destroys the trial copies if
                // the test fails.
                trial_.assign(copies.begin(), copies.end());
                if (direct) {
                    step_ = Step::Compare;
                    return false;
                }
            }
            break;
        case Step::Compare: {
            if (!alive(pending_, built) || !alive(trial_, copies)) break;
            // Kept in a member, so later calls go on where this one paused.
            if (!check_) check_ = std::make_unique<ObjectBuilder::FormCheck>(built, copies);
            const std::optional<bool> same = check_->Step(kCheckObjects);
            if (!same) return false;
            check_.reset();
            if (*same) {
                roots_ = std::move(pending_);
                // A moved-from vector has unspecified content, and DropPending destroys what
                // pending_ holds. Clearing it first keeps the new prototypes alive, and just the
                // trial copies go.
                pending_.clear();
                DropPending();
                way_ = Way::Copy;
                return true;
            }
            break;
        }
    }
    // Building it is then the way every time.
    DropPending();
    // Stands until Current sees a change.
    way_ = Way::Build;
    return true;
}

// Places by the known way, or finds it on the second placement: the template is built in the
// hidden scene and copied into the target one. If both match, the build becomes the prototype and
// the copy is returned; otherwise the copy is destroyed and the build itself is moved over.
std::vector<GameObject*> KeptPrototype::Place(Scene* scene, const Builder& build) {
    World& world = World::Get();
    Current();
    DropPending();  // a step-wise preparation cut short: this place decides
    if (way_ == Way::Copy) {
        std::vector<GameObject*> originals;
        originals.reserve(roots_.size());
        for (auto& r : roots_)
            if (GameObject* p = r.get(); p && p->IsAlive()) originals.push_back(p);
        // A copy needs the full set of prototypes; with one gone, the others are dropped too and
        // the way is open again.
        if (originals.size() == roots_.size()) return ObjectBuilder::CloneAll(originals, scene, nullptr);
        Drop();  // the world was reset
    }
    // Most templates are placed once: the trial copy waits for a second placement.
    if (way_ == Way::Build || !placedOnce_) {
        placedOnce_ = true;
        return build(scene);
    }
    Log::Capture capture;
    capture.PassThrough();
    std::vector<GameObject*> built = build(world.HiddenScene());
    const bool clean = capture.Count(LogLevel::Warning) == 0 && capture.Count(LogLevel::Error) == 0;
    if (!built.empty() && clean &&
        std::all_of(built.begin(), built.end(), [](GameObject* go) { return ObjectBuilder::CopiesDirectly(go); })) {
        bool direct = false;
        // Copied into the target scene, not the hidden one, because on success these are the
        // placed objects.
        std::vector<GameObject*> copies = ObjectBuilder::CloneAll(built, scene, nullptr, &direct);
        if (direct && ObjectBuilder::SameForm(built, copies)) {
            way_ = Way::Copy;
            roots_.assign(built.begin(), built.end());
            return copies;
        }
        for (GameObject* c : copies) DestroyImmediate(c);
    }
    // This build is the copy; later ones build again, messages and all.
    way_ = Way::Build;
    for (GameObject* go : built) world.MoveToScene(go, scene);
    return built;
}

}  // namespace engine
