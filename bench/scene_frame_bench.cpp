// Headless frames of the game's menu scenes: the Garage's first frame (its load, the level
// buttons cloned), the Garage at rest with the pointer still, the Loading screen, and a canvas
// of a thousand buttons: still, with the pointer moving over it, with one button's colour and
// one button's place or size tweening.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/flow/Loading.h"
#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "bench/support/FreshGame.h"

namespace {

using namespace engine;

// The order matters: the reset comes first, then the scene data folder, and Main last, once the
// save and resources it may read are set. The pointer rests at the centre of the 1280 by 720
// screen.
void Setup() {
    benchsupport::FreshGame();
    const std::filesystem::path data = std::filesystem::path(GAME_SOURCE_DIR) / "data";
    SceneManager::Configure(data);
    Screen::SetSize(1280, 720);
    Input::SetMousePosition({640, 360});
    Main::Sington();
}

// The world is reset while the save is still open, and only then is the save closed.
void Teardown() {
    GameLoop::ResetAll();
    Prefs::Close();
}

// Steps simulated time, not wall-clock time: 0.5 gives about 30 frames and 3 about 180, give or
// take one for rounding in the sum.
void Run(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) GameLoop::Step(1.0 / 60);
}

// Per frame: canvases laid out again, draw orders collected, pointer hit tests.
struct CanvasWork {
    // Both members take their values when the object is made, so make it after the warm-up and
    // right before the loop; a scene must be loaded by then, as the event system is used at once.
    Canvas::UpdateCounts counts = Canvas::updateCounts();
    long raycasts = EventSystem::current()->pointerRaycasts();
    void Report(benchmark::State& state) const {
        auto frames = static_cast<double>(state.iterations());
        // With no iterations there is nothing to divide by, and the counters are left out.
        if (frames == 0) return;
        // The counts keep growing, so the start is subtracted: 600 more rebuilds over 300 frames
        // report 2 per frame. Frames is a double, which keeps fractions such as 0.5.
        state.counters["layouts"] = (Canvas::updateCounts().layoutRebuilds - counts.layoutRebuilds) / frames;
        state.counters["orders"] = (Canvas::updateCounts().orderRebuilds - counts.orderRebuilds) / frames;
        state.counters["raycasts"] = (EventSystem::current()->pointerRaycasts() - raycasts) / frames;
    }
};

void BM_GarageLoadAndFirstFrame(benchmark::State& state) {
    Setup();
    SceneManager::LoadSceneNow("Garage");
    GameLoop::Step(1.0 / 60);  // the documents and records are read once before measuring
    for (auto _ : state) {
        // Load and step are both timed, so the cost of replacing the Garage loaded before is part
        // of each iteration.
        if (!SceneManager::LoadSceneNow("Garage")) return state.SkipWithError("no Garage scene");
        GameLoop::Step(1.0 / 60);
    }
    Teardown();
}
BENCHMARK(BM_GarageLoadAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_GarageAtRest(benchmark::State& state) {
    Setup();
    if (!SceneManager::LoadSceneNow("Garage")) return state.SkipWithError("no Garage scene");
    Run(3);  // its opening tweens are over
    CanvasWork work;
    for (auto _ : state) GameLoop::Step(1.0 / 60);
    work.Report(state);
    Teardown();
}
BENCHMARK(BM_GarageAtRest)->Unit(benchmark::kMicrosecond);

void BM_LoadingFrame(benchmark::State& state) {
    Setup();
    // Set before the scene loads, since it tells the Loading screen where to go next; it is not
    // set again when the loop returns to that screen.
    Loading::loadName = "Garage";
    if (!SceneManager::LoadSceneNow("Loading")) return state.SkipWithError("no Loading scene");
    GameLoop::Step(1.0 / 60);
    for (auto _ : state) {
        GameLoop::Step(1.0 / 60);
        // Asked after the step, so the frame that switches scenes is itself timed; only the way
        // back and the first frame after it are not.
        if (SceneManager::GetActiveScene()->name != "Loading") {
            // It has loaded the next scene: back to the screen for the next frames.
            state.PauseTiming();
            if (!SceneManager::LoadSceneNow("Loading")) return state.SkipWithError("no Loading scene");
            GameLoop::Step(1.0 / 60);
            state.ResumeTiming();
        }
    }
    Teardown();
}
BENCHMARK(BM_LoadingFrame)->Unit(benchmark::kMicrosecond);

// A grid of 40 columns and 25 rows around the canvas centre. Button 0 sits at (-600, -300), button
// 999 at (570, 300), and b500 (column 20, row 12) at (0, 0). Steps of 30 by 25 with sizes of 28 by
// 22 leave gaps of 2 and 3, so no buttons overlap.
nlohmann::json ThousandButtons() {
    nlohmann::json buttons = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i) {
        buttons.push_back({{"name", "b" + std::to_string(i)},
                           {"transform",
                            {{"type", "RectTransform"},
                             {"anchorMin", {0.5, 0.5}},
                             {"anchorMax", {0.5, 0.5}},
                             {"anchoredPosition", {(i % 40) * 30 - 600, (i / 40) * 25 - 300}},
                             {"sizeDelta", {28, 22}}}},
                           {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}});
    }
    // The JSON library turns a braced list into an object when every element is a pair led by a
    // string, and into an array otherwise, so each level of braces here counts.
    return {{"objects",
             {{{"name", "Canvas"},
               {"transform", {{"type", "RectTransform"}}},
               {"components", {{{"type", "Canvas"}}, {{"type", "GraphicRaycaster"}}}},
               {"children", buttons}}}}};
}

void BM_CanvasOfThousandButtonsAtRest(benchmark::State& state) {
    Setup();
    if (!SceneManager::LoadSceneFromJson("Buttons", ThousandButtons())) return state.SkipWithError("no scene");
    // The first layout and draw order fall in these frames, outside the counts taken next.
    Run(0.5);
    CanvasWork work;
    for (auto _ : state) GameLoop::Step(1.0 / 60);
    work.Report(state);
    Teardown();
}
BENCHMARK(BM_CanvasOfThousandButtonsAtRest)->Unit(benchmark::kMicrosecond);

void BM_CanvasOfThousandButtonsPointerMoving(benchmark::State& state) {
    Setup();
    if (!SceneManager::LoadSceneFromJson("Buttons", ThousandButtons())) return state.SkipWithError("no scene");
    Run(0.5);
    CanvasWork work;
    // Drives the pointer: x moves 7 a frame and wraps within 40 to 1239, y moves 1 within 60 to
    // 659, so it stays on the screen. Step 200 gives (240, 260).
    int step = 0;
    for (auto _ : state) {
        // Across the rows of buttons and the gaps between them.
        Input::SetMousePosition({static_cast<float>(40 + (step * 7) % 1200), static_cast<float>(60 + (step % 600))});
        ++step;
        GameLoop::Step(1.0 / 60);
    }
    work.Report(state);
    Teardown();
}
BENCHMARK(BM_CanvasOfThousandButtonsPointerMoving)->Unit(benchmark::kMicrosecond);

// Null when the object is missing or has no Image, so a button that passes can have its Image used
// without another test.
GameObject* ButtonNamed(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go && go->GetComponent<Image>() ? go : nullptr;
}

// Frames of the thousand buttons while one tween, started on button b500, runs for good.
template <class StartTween>
void RunWithOneTween(benchmark::State& state, StartTween start) {
    Setup();
    if (!SceneManager::LoadSceneFromJson("Buttons", ThousandButtons())) return state.SkipWithError("no scene");
    Run(0.5);
    GameObject* button = ButtonNamed("b500");
    if (!button) return state.SkipWithError("no button");
    // Endless loops keep the half-second tween from ending after about 30 frames, and Yoyo runs it
    // back and forth, so the value goes on changing without a jump at each turn.
    start(button)->SetLoops(-1, LoopType::Yoyo);
    CanvasWork work;
    for (auto _ : state) GameLoop::Step(1.0 / 60);
    work.Report(state);
    Teardown();
}

void BM_CanvasOfThousandButtonsOneColourTween(benchmark::State& state) {
    RunWithOneTween(state, [](GameObject* button) {
        // The end colour differs from the button's place and size in that it leaves its rectangle
        // alone, so the layouts counter shows whether a colour change costs a layout.
        return CanvasTweens::ColorTo(button->GetComponent<Image>(), Color(1, 0.5f, 0, 1), 0.5f);
    });
}
BENCHMARK(BM_CanvasOfThousandButtonsOneColourTween)->Unit(benchmark::kMicrosecond);

void BM_CanvasOfThousandButtonsOneMoveTween(benchmark::State& state) {
    RunWithOneTween(state, [](GameObject* button) {
        auto* rect = ComponentCast<RectTransform>(button->transform());
        // The end is relative to where the button stands: b500 goes from (0, 0) to (0, 40), past
        // the next row 25 away.
        return CanvasTweens::AnchorPos(rect, rect->anchoredPosition() + Vector2(0, 40), 0.5f);
    });
}
BENCHMARK(BM_CanvasOfThousandButtonsOneMoveTween)->Unit(benchmark::kMicrosecond);

void BM_CanvasOfThousandButtonsOneSizeTween(benchmark::State& state) {
    RunWithOneTween(state, [](GameObject* button) {
        // The end size is absolute: from 28 by 22 to 40 by 30, wider than the grid's step, so the
        // button grows over its neighbours.
        return CanvasTweens::SizeDelta(ComponentCast<RectTransform>(button->transform()), Vector2(40, 30), 0.5f);
    });
}
BENCHMARK(BM_CanvasOfThousandButtonsOneSizeTween)->Unit(benchmark::kMicrosecond);

}  // namespace
