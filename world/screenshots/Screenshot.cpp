/*
 * Takes chosen objects out of view for one frame and puts them back, and builds the names and
 * folder used for a capture. Start lets one component survive scene loads and removes later ones.
 * GetScreenShot starts the coroutine, which keeps the earlier active states in
 * disableObjectPreState until the frame ends. The static helpers need no live component; they read
 * the clock, the active scene and the stored preferences.
 */
#include "world/screenshots/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(Screenshot)

void Screenshot::Start() {
    engine::Log::Info(gameObject()->name + " Start :" + std::to_string(engine::Time::realtimeSinceStartup()));
    Screenshot* live = instance.get();
    // A second component on the surviving object removes only itself, since destroying the object
    // would take the live one along.
    if (live && live != this && live->IsAlive()) {
        if (live->gameObject() != gameObject()) engine::Destroy(gameObject());
        else engine::Destroy(this);
        return;
    }
    Init();
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void Screenshot::Init() {
    std::string old = gameObject()->name;
    gameObject()->name = "Screenshot";
    engine::Log::Info(old + " -> Init :" + gameObject()->name);
}

void Screenshot::GetScreenShot() { StartCoroutine(HideForOneFrame()); }

engine::Routine Screenshot::HideForOneFrame() {
    disableObjectPreState.clear();
    // Our own copy: the list may change while we wait for the frame.
    std::vector<engine::Ref<engine::GameObject>> objects = disableObject;
    // Null entries are recorded as false too, so index i means the same object in both lists.
    for (auto& obj : objects) {
        bool wasActive = obj && obj->activeSelf();
        disableObjectPreState.push_back(wasActive);
        if (wasActive) obj->SetActive(false);
    }
    co_await engine::WaitForEndOfFrame{};
    // An object destroyed during the wait reads as null and is passed over.
    for (size_t i = 0; i < objects.size() && i < disableObjectPreState.size(); ++i)
        if (engine::GameObject* obj = objects[i].get(); obj && obj->activeSelf() != disableObjectPreState[i])
            obj->SetActive(disableObjectPreState[i]);
}

std::string Screenshot::GetFileName() {
    engine::LocalTime t = engine::Clock::LocalNow();
    return GetSceneName() + std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + "-" +
           std::to_string(t.hour) + "-" + std::to_string(t.minute) + "-" + std::to_string(t.second);
}

std::string Screenshot::GetSceneName() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name : std::string();
}

std::string Screenshot::FolderSeparatedStr() {
    // One forward slash anywhere in the data path decides for "/"; a path without one gives a
    // backslash.
    return engine::Application::dataPath().find('/') != std::string::npos ? "/" : "\\";
}

std::string Screenshot::GetPreFileLocation() {
    return engine::Prefs::GetString(kLocationKey, engine::Application::dataPath());
}

void Screenshot::SaveFileLocationHistroy(const std::string& location) { engine::Prefs::SetString(kLocationKey, location); }

void Screenshot::Reflect(engine::TypeInfo<Screenshot>& t) {
    t.field("disableObject", &Screenshot::disableObject)
        .method("Init", &Screenshot::Init)
        .method("GetScreenShot", &Screenshot::GetScreenShot);
}
