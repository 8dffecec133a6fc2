#pragma once
// Level 1 headless, played up to the end of its count-down: the starting point of the level
// frame benchmarks. FreshGame() comes first.
#include <filesystem>

#include "core/main/Main.h"
#include "core/records/UserDataRecord.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/SceneManager.h"

namespace benchsupport {

inline void RunFrames(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) engine::GameLoop::Step(1.0 / 60);
}

// False when the level scene does not load.
inline bool StartLevelOne() {
    engine::SceneManager::Configure(std::filesystem::path(GAME_SOURCE_DIR) / "data");
    engine::Screen::SetSize(1280, 720);
    Main::Sington()->GetUserData()->set_nowlevel(1);
    if (!engine::SceneManager::LoadSceneNow("ingame")) return false;
    RunFrames(1.4);
    // Past the driving tip, as a player taps it away; then the count-down.
    engine::Input::SetMousePosition({640, 360});
    engine::Input::SetMouseButton(0, true);
    engine::GameLoop::Step(1.0 / 60);
    engine::Input::SetMouseButton(0, false);
    RunFrames(3.5);
    return true;
}

}  // namespace benchsupport
