#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress climbs over a few frames; with activation
// held it stops at 0.9 until allowSceneActivation is set.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    int priority = 0;
    // Runs once when the load is done.
    std::function<void(AsyncOperation&)> completed;
    const std::string& sceneName() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    float progress_ = 0;
    bool done_ = false;
    bool unload_ = false;
};

class SceneManager {
public:
    // Reads data/build.json ({"scenes": ["Splash", ...]}) and remembers the scenes folder.
    static bool Configure(const std::filesystem::path& dataDir);
    static const std::vector<std::string>& BuildList();
    static int sceneCountInBuildSettings();
    static int GetBuildIndexByName(const std::string& name);

    // Applied at the end of the current frame, as a player sees it.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                           LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Loads at once (start-up, tools, tests). Null when the scene cannot be read.
    static Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Reads the scene's file and builds its objects once, out of every scene, so that its load
    // only copies them (a loading screen calls it ahead; see ReadAhead).
    static void Prepare(const std::string& name);
    // The same a piece at a time (the file read and parsed, then KeptPrototype::PrepareStep);
    // true once done.
    static bool PrepareStep(const std::string& name);
    // Loads a scene from a JSON document (tests and tools).
    static Scene* LoadSceneFromJson(const std::string& name, const nlohmann::json& doc,
                                    LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    using SceneLoaded = std::function<void(Scene*, LoadSceneMode)>;
    static int AddSceneLoaded(SceneLoaded callback);
    static void RemoveSceneLoaded(int id);
    static int AddSceneUnloaded(std::function<void(const std::string&)> callback);
    static void RemoveSceneUnloaded(int id);

    // Frame loop: advances loads and applies pending ones.
    static void ProcessPending();
    static bool HasPendingLoads();
    static void Reset();
};

}  // namespace engine
