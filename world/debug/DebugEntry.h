#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

// Ways into the debugging screens. Players reach them only through a key chord (Ctrl+Shift+D
// opens the debugging screen, Ctrl+Shift+O lays the overlay over the scene on show) or by
// starting the game with --scene; the screens' buttons call the same operations.
class DebugEntry : public engine::Behaviour {
public:
    static constexpr const char* kDebugScene = "DebugTools";
    static constexpr const char* kOverlayScene = "DebugOverlay";

    static void OpenDebugScreen();
    // Adds the overlay over the scenes on show, or takes it away again.
    static void ToggleOverlay();
    // Loads a scene and lays the overlay over it.
    static void LoadWithOverlay(const std::string& scene);
    // Once a frame: acts on the chords.
    static void CheckChord();

    void OpenDebugScreenButton() { OpenDebugScreen(); }
    void ToggleOverlayButton() { ToggleOverlay(); }
    void LoadWithOverlayButton(const std::string& scene) { LoadWithOverlay(scene); }
    // The registry's help window, which the test window's other button closes again.
    void OpenHelpWindow();

    static void Reflect(engine::TypeInfo<DebugEntry>& t);
};
