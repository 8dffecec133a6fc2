// Rebuilding a 200-tile road level in play: the whole load and its longest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/World.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Resources.h"
#include "world/roads/RoadMapCreator.h"
#include "world/tools/EditTime.h"

namespace {

// Records a 200-tile level once (laid while editing), then rebuilds it in play each iteration.
void BM_RoadRebuild200(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Resources::SetRoot(GAME_SOURCE_DIR "/data/Resources");
    std::vector<engine::Ref<engine::Template>> maps;
    for (const char* t : {"Road/Straight", "Road/Turn", "Road/Ramp", "Road/Obstacle"})
        maps.emplace_back(engine::Resources::Load<engine::Template>(t));
    auto* start = engine::Resources::Load<engine::Template>("Road/Start");
    auto* end = engine::Resources::Load<engine::Template>("Road/End");

    engine::GameLoop::ResetAll();
    engine::World::Get().CreateScene("Lay");
    // The level is laid with editing on, and the flag goes off again before the timed loop, so the
    // two passes run in different modes.
    EditTime::SetEditing(true);
    auto* lay = engine::GameObject::Create("Level")->AddComponent<RoadMapCreator>();
    lay->maps = maps;
    lay->startMap = start;
    lay->endMap = end;
    // 100 easy, 70 medium and 30 hard tiles ask for the 200; the tiles counter below reports how
    // many names were really recorded.
    lay->easyCount = 100;
    lay->mediumCount = 70;
    lay->hardCount = 30;
    lay->CrearWorld();
    // Plain auto makes these copies, which must outlive lay: the loop resets the world before each
    // rebuild and reads them again.
    const auto names = lay->mapsName;
    const auto positions = lay->mapsPosition;
    const auto angles = lay->mapsAnlge;
    const auto endPos = lay->endMapPosition;
    const auto endAngle = lay->endMapAngle;
    EditTime::SetEditing(false);

    double longest = 0, total = 0;
    int frames = 0;
    for (auto _ : state) {
        engine::GameLoop::ResetAll();
        engine::World::Get().CreateScene("Play");
        engine::GameObject* go = engine::GameObject::Create("Level");
        // Kept inactive until the templates and the recorded arrays are in place, so the component
        // becomes active with its fields complete.
        go->SetActive(false);
        auto* b = go->AddComponent<RoadMapCreator>();
        b->maps = maps;
        b->startMap = start;
        b->endMap = end;
        b->mapsName = names;
        b->mapsPosition = positions;
        b->mapsAnlge = angles;
        b->endMapPosition = endPos;
        b->endMapAngle = endAngle;
        go->SetActive(true);
        // The library's own time also covers the reset and set-up above; total starts here and
        // holds only the loading frames.
        auto t0 = std::chrono::steady_clock::now();
        // One frame runs before IsLoading is first asked, so a level that loads within a single
        // step still counts one frame.
        do {
            auto f0 = std::chrono::steady_clock::now();
            engine::GameLoop::Step(1.0 / 60);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count();
            longest = std::max(longest, ms);
            ++frames;
        } while (b->IsLoading());
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.counters["tiles"] = static_cast<double>(names.size());
    state.counters["total_ms"] = total / static_cast<double>(state.iterations());
    // The worst frame of all iterations, not an average: totals of 90 ms over 3 iterations give
    // 30, but one 12 ms frame stays 12.
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    engine::GameLoop::ResetAll();
}
BENCHMARK(BM_RoadRebuild200)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

