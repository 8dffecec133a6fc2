#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class GameObject;
class KeptPrototype;
class Scene;
}

namespace engine {

// An object tree in a file under Resources/, placed with Instantiate.
class Template : public Object {
public:
    Template(std::string path, const Json& entry);
    ~Template() override;
    std::string GetName() const override;
    const std::string& path() const { return path_; }
    const Json& entry() const { return *entry_; }
    // A new dormant tree of the entry in the scene (the active one when null), for Instantiate.
    // The entry is built once into a prototype kept out of every scene's reach, and copied from
    // then on, when that build was clean, every field of it copies directly and a copy of it
    // writes the same file form as the build itself; otherwise each
    // call builds from the entry. Built again after a world reset, or when types have registered.
    GameObject* Place(Scene* scene) const;
    // Builds the kept prototype ahead (while a scene loads), so the first Place only copies.
    void Prepare() const;
    // The same a third at a time (KeptPrototype::PrepareStep); true once done.
    bool PrepareStep() const;

private:
    std::string path_;
    std::shared_ptr<const Json> entry_;
    std::unique_ptr<KeptPrototype> prototype_;
};

// A text file under Resources/.
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}
    std::string GetName() const override { return name_; }
    const std::string& text() const { return text_; }

private:
    std::string name_;
    std::string text_;
};

// A JSON file read into a plain struct with a static Reflect (a typed data asset).
template <class S>
class DataAsset : public Object {
public:
    DataAsset(std::string name, S value) : name_(std::move(name)), value_(std::move(value)) {}
    std::string GetName() const override { return name_; }
    const S& value() const { return value_; }
    S& value() { return value_; }

private:
    std::string name_;
    S value_;
};

// Loads what lives under data/Resources/. Paths are relative, without extension;
// absolute paths, ".." and backslashes are refused. Loaded resources are cached.
class Resources {
public:
    using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& file, const std::string& path)>;

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    template <class T>
    static T* Load(const std::string& path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    static Object* Load(const std::string& path, const std::type_info& type);

    // Reads a JSON file into a struct (cached as a DataAsset<S>).
    template <class S>
    static DataAsset<S>* LoadData(const std::string& path);

    // Other layers teach Resources new kinds (textures, sounds...).
    static void RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader);

    static bool IsSafePath(std::string_view path);
    // The file a resource path names, trying the given extensions; empty when none exists or the path is refused.
    static std::filesystem::path Resolve(const std::string& path, const std::vector<std::string>& extensions);
    // Every resource path below a folder (for the ones that list a folder).
    static std::vector<std::string> List(const std::string& folder);
    static void UnloadAll();
    // Drops every loaded resource that no Ref names any more (nor anything still kept that does),
    // so what a scene left behind goes with it; a later Load reads it again. Returns how many went.
    static size_t ReleaseUnused();
    static size_t LoadedCount();
    // Goes up with every UnloadAll: objects holding what was loaded before hold nothing now.
    static unsigned Generation();
    // The path a loaded resource was loaded from; empty for objects not loaded here.
    static std::string PathOf(const Object* object);

private:
    static Object* Cache(const std::string& key, std::unique_ptr<Object> object);
    // Reads Resources/<path>.json and hands it to read; false (logged) when missing or broken.
    static bool ReadDataFile(const std::string& path, const std::function<void(const Json&, ReadContext&)>& read);
    static Object* Cached(const std::string& key);
};

// A JSON file through the engine's reader (engine/core/JsonReader.h), or null with an error line.
std::optional<Json> ReadJsonFile(const std::filesystem::path& file);

template <class S>
DataAsset<S>* Resources::LoadData(const std::string& path) {
    std::string key = "data:" + std::string(typeid(S).name()) + ":" + path;
    if (auto c = Cached(key)) return dynamic_cast<DataAsset<S>*>(c);
    S value{};
    // The caller includes engine/core/Reflection.h for the conversion of S.
    if (!ReadDataFile(path, [&value](const Json& j, ReadContext& ctx) { FieldTraits<S>::Read(value, j, ctx); }))
        return nullptr;
    return dynamic_cast<DataAsset<S>*>(Cache(key, std::make_unique<DataAsset<S>>(path, std::move(value))));
}

}  // namespace engine
