/*
 * Turns resource paths into loaded objects and keeps them by type and path in one process-wide
 * cache that owns them, handing out raw pointers. A load looks in the cache first, then checks the
 * path, finds the file, and parses it or gives it to the registered loader. Templates also keep a
 * prototype made from their parsed entry, which placements can copy. Entries leave through
 * UnloadAll, which ignores holders, or through ReleaseUnused, which weighs each handle's holder
 * count against the watches recorded for it.
 */
#include "engine/scene/Resources.h"

#include <map>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/ResourceWatch.h"

namespace engine {

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};
struct State {
    std::filesystem::path root = "data/Resources";
    std::map<std::string, std::unique_ptr<Object>> cache;
    std::map<std::type_index, LoaderEntry> loaders;
    unsigned generation = 1;
    std::map<const ObjectHandle*, uint32_t> watches;  // ResourceWatch holds per handle
};
State& S() {
    static State s;
    return s;
}

// Gives a list of one root, or an empty one when the entry could not be built, in the shape
// KeptPrototype expects from a builder. The source carries the file and template path for the
// builder's messages.
std::vector<GameObject*> BuildTemplate(const std::string& path, const Json& entry, Scene* into) {
    const ObjectBuilder::Source source{(Resources::Root() / (path + ".json")).string(), "", path};
    std::vector<GameObject*> roots;
    if (GameObject* go = ObjectBuilder::Build(entry, into, nullptr, source)) roots.push_back(go);
    return roots;
}

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::string text;
    if (!ReadTextFile(file, text)) return std::nullopt;
    return text;
}
}  // namespace

Template::Template(std::string path, const Json& entry)
    : path_(std::move(path)), entry_(std::make_shared<const Json>(entry)), prototype_(std::make_unique<KeptPrototype>()) {}

// Defined here, where KeptPrototype is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Template::~Template() = default;

GameObject* Template::Place(Scene* scene) const {
    World& world = World::Get();
    // A null or unloaded scene falls back to the active one, and with none active a new scene is
    // created, so the builder has somewhere to put the tree.
    if (!scene || !scene->isLoaded) scene = world.ActiveScene() ? world.ActiveScene() : world.CreateScene("Untitled");
    auto placed = prototype_->Place(scene, [this](Scene* into) { return BuildTemplate(path_, *entry_, into); });
    return placed.empty() ? nullptr : placed.front();
}

bool Resources::ReadDataFile(const std::string& path,
                             const std::function<void(const Json&, ReadContext&)>& read) {
    auto file = Resolve(path, {".json"});
    if (file.empty()) {
        Log::Error("Resources: no data asset at '" + path + "'");
        return false;
    }
    auto json = ReadJsonFile(file);
    if (!json) return false;
    // A data asset has no object tree around it, so object references read as null, while
    // resources it names go through the ordinary cached Load.
    struct NoRefs : ReadContext {
        Object* ResolveRef(const Json&) override { return nullptr; }
        Object* LoadResource(const std::string& p, const std::type_info& t) override { return Resources::Load(p, t); }
    } ctx;
    read(*json, ctx);
    return true;
}

void Template::Prepare() const {
    prototype_->Prepare([this](Scene* into) { return BuildTemplate(path_, *entry_, into); });
}

bool Template::PrepareStep() const {
    return prototype_->PrepareStep([this](Scene* into) { return BuildTemplate(path_, *entry_, into); });
}

// The part after the last slash: "Bus/car1" gives "car1", and a path without a slash is returned
// whole.
std::string Template::GetName() const {
    auto slash = path_.find_last_of('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::optional<Json> ReadJsonFile(const std::filesystem::path& file) {
    Json doc;
    if (!ReadJsonFile(file, doc)) return std::nullopt;
    return doc;
}

void Resources::SetRoot(const std::filesystem::path& root) {
    S().root = root;
    // Cache keys hold the path but not the root, so entries kept from the old root would answer
    // for files under the new one.
    UnloadAll();
}

const std::filesystem::path& Resources::Root() { return S().root; }

// Checks the path part by part, so "a/../b" is refused while "a/b..c" passes, as only a whole part
// of "." or ".." counts. Empty parts inside or at the end are let through; an empty path or a
// leading slash is not.
bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    if (path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == ".") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::filesystem::path Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) {
        Log::Error("Resources: refused path '" + path + "'");
        return {};
    }
    std::error_code ec;
    // Extensions are appended, not substituted, and tried in the order given, so the first match
    // wins when several files share a stem. The path exactly as written comes last, and only if it
    // has an extension of its own.
    for (auto& ext : extensions) {
        auto file = S().root / (path + ext);
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    auto exact = S().root / path;
    if (std::filesystem::path(path).has_extension() && std::filesystem::is_regular_file(exact, ec)) return exact;
    return {};
}

// An empty folder name lists everything below the root, and a folder that cannot be opened gives
// an empty list. Extensions are cut off, so two files differing only in extension yield the same
// path twice.
std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafePath(folder)) return out;
    std::error_code ec;
    auto dir = S().root / folder;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        auto rel = std::filesystem::relative(it->path(), S().root, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

Object* Resources::Cached(const std::string& key) {
    auto it = S().cache.find(key);
    return it == S().cache.end() ? nullptr : it->second.get();
}

// Searches the whole cache by address, so the cost grows with what is loaded. The path is then cut
// from the key: "T:cars/a" gives "cars/a", and "data:T:cars/a" loses its prefix first and its type
// second.
std::string Resources::PathOf(const Object* object) {
    if (!object) return {};
    for (auto& [key, value] : S().cache)
        if (value.get() == object) {
            auto colon = key.find(':');
            std::string rest = colon == std::string::npos ? key : key.substr(colon + 1);
            // Data assets are keyed "data:<type>:<path>".
            if (key.rfind("data:", 0) == 0) {
                auto second = rest.find(':');
                if (second != std::string::npos) rest = rest.substr(second + 1);
            }
            return rest;
        }
    return {};
}

Object* Resources::Cache(const std::string& key, std::unique_ptr<Object> object) {
    Object* raw = object.get();
    // A null object is not stored, so a failed load is tried again next time. Storing under a key
    // already in use destroys the object that was there.
    if (raw) S().cache[key] = std::move(object);
    return raw;
}

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    S().loaders[type] = {std::move(extensions), std::move(loader)};
}

Object* Resources::Load(const std::string& path, const std::type_info& type) {
    // The type is part of the key, so one path can be loaded as several types, each cached on its
    // own.
    std::string key = std::string(type.name()) + ":" + path;
    if (auto c = Cached(key)) return c;
    std::type_index t(type);
    // Template and TextAsset are handled before the loader table is consulted, so a loader
    // registered for either is not reached.
    if (t == typeid(Template)) {
        auto file = Resolve(path, {".json"});
        if (file.empty()) {
            Log::Error("Resources: no template at '" + path + "'");
            return nullptr;
        }
        auto json = ReadJsonFile(file);
        if (!json || !json->is_object()) return nullptr;
        return Cache(key, std::make_unique<Template>(path, std::move(*json)));
    }
    if (t == typeid(TextAsset)) {
        auto file = Resolve(path, {".txt", ".json", ".csv", ".bytes", ".xml"});
        auto text = file.empty() ? std::nullopt : ReadText(file);
        if (!text) {
            Log::Error("Resources: no text asset at '" + path + "'");
            return nullptr;
        }
        auto slash = path.find_last_of('/');
        return Cache(key, std::make_unique<TextAsset>(slash == std::string::npos ? path : path.substr(slash + 1), *text));
    }
    auto it = S().loaders.find(t);
    if (it == S().loaders.end()) {
        Log::Error("Resources: cannot load '" + path + "' as " + type.name());
        return nullptr;
    }
    auto file = Resolve(path, it->second.extensions);
    if (file.empty()) {
        Log::Error("Resources: nothing at '" + path + "'");
        return nullptr;
    }
    std::unique_ptr<Object> object;
    try {
        object = it->second.loader(file, path);
    } catch (const std::exception& e) {
        // A loader that throws leaves the object null, so the general failure line below follows
        // this one with the reason.
        Log::Error("Resources: failed to load '" + path + "': " + e.what());
    }
    if (!object) {
        Log::Error("Resources: failed to load '" + path + "'");
        return nullptr;
    }
    return Cache(key, std::move(object));
}

void Resources::UnloadAll() {
    S().cache.clear();
    // ReleaseUnused leaves this number alone, since what it drops had no holder left to be told.
    ++S().generation;
}

// Passes repeat until one drops nothing; this ends because each repeated pass has made the cache
// smaller.
size_t Resources::ReleaseUnused() {
    size_t released = 0;
    // Dropping one (a template's kept build, a material) can leave what it named unheld too.
    for (bool again = true; again;) {
        again = false;
        for (auto it = S().cache.begin(); it != S().cache.end();) {
            const ObjectHandle* h = it->second->Handle().get();
            auto w = S().watches.find(h);
            // A watch also counts as a holder, so the watches are allowed for on top of one. With
            // 2 watches, 3 holders let the object go, while a Ref more makes 4 and keeps it.
            if (h->holders <= 1 + (w == S().watches.end() ? 0 : w->second)) {
                // The entry leaves the map before its object is destroyed, so whatever the
                // destructor sets off finds the cache without it and the iterator already moved
                // on.
                auto gone = std::move(it->second);
                it = S().cache.erase(it);
                gone.reset();
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

size_t Resources::LoadedCount() { return S().cache.size(); }

ResourceWatch::ResourceWatch(const Object* object) : handle_(object ? object->Handle() : HandlePtr()) {
    if (handle_) ++S().watches[handle_.get()];
}

ResourceWatch::ResourceWatch(const ResourceWatch& other) : handle_(other.handle_) {
    if (handle_) ++S().watches[handle_.get()];
}

// The copy counts the new handle first; after the swap it carries the old one, whose count drops
// as it goes out of scope. Assigning a watch to itself therefore leaves the count unchanged.
ResourceWatch& ResourceWatch::operator=(const ResourceWatch& other) {
    ResourceWatch copy(other);
    handle_.swap(copy.handle_);
    return *this;
}

ResourceWatch::~ResourceWatch() {
    // The handle outlives its object while held, so it still keys the count.
    if (!handle_) return;
    auto it = S().watches.find(handle_.get());
    // The record goes at zero, so a later handle at the same address does not inherit an old
    // count.
    if (it != S().watches.end() && --it->second == 0) S().watches.erase(it);
}

unsigned Resources::Generation() { return S().generation; }

}  // namespace engine
