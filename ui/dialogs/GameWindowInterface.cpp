/*
 * Opens, closes and makes windows by id. A call turns the id into a row, the row's Name into a
 * window held in Instance, and, when none is alive there, instantiates the row's template and
 * records the result. Instance finds one window by name, while allWindow is what CheckCloseWindow
 * walks to close the others.
 */
#include "ui/dialogs/GameWindowInterface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"

using engine::GameObject;
using engine::Log;

ENGINE_COMPONENT(GameWindowInterface)

namespace {
// The rows stay for the run; the windows belong to the world they were made in.
const int g_GameWindowInterfaceResetHook = engine::GameLoop::AddResetHook([] {
    GameWindowInterface::Instance.clear();
    GameWindowInterface::allWindow.clear();
});
}  // namespace

void GameWindowInterface::OpenWindow() {
    isActivate = true;
    gameObject()->SetActive(true);
}

void GameWindowInterface::CloseWindow() {
    isActivate = false;
    gameObject()->SetActive(false);
}

void GameWindowInterface::InitializeWindowData() {
    WindowInfo[GameWindow::Help] = GameWindowInfo("Help", "HelpWindow", true);
    WindowInfo[GameWindow::LevelSelect] = GameWindowInfo("LevelSelect", "LevelWindow", false);
    isInit = true;
}

// Fills the table on the first lookup. The returned pointer leads into WindowInfo, whose map nodes
// stay in place when other rows are added.
const GameWindowInfo* GameWindowInterface::Row(GameWindow wind) {
    if (!isInit) InitializeWindowData();
    auto it = WindowInfo.find(wind);
    if (it == WindowInfo.end()) {
        Log::Error("GameWindowInterface: no window registered as " + std::to_string(static_cast<int>(wind)));
        return nullptr;
    }
    return &it->second;
}

GameWindowInterface* GameWindowInterface::OpenWindow(GameWindow wind, bool bol) {
    const GameWindowInfo* info = Row(wind);
    if (!info) return nullptr;
    GameWindowInterface* mainWindow = GetSingle(*info);
    if (!mainWindow) return nullptr;
    // The window's own flag decides. OpenWindow(GameWindow::Help, true) on an open Help window
    // only closes it: the others are left alone and the window is still returned.
    if (mainWindow->isActivate) {
        CloseWindow(wind);
    } else {
        if (bol) CheckCloseWindow(mainWindow);
        mainWindow->OpenWindow();
    }
    return mainWindow;
}

void GameWindowInterface::CloseWindow(GameWindow wind) {
    const GameWindowInfo* info = Row(wind);
    if (!info) return;
    if (GameWindowInterface* window = GetSingle(*info)) window->CloseWindow();
}

GameWindowInterface* GameWindowInterface::GetSingle(const GameWindowInfo& info) {
    auto it = Instance.find(info.Name);
    // The Ref tests false once its window is destroyed, so a stale entry leads to a new window
    // instead of a dead pointer.
    if (it != Instance.end() && it->second) return it->second.get();
    return CreateWindow(info);
}

GameWindowInterface* GameWindowInterface::CreateWindow(const GameWindowInfo& info) {
    Instance.erase(info.Name);
    GameObject* go = engine::InstantiateResource("Window/" + info.LoadPath);
    if (!go) {
        Log::Error("GameWindowInterface: the window \"" + info.Name + "\" cannot be made from \"Window/" +
                   info.LoadPath + "\"");
        return nullptr;
    }
    GameWindowInterface* window = go->GetComponent<GameWindowInterface>();
    if (!window) {
        Log::Error("GameWindowInterface: \"Window/" + info.LoadPath + "\" holds no window component");
        // The object was already instantiated, so it is destroyed here or a bad template would
        // leave a stray copy on every attempt.
        engine::Destroy(go);
        return nullptr;
    }
    // A new window is closed until it is opened, whatever its template says.
    if (go->activeSelf() != window->isActivate) go->SetActive(window->isActivate);
    if (info.isDontDestory) engine::DontDestroyOnLoad(go);
    Instance[info.Name] = window;
    // Entries of destroyed windows are dropped before each addition, so the list does not grow
    // with every window made again.
    std::erase_if(allWindow, [](const engine::Ref<GameWindowInterface>& w) { return !w; });
    allWindow.emplace_back(window);
    return window;
}

void GameWindowInterface::CheckCloseWindow(GameWindowInterface* mainWindow) {
    // A copy: a window's CloseWindow may open or make others.
    auto windows = allWindow;
    for (auto& window : windows)
        if (window && window.get() != mainWindow && window->isActivate) window->CloseWindow();
}

void GameWindowInterface::Reflect(engine::TypeInfo<GameWindowInterface>& t) {
    // OpenWindow and CloseWindow also have static overloads that take an id; the casts pick the
    // instance ones.
    t.field("isActivate", &GameWindowInterface::isActivate)
        .method("OpenWindow", static_cast<void (GameWindowInterface::*)()>(&GameWindowInterface::OpenWindow))
        .method("CloseWindow", static_cast<void (GameWindowInterface::*)()>(&GameWindowInterface::CloseWindow));
}
