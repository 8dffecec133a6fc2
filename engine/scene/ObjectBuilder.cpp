#include "engine/scene/ObjectBuilder.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

struct PendingFields {
    Object* target;  // a component or a transform
    const TypeDesc* desc;
    const Json* values;
};

// One id scope: a scene file, a template file, or a clone.
class BuildContext : public ReadContext {
public:
    std::map<std::string, Object*> ids;
    std::vector<Ref<Object>> external;  // "#ext:N" when cloning
    std::vector<PendingFields> pending;
    std::vector<Json> keepAlive;        // override entries built from templates
    int depth = 0;

    Object* ResolveRef(const Json& ref) override {
        const Json& id = ref.at("$ref");
        std::string key = id.is_string() ? id.get<std::string>() : id.dump();
        if (key.rfind("#ext:", 0) == 0) {
            size_t n = std::stoul(key.substr(5));
            return n < external.size() ? external[n].get() : nullptr;
        }
        auto it = ids.find(key);
        if (it == ids.end()) {
            Log::Warning("unknown reference '" + key + "'");
            return nullptr;
        }
        if (auto c = ref.find("component"); c != ref.end() && c->is_string()) {
            if (auto go = dynamic_cast<GameObject*>(it->second)) return go->GetComponent(c->get<std::string>());
        }
        return it->second;
    }
    Object* LoadResource(const std::string& path, const std::type_info& wanted) override {
        return Resources::Load(path, wanted);
    }

    void ReadFields() {
        // Fields may add entries (nested templates are built in their own scope), so index.
        for (size_t i = 0; i < pending.size(); ++i) {
            PendingFields p = pending[i];
            for (auto& [key, value] : p.values->items()) {
                if (key == "type" || key == "id") continue;
                const FieldDesc* f = p.desc->FindField(key);
                if (!f) {
                    Log::Warning("no field '" + key + "' on " + p.desc->name);
                    continue;
                }
                try {
                    f->read(p.target, value, *this);
                } catch (const std::exception& e) {
                    Log::Error("bad value for " + p.desc->name + "." + key + ": " + e.what());
                }
            }
        }
        pending.clear();
    }
};

const int kMaxTemplateDepth = 16;

GameObject* BuildEntry(const Json& entry, Scene* scene, Transform* parent, BuildContext& ctx);

void ApplyTransform(GameObject* go, const Json& t, BuildContext& ctx) {
    if (!t.is_object()) return;
    if (auto type = t.find("type"); type != t.end() && type->is_string()) {
        const std::string& want = type->get_ref<const std::string&>();
        if (go->transform()->GetTypeName() != want) {
            const TypeDesc* d = TypeRegistry::Get().Find(want);
            if (d && d->create) go->AddComponentInstance(d->create());
            else Log::Error("no transform type named '" + want + "'");
        }
    }
    if (auto id = t.find("id"); id != t.end() && id->is_string()) ctx.ids[id->get<std::string>()] = go->transform();
    const TypeDesc* desc = go->transform()->GetTypeDesc();
    if (desc) ctx.pending.push_back({go->transform(), desc, &t});
}

void ApplyComponents(GameObject* go, const Json& list, BuildContext& ctx, bool mergeIntoExisting) {
    if (!list.is_array()) return;
    for (auto& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Log::Error("component entry without a type on '" + go->name + "'");
            continue;
        }
        const std::string& typeName = c["type"].get_ref<const std::string&>();
        const TypeDesc* desc = TypeRegistry::Get().Find(typeName);
        if (!desc || !desc->create) {
            Log::Error("no component type named '" + typeName + "' (on '" + go->name + "')");
            continue;
        }
        Component* comp = mergeIntoExisting ? go->GetComponent(typeName) : nullptr;
        if (!comp) comp = go->AddComponentInstance(desc->create());
        if (auto id = c.find("id"); id != c.end() && id->is_string()) ctx.ids[id->get<std::string>()] = comp;
        ctx.pending.push_back({comp, desc, &c});
    }
}

void ApplyHeader(GameObject* go, const Json& e) {
    if (auto v = e.find("name"); v != e.end() && v->is_string()) go->name = v->get<std::string>();
    if (auto v = e.find("tag"); v != e.end() && v->is_string()) go->tag = v->get<std::string>();
    if (auto v = e.find("layer"); v != e.end() && v->is_number_integer()) go->layer = std::clamp(v->get<int>(), 0, 31);
    if (auto v = e.find("active"); v != e.end() && v->is_boolean()) go->SetActive(v->get<bool>());
}

GameObject* BuildTemplate(const Json& entry, Scene* scene, Transform* parent, BuildContext& outer) {
    const std::string path = entry["$template"].is_string() ? entry["$template"].get<std::string>() : "";
    if (outer.depth >= kMaxTemplateDepth) {
        Log::Error("templates nested too deep at '" + path + "'");
        return nullptr;
    }
    auto* tmpl = Resources::Load<Template>(path);
    if (!tmpl) return nullptr;
    BuildContext inner;
    inner.depth = outer.depth + 1;
    GameObject* go = BuildEntry(tmpl->entry(), scene, parent, inner);
    if (!go) return nullptr;
    inner.ReadFields();
    // Overrides belong to the outer file's scope.
    ApplyHeader(go, entry);
    if (auto t = entry.find("transform"); t != entry.end()) ApplyTransform(go, *t, outer);
    if (auto c = entry.find("components"); c != entry.end()) ApplyComponents(go, *c, outer, true);
    if (auto kids = entry.find("children"); kids != entry.end() && kids->is_array())
        for (auto& k : *kids) BuildEntry(k, scene, go->transform(), outer);
    return go;
}

GameObject* BuildEntry(const Json& entry, Scene* scene, Transform* parent, BuildContext& ctx) {
    if (!entry.is_object()) {
        Log::Error("object entry is not a JSON object");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (entry.contains("$template")) {
        go = BuildTemplate(entry, scene, parent, ctx);
    } else {
        go = World::Get().NewObject("GameObject", scene, true);
        if (parent) go->transform()->SetParent(parent, false);
        ApplyHeader(go, entry);
        if (auto t = entry.find("transform"); t != entry.end()) ApplyTransform(go, *t, ctx);
        if (auto c = entry.find("components"); c != entry.end()) ApplyComponents(go, *c, ctx, false);
        if (auto kids = entry.find("children"); kids != entry.end() && kids->is_array())
            for (auto& k : *kids) BuildEntry(k, scene, go->transform(), ctx);
    }
    if (go)
        if (auto id = entry.find("id"); id != entry.end() && id->is_string()) ctx.ids[id->get<std::string>()] = go;
    return go;
}

// ---- writing ----

class CloneWriter : public WriteContext {
public:
    std::unordered_map<const Object*, std::string> inside;
    std::vector<Ref<Object>> external;
    Json RefFor(const Object* target) override {
        if (auto it = inside.find(target); it != inside.end()) return Json{{"$ref", it->second}};
        for (size_t i = 0; i < external.size(); ++i)
            if (external[i].get() == target) return Json{{"$ref", "#ext:" + std::to_string(i)}};
        external.emplace_back(const_cast<Object*>(target));
        return Json{{"$ref", "#ext:" + std::to_string(external.size() - 1)}};
    }
};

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

Json WriteTree(GameObject* go, CloneWriter& w) {
    Json e = Json::object();
    e["name"] = go->name;
    e["id"] = w.inside[go];
    e["tag"] = go->tag;
    e["layer"] = go->layer;
    e["active"] = go->activeSelf();
    Transform* t = go->transform();
    if (const TypeDesc* td = t->GetTypeDesc()) {
        Json tj = WriteFields(t, td, w);
        tj.erase("localRotation");
        tj["type"] = td->name;
        tj["id"] = w.inside[t];
        e["transform"] = tj;
    }
    Json comps = Json::array();
    for (auto& c : go->components()) {
        if (c.get() == t) continue;
        const TypeDesc* d = c->GetTypeDesc();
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
    Json kids = Json::array();
    for (Transform* child : t->children()) kids.push_back(WriteTree(child->gameObject(), w));
    e["children"] = kids;
    return e;
}

}  // namespace

std::vector<GameObject*> ObjectBuilder::BuildAll(const Json& entries, Scene* scene, Transform* parent) {
    std::vector<GameObject*> roots;
    if (!entries.is_array()) return roots;
    BuildContext ctx;
    for (auto& e : entries)
        if (GameObject* go = BuildEntry(e, scene, parent, ctx)) roots.push_back(go);
    ctx.ReadFields();
    return roots;
}

GameObject* ObjectBuilder::Build(const Json& entry, Scene* scene, Transform* parent) {
    BuildContext ctx;
    GameObject* go = BuildEntry(entry, scene, parent, ctx);
    ctx.ReadFields();
    return go;
}

Json ObjectBuilder::Write(GameObject* root) {
    CloneWriter w;
    int counter = 0;
    NameTree(root, w, counter);
    return WriteTree(root, w);
}

GameObject* ObjectBuilder::Clone(GameObject* original, Scene* scene, Transform* parent) {
    CloneWriter w;
    int counter = 0;
    NameTree(original, w, counter);
    Json entry = WriteTree(original, w);
    BuildContext ctx;
    ctx.external = w.external;
    GameObject* go = BuildEntry(entry, scene, parent, ctx);
    ctx.ReadFields();
    return go;
}

}  // namespace engine
