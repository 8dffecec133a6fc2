// scene-tool: runs the edit-time operations of components on a scene or template file.
//   scene-tool list FILE                                  what the file holds and what can be run
//   scene-tool run FILE OBJECT COMPONENT OPERATION [ARG]  run one operation, write the file back;
//                                                         an object selector's search or a filter
//                                                         prints the selection, one path a line
// Options: --data DIR (the folder holding Resources/; default: the nearest one above FILE),
//          --seed N (random seed for operations that lay things out at random).
// The file is written in one stable form (two-space JSON, ids only where referenced), so a second
// run of an operation that changes nothing leaves the file byte for byte as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "apps/tools/scene-tool/Arguments.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"
#include "world/tools/EditTime.h"
#include "world/tools/ObjectSelector.h"
#include "world/tools/SelectorConditions.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileWriter final : public WriteContext {
public:
    std::map<const Object*, std::string> inside;
    std::set<std::string> used;
    Json RefFor(const Object* target) override {
        if (auto it = inside.find(target); it != inside.end()) {
            used.insert(it->second);
            return Json{{"$ref", it->second}};
        }
        for (auto [type, name] : {std::pair{PrimitiveType::Cube, "Cube"}, {PrimitiveType::Sphere, "Sphere"},
                                  {PrimitiveType::Capsule, "Capsule"}, {PrimitiveType::Cylinder, "Cylinder"},
                                  {PrimitiveType::Plane, "Plane"}, {PrimitiveType::Quad, "Quad"}})
            if (Primitives::Get(type) == target) return Json{{"$res", std::string("Primitive/") + name}};
        std::string path = Resources::PathOf(target);
        if (!path.empty()) return Json{{"$res", path}};
        Log::Warning("scene-tool: a reference to '" + target->GetName() + "' has no file form and is dropped");
        return nullptr;
    }
};

void NameTree(GameObject* go, FileWriter& w, int& n) {
    w.inside[go] = "o" + std::to_string(n++);
    for (auto& c : go->components()) w.inside[c.get()] = "o" + std::to_string(n++);
    for (Transform* t : go->transform()->children()) NameTree(t->gameObject(), w, n);
}

Json Fields(Object* target, const TypeDesc* desc, FileWriter& w) {
    Json out = Json::object();
    std::vector<const TypeDesc*> chain;
    for (const TypeDesc* d = desc; d; d = d->Base()) chain.insert(chain.begin(), d);
    for (const TypeDesc* d : chain)
        for (auto& f : d->fields) out[f.name] = f.write(target, w);
    return out;
}

Json Tree(GameObject* go, FileWriter& w) {
    Json e = Json::object();
    e["name"] = go->name;
    e["id"] = w.inside[go];
    if (!go->tag.empty() && go->tag != "Untagged") e["tag"] = go->tag;
    if (go->layer != 0) e["layer"] = go->layer;
    if (!go->activeSelf()) e["active"] = false;
    Transform* t = go->transform();
    if (const TypeDesc* td = t->GetTypeDesc()) {
        Json tj = Fields(t, td, w);
        tj.erase("localRotation");
        if (td->name != "Transform") tj["type"] = td->name;
        tj["id"] = w.inside[t];
        e["transform"] = tj;
    }
    Json comps = Json::array();
    for (auto& c : go->components()) {
        if (c.get() == t) continue;
        const TypeDesc* d = c->GetTypeDesc();
        if (!d) continue;
        Json cj = Json::object();
        cj["type"] = d->name;
        cj["id"] = w.inside[c.get()];
        cj.update(Fields(c.get(), d, w));
        comps.push_back(cj);
    }
    if (!comps.empty()) e["components"] = comps;
    Json kids = Json::array();
    for (Transform* child : t->children()) kids.push_back(Tree(child->gameObject(), w));
    if (!kids.empty()) e["children"] = kids;
    return e;
}

void DropUnusedIds(Json& j, const std::set<std::string>& used) {
    if (j.is_object()) {
        if (auto it = j.find("id"); it != j.end() && it->is_string() && !used.count(it->get<std::string>())) j.erase(it);
        for (auto& [k, v] : j.items()) DropUnusedIds(v, used);
    } else if (j.is_array()) {
        for (auto& v : j) DropUnusedIds(v, used);
    }
}

std::string Path(GameObject* go) {
    std::string p = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

void ListTree(GameObject* go, std::ostream& out) {
    out << Path(go) << "\n";
    for (auto& c : go->components()) {
        const TypeDesc* d = c->GetTypeDesc();
        if (!d || c.get() == go->transform()) continue;
        out << "  " << d->name;
        std::vector<std::string> ops;
        for (const TypeDesc* t = d; t; t = t->Base())
            for (auto& m : t->methods) ops.push_back(m.name + (m.arity ? "(ARG)" : ""));
        if (!ops.empty()) {
            out << ":";
            for (auto& o : ops) out << " " << o;
        }
        out << "\n";
    }
    for (Transform* t : go->transform()->children()) ListTree(t->gameObject(), out);
}

GameObject* FindByPath(const std::vector<GameObject*>& roots, const std::string& path) {
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* go) -> GameObject* {
        if (Path(go) == path) return go;
        for (Transform* t : go->transform()->children())
            if (auto* f = walk(t->gameObject())) return f;
        return nullptr;
    };
    for (auto* r : roots)
        if (auto* f = walk(r)) return f;
    return nullptr;
}

int Usage() {
    std::cerr << "usage: scene-tool list FILE [--data DIR]\n"
                 "       scene-tool run FILE OBJECT COMPONENT OPERATION [ARG] [--data DIR] [--seed N]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RegisterLinkedTypes();
    std::string why;
    auto parsed = scenetool::ParseArguments({argv + 1, argv + argc}, &why);
    if (!parsed) {
        std::cerr << "scene-tool: " << why << "\n";
        return Usage();
    }
    std::string dataDir = parsed->dataDir;
    const std::optional<uint32_t> seed = parsed->seed;
    const std::string cmd = parsed->command;
    const fs::path file = parsed->file;
    std::vector<std::string> args{parsed->command, parsed->file};
    args.insert(args.end(), parsed->operation.begin(), parsed->operation.end());

    if (dataDir.empty()) {
        for (fs::path p = fs::absolute(file).parent_path(); !p.empty(); p = p.parent_path()) {
            if (fs::is_directory(p / "Resources")) {
                dataDir = p.string();
                break;
            }
            if (p == p.root_path()) break;
        }
        if (dataDir.empty()) dataDir = "data";
    }
    Resources::SetRoot(fs::path(dataDir) / "Resources");
    auto doc = ReadJsonFile(file);
    if (!doc) {
        std::cerr << "scene-tool: cannot read " << file << "\n";
        return 1;
    }
    const bool isScene = doc->is_object() && doc->contains("objects");
    Json entries = isScene ? (*doc)["objects"] : Json::array({*doc});

    EditTime::SetEditing(true);
    if (seed) Random::InitState(*seed);
    Scene* scene = World::Get().CreateScene(file.stem().string());
    std::vector<GameObject*> roots = ObjectBuilder::BuildAll(entries, scene, nullptr);
    for (auto* r : roots) World::Get().Activate(r);

    if (cmd == "list") {
        for (auto* r : roots) ListTree(r, std::cout);
        return 0;
    }

    GameObject* target = FindByPath(roots, args[2]);
    if (!target) {
        std::cerr << "scene-tool: no object '" << args[2] << "'\n";
        return 1;
    }
    Component* comp = target->GetComponent(args[3]);
    if (!comp) {
        std::cerr << "scene-tool: '" << args[2] << "' has no component " << args[3] << "\n";
        return 1;
    }
    bool found = false;
    bool ok;
    if (args.size() == 6) {
        std::any arg = scenetool::ParseOperationArgument(args[5]);
        ok = CallMethod(comp, args[4], &arg, &found);
        if (found && !ok) {  // a parameter wanting the text as it stands
            std::any text = args[5];
            ok = CallMethod(comp, args[4], &text, &found);
        }
    } else {
        ok = CallMethod(comp, args[4], nullptr, &found);
    }
    if (!found || !ok) {
        std::cerr << "scene-tool: " << args[3] << " has no operation " << args[4]
                  << (args.size() == 6 ? " taking that argument" : "") << "\n";
        return 1;
    }

    // A selector's search or a filter's cull: its result is the list, one object path a line.
    if (dynamic_cast<ObjectSelector*>(comp) || dynamic_cast<SelectorCondition*>(comp))
        if (ObjectSelector* selector = ObjectSelector::SelectorOf(comp))
            for (auto& entry : selector->results)
                if (entry) std::cout << Path(entry->gameObject()) << "\n";

    // Everything in the scene now, in one id scope (the operation may have added roots).
    roots = scene->GetRootGameObjects();
    FileWriter w;
    int n = 0;
    for (auto* r : roots) NameTree(r, w, n);
    Json out = Json::array();
    for (auto* r : roots) out.push_back(Tree(r, w));
    DropUnusedIds(out, w.used);
    Json result;
    if (isScene) {
        result = *doc;
        result["objects"] = out;
    } else {
        result = out.size() == 1 ? out[0] : out;
    }
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    f << result.dump(2) << "\n";
    f.close();
    if (!f) {
        std::cerr << "scene-tool: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}
