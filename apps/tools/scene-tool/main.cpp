// scene-tool: runs the edit-time operations of components on a scene or template file.
//   scene-tool list FILE                  what the file holds and what can be run
//   scene-tool run FILE OBJECT COMPONENT OPERATION [ARG] [-- OBJECT COMPONENT OPERATION [ARG] ...]
//                                         run the operations in order, then write the file back;
//                                         an object selector's search or a filter prints the
//                                         selection, one path a line
// Options: --data DIR (the folder holding Resources/; default: the nearest one above FILE),
//          --seed N (random seed for operations that lay things out at random), --help.
// OBJECT is a path of names from a root; a name that repeats among siblings takes its place in
// brackets ("Road/Tile[2]", from 1). Exit codes: 0 done, 1 refused input, 2 bad command line.
// The file is written in one stable form (two-space JSON, ids only where referenced), so a second
// run of an operation that changes nothing leaves the file byte for byte as it was. A file that
// did not read cleanly is never written back: what could not be read would be lost. A mesh an
// operation made gets a .glb file of its own, beside the file when it lies in the resources,
// else in Resources/Meshes, and the file refers to it.
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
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
#include "engine/render/MeshGlb.h"
#include "engine/render/Primitives.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Resources.h"
#include "world/tools/EditTime.h"
#include "world/tools/ObjectSelector.h"
#include "world/tools/SelectorConditions.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRefused = 1;
constexpr int kBadCommandLine = 2;

// A file name part from a name or object path ("Road/Tile[2]" gives "Road_Tile2"): letters,
// digits, '-' and '_' only.
std::string FilePart(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '[' || c == ']') continue;
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    }
    return out.empty() ? std::string("Mesh") : out;
}

std::string Path(GameObject* go, const std::vector<GameObject*>& roots);

// Writes the tree's values; a mesh made by an operation gets a file of its own (written only
// when the whole file can be written), anything else without a file form is a loss.
class FileWriter final : public WriteContext {
public:
    FileWriter(fs::path meshFolder, std::string meshPrefix, std::string stem)
        : meshFolder_(std::move(meshFolder)), meshPrefix_(std::move(meshPrefix)), stem_(std::move(stem)) {}

    std::map<const Object*, std::string> inside;
    std::set<std::string> used;
    std::vector<std::string> dropped;
    std::string owner;  // the path of the object whose values are being written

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
        if (auto* mesh = dynamic_cast<const Mesh*>(target)) return Json{{"$res", MeshPath(mesh)}};
        dropped.push_back(target->GetName());
        return nullptr;
    }

    // The generated meshes to their files; false (logged) when one cannot be written.
    bool WriteMeshes() const {
        for (auto& [mesh, file] : meshFiles_) {
            std::error_code ec;
            fs::create_directories(file.parent_path(), ec);
            if (!WriteGlb({GlbPart{mesh, Matrix4x4::identity(), mesh->name}}, file)) return false;
        }
        return true;
    }
    std::vector<fs::path> MeshFiles() const {
        std::vector<fs::path> out;
        for (auto& [mesh, file] : meshFiles_) out.push_back(file);
        return out;
    }

private:
    std::string MeshPath(const Mesh* mesh) {
        if (auto it = meshPaths_.find(mesh); it != meshPaths_.end()) return it->second;
        // Named after the object that holds it, so each run writes the same object's mesh to the
        // same file and two objects never share one.
        std::string base = stem_ + "-" + FilePart(owner);
        std::string name = base;
        for (int n = 2; taken_.count(name); ++n) name = base + "-" + std::to_string(n);
        taken_.insert(name);
        meshFiles_.emplace_back(mesh, meshFolder_ / (name + ".glb"));
        return meshPaths_[mesh] = meshPrefix_ + name;
    }
    fs::path meshFolder_;
    std::string meshPrefix_, stem_;
    std::map<const Mesh*, std::string> meshPaths_;
    std::set<std::string> taken_;
    std::vector<std::pair<const Mesh*, fs::path>> meshFiles_;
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

Json Tree(GameObject* go, const std::vector<GameObject*>& roots, FileWriter& w) {
    w.owner = Path(go, roots);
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
    for (Transform* child : t->children()) kids.push_back(Tree(child->gameObject(), roots, w));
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

// The objects at one level of the tree: the roots, or an object's children.
std::vector<GameObject*> Level(GameObject* parent, const std::vector<GameObject*>& roots) {
    if (!parent) return roots;
    std::vector<GameObject*> out;
    for (Transform* t : parent->transform()->children()) out.push_back(t->gameObject());
    return out;
}

// "Tile[2]" for the second of several siblings called "Tile", else the name alone.
std::string Segment(GameObject* go, const std::vector<GameObject*>& siblings) {
    int place = 0, same = 0;
    for (GameObject* s : siblings) {
        if (s->name != go->name) continue;
        ++same;
        if (s == go) place = same;
    }
    return same > 1 ? go->name + "[" + std::to_string(place) + "]" : go->name;
}

std::string Path(GameObject* go, const std::vector<GameObject*>& roots) {
    std::string p;
    for (GameObject* at = go; at;) {
        Transform* up = at->transform()->parent();
        GameObject* parent = up ? up->gameObject() : nullptr;
        std::string seg = Segment(at, Level(parent, roots));
        p = p.empty() ? seg : seg + "/" + p;
        at = parent;
    }
    return p;
}

void ListTree(GameObject* go, const std::vector<GameObject*>& roots, std::ostream& out) {
    out << Path(go, roots) << "\n";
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
    for (Transform* t : go->transform()->children()) ListTree(t->gameObject(), roots, out);
}

// "Tile" or "Tile[2]" (from 1); false for a malformed place.
bool ParseSegment(const std::string& seg, std::string& name, int& place) {
    place = 1;
    name = seg;
    if (seg.empty() || seg.back() != ']') return !seg.empty();
    auto open = seg.rfind('[');
    if (open == std::string::npos || open == 0) return false;
    const char* first = seg.data() + open + 1;
    const char* last = seg.data() + seg.size() - 1;
    auto [end, ec] = std::from_chars(first, last, place);
    if (ec != std::errc() || end != last || place < 1) return false;
    name = seg.substr(0, open);
    return true;
}

GameObject* FindByPath(const std::vector<GameObject*>& roots, const std::string& path) {
    GameObject* at = nullptr;
    std::stringstream in(path);
    std::string seg;
    bool any = false;
    while (std::getline(in, seg, '/')) {
        std::string name;
        int place = 1;
        if (!ParseSegment(seg, name, place)) return nullptr;
        GameObject* next = nullptr;
        for (GameObject* s : Level(at, roots))
            if (s->name == name && --place == 0) {
                next = s;
                break;
            }
        if (!next) return nullptr;
        at = next;
        any = true;
    }
    return any ? at : nullptr;
}

const char* kUsage =
    "usage: scene-tool list FILE [--data DIR]\n"
    "       scene-tool run FILE OBJECT COMPONENT OPERATION [ARG] [-- OBJECT COMPONENT OPERATION [ARG] ...]\n"
    "                      [--data DIR] [--seed N]\n"
    "       scene-tool --help\n"
    "OBJECT is a path of names from a root; a repeated sibling name takes its place: Road/Tile[2].\n"
    "Exit codes: 0 done, 1 refused input (nothing written), 2 bad command line.\n";

// The data folder: the one asked for, else the nearest above the file holding Resources/.
std::optional<fs::path> DataFolder(const scenetool::Arguments& cl, std::string& error) {
    std::error_code ec;
    if (!cl.dataDir.empty()) {
        if (!fs::is_directory(fs::path(cl.dataDir) / "Resources", ec)) {
            error = "--data " + cl.dataDir + " holds no Resources folder";
            return std::nullopt;
        }
        return fs::path(cl.dataDir);
    }
    for (fs::path p = fs::absolute(fs::path(cl.file), ec).parent_path(); !p.empty(); p = p.parent_path()) {
        if (fs::is_directory(p / "Resources", ec)) return p;
        if (p == p.root_path()) break;
    }
    error = "no folder holding Resources above " + cl.file + "; name the data folder with --data DIR";
    return std::nullopt;
}

// Where the generated meshes go, and the resource path prefix that reaches them.
std::pair<fs::path, std::string> MeshHome(const fs::path& file, const fs::path& resources) {
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
    const fs::path root = fs::weakly_canonical(resources, ec);
    const fs::path rel = dir.lexically_relative(root);
    if (!rel.empty() && *rel.begin() != "..") {
        std::string prefix = rel == "." ? std::string() : rel.generic_string() + "/";
        return {dir, prefix};
    }
    return {root / "Meshes", "Meshes/"};
}

// Writes beside the file and renames over it, so a failed write leaves the old file whole.
bool WriteWhole(const fs::path& file, const std::string& text) {
    const fs::path part = file.string() + ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    if (ec) fs::remove(part, ec);
    return !ec;
}

int Refuse(const std::string& message) {
    std::cerr << "scene-tool: " << message << "\n";
    return kRefused;
}

// Runs one operation; 0 when it ran.
int RunOperation(const scenetool::Operation& op, const std::vector<GameObject*>& roots) {
    GameObject* target = FindByPath(roots, op.object);
    if (!target) return Refuse("no object '" + op.object + "'");
    Component* comp = target->GetComponent(op.component);
    if (!comp) return Refuse("'" + op.object + "' has no component " + op.component);
    const TypeDesc* desc = comp->GetTypeDesc();
    const MethodDesc* method = desc ? desc->FindMethod(op.method) : nullptr;
    if (!method) return Refuse(op.component + " has no operation " + op.method);
    if (method->arity == 0 && op.arg) return Refuse(op.component + "." + op.method + " takes no argument");
    if (method->arity == 1 && !op.arg) return Refuse(op.component + "." + op.method + " needs an argument");
    bool ok;
    if (op.arg) {
        std::any arg = scenetool::ParseOperationArgument(*op.arg);
        ok = CallMethod(comp, op.method, &arg, nullptr);
        if (!ok) {  // a parameter wanting the text as it stands
            std::any text = *op.arg;
            ok = CallMethod(comp, op.method, &text, nullptr);
        }
    } else {
        ok = CallMethod(comp, op.method, nullptr, nullptr);
    }
    if (!ok) return Refuse(op.component + "." + op.method + " does not take '" + op.arg.value_or("") + "'");

    // A selector's search or a filter's cull: its result is the list, one object path a line.
    if (dynamic_cast<ObjectSelector*>(comp) || dynamic_cast<SelectorCondition*>(comp))
        if (ObjectSelector* selector = ObjectSelector::SelectorOf(comp))
            for (auto& entry : selector->results)
                if (entry) std::cout << Path(entry->gameObject(), roots) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RegisterLinkedTypes();
    std::string error;
    auto cl = scenetool::ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!cl) {
        std::cerr << "scene-tool: " << error << "\n" << kUsage;
        return kBadCommandLine;
    }
    if (cl->help) {
        std::cout << kUsage;
        return 0;
    }
    const fs::path file = cl->file;
    auto data = DataFolder(*cl, error);
    if (!data) return Refuse(error);
    const fs::path resources = *data / "Resources";
    Resources::SetRoot(resources);

    engine::Log::Capture reading;
    reading.PassThrough();
    auto doc = ReadJsonFile(file);
    if (!doc) return Refuse("cannot read " + file.string());
    const bool isScene = doc->is_object() && doc->contains("objects");
    if (isScene ? !(*doc)["objects"].is_array() : !(doc->is_object() || doc->is_array()))
        return Refuse(file.string() + " holds no scene or template (an object or a list of objects)");
    Json entries = isScene ? (*doc)["objects"] : doc->is_array() ? *doc : Json::array({*doc});

    EditTime::SetEditing(true);
    if (cl->seed) Random::InitState(*cl->seed);
    Scene* scene = World::Get().CreateScene(file.stem().string());
    std::vector<GameObject*> roots = ObjectBuilder::BuildAll(entries, scene, nullptr);
    for (auto* r : roots) World::Get().Activate(r);
    const size_t readErrors = reading.Count(LogLevel::Error);

    if (cl->command == "list") {
        for (auto* r : roots) ListTree(r, roots, std::cout);
        if (readErrors) return Refuse(std::to_string(readErrors) + " errors while reading " + file.string());
        return 0;
    }
    if (readErrors)
        return Refuse(std::to_string(readErrors) + " errors while reading " + file.string() +
                      ": writing it back would lose what could not be read; nothing written");

    for (const scenetool::Operation& op : cl->operations) {
        if (int rc = RunOperation(op, roots); rc != 0) return Refuse("nothing written");
        roots = scene->GetRootGameObjects();  // an operation may add roots
    }

    // Everything in the scene now, in one id scope.
    auto [meshFolder, meshPrefix] = MeshHome(file, resources);
    FileWriter w(meshFolder, meshPrefix, FilePart(file.stem().string()));
    int n = 0;
    for (auto* r : roots) NameTree(r, w, n);
    Json out = Json::array();
    for (auto* r : roots) out.push_back(Tree(r, roots, w));
    if (!w.dropped.empty()) {
        std::string names;
        for (auto& d : w.dropped) names += (names.empty() ? "" : ", ") + ("'" + d + "'");
        return Refuse("references to " + names + " have no file form; nothing written");
    }
    DropUnusedIds(out, w.used);
    Json result;
    if (isScene) {
        result = *doc;
        result["objects"] = out;
    } else {
        result = doc->is_array() || out.size() != 1 ? out : out[0];
    }
    if (!w.WriteMeshes()) return Refuse("cannot write a mesh file; nothing written");
    if (!WriteWhole(file, result.dump(2) + "\n")) return Refuse("cannot write " + file.string());
    for (const fs::path& mesh : w.MeshFiles()) std::cout << "wrote " << mesh.string() << "\n";
    return 0;
}
