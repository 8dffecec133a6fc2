/*
 * Opens the debugging scene or toggles the overlay scene, from key chords or from buttons bound by
 * name. CheckChord and the button wrappers end in the same static operations, which hold no state
 * and ask the scene manager what is loaded. A scene is looked up in the build list before it is
 * loaded, so an unknown name costs a warning and nothing else.
 */
#include "world/debug/DebugEntry.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "ui/dialogs/GameWindowInterface.h"

using engine::Input;
using engine::KeyCode;
using engine::SceneManager;

namespace {
bool Known(const std::string& scene) {
    if (SceneManager::GetBuildIndexByName(scene) >= 0) return true;
    engine::Log::Warning("no scene named " + scene + " in the build list");
    return false;
}
}  // namespace

void DebugEntry::OpenDebugScreen() {
    if (Known(kDebugScene)) SceneManager::LoadScene(kDebugScene);
}

void DebugEntry::ToggleOverlay() {
    if (SceneManager::GetSceneByName(kOverlayScene)) {
        SceneManager::UnloadSceneAsync(kOverlayScene);
        return;
    }
    if (Known(kOverlayScene)) SceneManager::LoadScene(kOverlayScene, engine::LoadSceneMode::Additive);
}

void DebugEntry::LoadWithOverlay(const std::string& scene) {
    // Both names are checked before anything loads, so a missing overlay can't leave the scene
    // loaded without it.
    if (!Known(scene) || !Known(kOverlayScene)) return;
    SceneManager::LoadScene(scene);
    SceneManager::LoadScene(kOverlayScene, engine::LoadSceneMode::Additive);
}

void DebugEntry::CheckChord() {
    bool ctrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (!ctrl || !shift) return;
    // GetKeyDown acts once per press, where GetKey would toggle every frame; D wins when both land
    // in one frame.
    if (Input::GetKeyDown(KeyCode::D)) OpenDebugScreen();
    else if (Input::GetKeyDown(KeyCode::O)) ToggleOverlay();
}

void DebugEntry::OpenHelpWindow() { GameWindowInterface::OpenWindow(GameWindow::Help, true); }

void DebugEntry::Reflect(engine::TypeInfo<DebugEntry>& t) {
    t.method("OpenDebugScreen", &DebugEntry::OpenDebugScreenButton)
        .method("ToggleOverlay", &DebugEntry::ToggleOverlayButton)
        .method("LoadWithOverlay", &DebugEntry::LoadWithOverlayButton)
        .method("OpenHelpWindow", &DebugEntry::OpenHelpWindow);
}

ENGINE_COMPONENT(DebugEntry)
