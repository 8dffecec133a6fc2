#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/ReadAhead.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
struct State {
    std::filesystem::path scenesDir = "data/Scenes";
    std::vector<std::string> buildList;
    std::vector<std::shared_ptr<AsyncOperation>> ops;
    std::map<int, SceneManager::SceneLoaded> loaded;
    std::map<int, std::function<void(const std::string&)>> unloaded;
    int nextCallback = 1;
    // Scene files as last read, with the document they parse to: a file read again with the
    // same text is not parsed again. A file whose size and time are as they were, and whose
    // time was well before that read, is not read again either: a later write would have
    // moved its time past it.
    struct ParsedFile {
        std::string text;
        std::shared_ptr<const Json> doc;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool settled = false;
    };
    std::map<std::string, ParsedFile> parsed;
    // Scenes loaded again are copied from the objects their document built the first time,
    // where that gives what building it again would (see KeptPrototype).
    struct KeptScene {
        std::shared_ptr<const Json> doc;
        KeptPrototype prototype;
    };
    std::map<std::string, KeptScene> kept;
};
State& S() {
    static State s;
    return s;
}
// A load spreads over a few frames, like streaming from disk.
constexpr float kProgressPerFrame = 0.3f;

void NotifyUnloaded(const std::string& name) {
    auto copy = S().unloaded;
    for (auto& [id, cb] : copy) cb(name);
}

// The object entries of a scene document (source.path set to where they are), or null with
// the error line.
const Json* ObjectsOf(const Json& doc, ObjectBuilder::Source& source) {
    if (doc.is_object() && doc.contains("objects")) {
        source.path = "/objects";
        return &doc["objects"];
    }
    if (doc.is_array()) return &doc;
    Log::Error(source.file + ": a scene file holds {\"objects\": [...]}; nothing was built");
    return nullptr;
}

// The prototype kept for a scene file, forgotten when its document has changed.
KeptPrototype& Kept(const std::string& path, const std::shared_ptr<const Json>& doc) {
    State::KeptScene& kept = S().kept[path];
    if (kept.doc != doc) {
        kept.prototype.Drop();
        kept.doc = doc;
    }
    return kept.prototype;
}

// shared: the document as ReadScene keeps it, so a later load of the same text may copy this one.
Scene* Apply(const std::string& name, const Json& doc, LoadSceneMode mode,
             const std::shared_ptr<const Json>& shared = nullptr) {
    World& world = World::Get();
    if (mode == LoadSceneMode::Single) {
        auto scenes = world.Scenes();
        for (Scene* s : scenes) {
            if (s->isPersistent) continue;
            std::string old = s->name;
            world.UnloadScene(s);
            NotifyUnloaded(old);
        }
    }
    Scene* scene = world.CreateScene(name);
    scene->buildIndex = SceneManager::GetBuildIndexByName(name);
    scene->path = (S().scenesDir / (name + ".json")).string();
    if (mode == LoadSceneMode::Single || !world.ActiveScene() || world.ActiveScene()->isPersistent)
        world.SetActiveScene(scene);
    ObjectBuilder::Source source{scene->path, "", ""};
    const Json* objects = ObjectsOf(doc, source);
    std::vector<GameObject*> roots;
    if (objects) {
        auto build = [&](Scene* into) { return ObjectBuilder::BuildAll(*objects, into, nullptr, source); };
        roots = shared ? Kept(scene->path, shared).Place(scene, build) : build(scene);
    }
    std::vector<Ref<GameObject>> keep(roots.begin(), roots.end());
    for (auto& r : keep)
        if (r) world.Activate(r.get());
    auto copy = S().loaded;
    for (auto& [id, cb] : copy) cb(scene, mode);
    // What only the scenes just unloaded used goes now; the new scene holds what it needs.
    if (mode == LoadSceneMode::Single) {
        ReadAhead::SceneChanged();
        Resources::ReleaseUnused();
    }
    return scene;
}

// The scene's file, or nothing with the error line a player or a scene author expects.
std::optional<std::filesystem::path> SceneFile(const std::string& name) {
    if (!Resources::IsSafePath(name)) {
        Log::Error("refused scene name '" + name + "'");
        return std::nullopt;
    }
    auto file = S().scenesDir / (name + ".json");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings or the scene file is missing");
        return std::nullopt;
    }
    return file;
}

// parsedNow (when given) says whether the file was parsed this time.
std::shared_ptr<const Json> ReadScene(const std::string& name, bool* parsedNow = nullptr) {
    auto file = SceneFile(name);
    if (!file) return nullptr;
    const std::string key = file->string();
    auto& parsed = S().parsed;
    auto it = parsed.find(key);
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(*file, sizeError);
    const auto modified = std::filesystem::last_write_time(*file, timeError);
    const bool known = !sizeError && !timeError;
    if (it != parsed.end() && known && it->second.settled && it->second.size == size && it->second.modified == modified)
        return it->second.doc;
    // Coarser than any file system's time step.
    constexpr std::chrono::seconds kTimeStep{2};
    const bool settled = known && modified + kTimeStep < std::filesystem::file_time_type::clock::now();
    std::string text;
    if (!ReadTextFile(*file, text)) return nullptr;
    if (it == parsed.end() || it->second.text != text) {
        Json doc;
        if (!ParseJson(text, key, doc)) {
            parsed.erase(key);
            return nullptr;
        }
        it = parsed.try_emplace(key).first;
        if (parsedNow) *parsedNow = true;
        it->second.text = std::move(text);
        it->second.doc = std::make_shared<const Json>(std::move(doc));
    }
    it->second.size = size;
    it->second.modified = modified;
    it->second.settled = settled;
    return it->second.doc;
}

std::string NameForIndex(int index) {
    if (index < 0 || index >= static_cast<int>(S().buildList.size())) {
        Log::Error("no scene at build index " + std::to_string(index));
        return {};
    }
    return S().buildList[index];
}
}  // namespace

bool SceneManager::Configure(const std::filesystem::path& dataDir) {
    S().scenesDir = dataDir / "Scenes";
    S().buildList.clear();
    auto doc = ReadJsonFile(dataDir / "build.json");
    if (!doc || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        Log::Error("build.json has no scene list");
        return false;
    }
    for (auto& s : (*doc)["scenes"])
        if (s.is_string()) S().buildList.push_back(s.get<std::string>());
    return true;
}

const std::vector<std::string>& SceneManager::BuildList() { return S().buildList; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }

int SceneManager::GetBuildIndexByName(const std::string& name) {
    auto it = std::find(S().buildList.begin(), S().buildList.end(), name);
    return it == S().buildList.end() ? -1 : static_cast<int>(it - S().buildList.begin());
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    if (op) op->progress_ = 0.9f;  // no streaming: it lands at the end of this frame
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameForIndex(buildIndex);
    if (!name.empty()) LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    if (!SceneFile(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->mode_ = mode;
    S().ops.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameForIndex(buildIndex);
    return name.empty() ? nullptr : LoadSceneAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (!World::Get().FindScene(name)) {
        Log::Error("cannot unload '" + name + "': it is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->unload_ = true;
    op->progress_ = 0.9f;
    S().ops.push_back(op);
    return op;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    auto doc = ReadScene(name);
    if (!doc) return nullptr;
    return Apply(name, *doc, mode, doc);
}

void SceneManager::Prepare(const std::string& name) {
    while (!PrepareStep(name)) {
    }
}

bool SceneManager::PrepareStep(const std::string& name) {
    bool parsed = false;
    auto doc = ReadScene(name, &parsed);
    if (!doc) return true;
    if (parsed) return false;  // reading the file was this step
    const std::string path = (S().scenesDir / (name + ".json")).string();
    ObjectBuilder::Source source{path, "", ""};
    const Json* objects = ObjectsOf(*doc, source);
    return !objects ||
           Kept(path, doc).PrepareStep([&](Scene* into) { return ObjectBuilder::BuildAll(*objects, into, nullptr, source); });
}

Scene* SceneManager::LoadSceneFromJson(const std::string& name, const Json& doc, LoadSceneMode mode) {
    return Apply(name, doc, mode);
}

Scene* SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded) return false;
    World::Get().SetActiveScene(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) { return World::Get().FindScene(name); }

int SceneManager::sceneCount() {
    int n = 0;
    for (Scene* s : World::Get().Scenes()) n += !s->isPersistent;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) {
    int n = 0;
    for (Scene* s : World::Get().Scenes()) {
        if (s->isPersistent) continue;
        if (n++ == index) return s;
    }
    return nullptr;
}

int SceneManager::AddSceneLoaded(SceneLoaded cb) {
    S().loaded[S().nextCallback] = std::move(cb);
    return S().nextCallback++;
}
void SceneManager::RemoveSceneLoaded(int id) { S().loaded.erase(id); }
int SceneManager::AddSceneUnloaded(std::function<void(const std::string&)> cb) {
    S().unloaded[S().nextCallback] = std::move(cb);
    return S().nextCallback++;
}
void SceneManager::RemoveSceneUnloaded(int id) { S().unloaded.erase(id); }

bool SceneManager::HasPendingLoads() { return !S().ops.empty(); }

void SceneManager::ProcessPending() {
    // One activation per frame, in request order, like a streaming loader.
    auto ops = S().ops;
    bool activatedOne = false;
    bool blocked = false;  // a held load keeps later ones waiting behind it
    for (auto& op : ops) {
        if (op->done_) continue;
        if (op->progress_ < 0.9f) {
            op->progress_ = std::min(0.9f, op->progress_ + kProgressPerFrame);
            continue;
        }
        if (!op->allowSceneActivation) {
            blocked = true;
            continue;
        }
        if (activatedOne || blocked) continue;
        activatedOne = true;
        if (op->unload_) {
            if (Scene* s = World::Get().FindScene(op->scene_)) {
                World::Get().UnloadScene(s);
                NotifyUnloaded(op->scene_);
            }
        } else if (auto doc = ReadScene(op->scene_)) {
            Apply(op->scene_, *doc, op->mode_, doc);
        }
        op->progress_ = 1;
        op->done_ = true;
        std::erase(S().ops, op);
        if (op->completed) op->completed(*op);
    }
}

void SceneManager::Reset() {
    ReadAhead::Release();
    S().kept.clear();
    S().ops.clear();
    S().loaded.clear();
    S().unloaded.clear();
}

}  // namespace engine
