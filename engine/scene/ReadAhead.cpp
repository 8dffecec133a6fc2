/*
 * Queues closures in one process-wide state and runs the front one per call, popping it only when
 * it returns true, so unfinished work keeps its place. Templates loaded along the way are held by
 * a Ref, which keeps them through the first SceneChanged and lets go at the second.
 */
#include "engine/scene/ReadAhead.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
struct Held {
    Ref<Object> object;
    bool changedOnce = false;  // through the scene change it was read for
};
struct State {
    std::map<std::string, std::function<void()>> plans;
    std::deque<std::function<bool()>> steps;  // each runs again until it says it is done
    std::vector<Held> held;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void ReadAhead::Plan(const std::string& scene, std::function<void()> plan) { S().plans[scene] = std::move(plan); }

void ReadAhead::Scene(const std::string& name) {
    S().steps.emplace_back([name] { return SceneManager::PrepareStep(name); });
    // The plan runs at once, so the Template steps it queues land right behind the scene's own.
    if (auto it = S().plans.find(name); it != S().plans.end() && it->second) it->second();
}

void ReadAhead::Template(const std::string& path) {
    S().steps.emplace_back([path] {
        if (auto* t = Resources::Load<engine::Template>(path)) S().held.push_back({t});
        return true;
    });
    S().steps.emplace_back([path] {
        // Looked up again by path, since the first step passes no pointer on; a failed load counts
        // as done, or the queue would stall here.
        auto* t = Resources::Load<engine::Template>(path);
        return !t || t->PrepareStep();
    });
}

bool ReadAhead::RunOne() {
    if (S().steps.empty()) return true;
    if (S().steps.front()()) S().steps.pop_front();
    return S().steps.empty();
}

bool ReadAhead::RunFor(double frameSeconds) {
    // A frame of 1/30 s gives 2 steps; one of 0.005 s rounds to 0 and is raised to 1.
    const long steps = std::max(1L, std::lround(frameSeconds * 60));
    for (long k = 0; k < steps; ++k)
        if (RunOne()) return true;
    return Done();
}

bool ReadAhead::Done() { return S().steps.empty(); }

void ReadAhead::SceneChanged() {
    S().steps.clear();  // a change before the queue ran out: what it was read for is not coming
    // Erasing comes before marking; the other way round, everything would go at its first change.
    std::erase_if(S().held, [](const Held& h) { return h.changedOnce; });
    for (Held& h : S().held) h.changedOnce = true;
}

void ReadAhead::Release() {
    S().steps.clear();
    S().held.clear();
}

}  // namespace engine
