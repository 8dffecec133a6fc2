/*
 * Stores the callbacks that other layers add to the frame and runs those of one phase in the order
 * they were added. Reset callbacks are a separate list.
 */
#include "engine/core/FrameHooks.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};
struct State {
    std::vector<Hook> hooks;
    std::vector<std::function<void()>> resets;
    int nextId = 1;
};
// Built on first use, so static initialisers elsewhere can add hooks in any order.
State& S() {
    static State s;
    return s;
}
}  // namespace

int FrameHooks::AddHook(FramePhase phase, std::function<void()> hook) {
    S().hooks.push_back({S().nextId, phase, std::move(hook)});
    return S().nextId++;
}

void FrameHooks::RemoveHook(int id) {
    std::erase_if(S().hooks, [id](const Hook& h) { return h.id == id; });
}

int FrameHooks::AddResetHook(std::function<void()> hook) {
    S().resets.push_back(std::move(hook));
    // A running count, not an id that RemoveHook understands.
    return static_cast<int>(S().resets.size());
}

void FrameHooks::RunHooks(FramePhase phase) {
    // The copy means a hook removed during the run is still called this time.
    auto copy = S().hooks;  // a hook may add or remove hooks
    for (auto& h : copy) {
        if (h.phase != phase) continue;
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("frame hook failed: ") + e.what());
        }
    }
}

void FrameHooks::RunResetHooks() {
    for (auto& h : S().resets) h();
}

}  // namespace engine
