/*
 * Runs coroutines as frame-driven routines. Start takes over the coroutine handle, stores it in a
 * shared entry and runs it to its first wait; Tick later resumes the entries whose phase matches
 * and whose condition holds. Stopping marks the entry and destroys its frame, unless the routine
 * is executing, in which case Resume destroys it on return. RoutineHandle looks its entry up
 * through a lock, so it can outlive the routine.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

struct RoutineEntry {
    Routine::Handle handle;
    Ref<Component> owner;
    bool hasOwner = false;
    unsigned deactivations = 0;
    bool stopped = false;
    bool running = false;  // inside resume: a nested Stop must not destroy the frame
};

namespace {
struct State {
    std::vector<std::shared_ptr<RoutineEntry>> entries;
};
State& S() {
    static State s;
    return s;
}

bool OwnerGone(const RoutineEntry& e) {
    if (!e.hasOwner) return false;
    Component* c = e.owner.get();
    // The count is compared with the one taken at the start, so an owner switched off and on again
    // between two ticks still ends its routines.
    return !c || !c->IsAlive() || c->DeactivationCount() != e.deactivations;
}

void Finish(RoutineEntry& e) {
    e.stopped = true;
    if (e.handle && !e.running) {
        e.handle.destroy();
        e.handle = {};
    }
}

void Resume(RoutineEntry& e) {
    e.running = true;
    // Clears the old condition first, so it cannot hold back a later suspension that sets none.
    e.handle.promise().wait = RoutineWait{};
    e.handle.resume();
    // Must be reset before Finish, which leaves the frame alone while running is set.
    e.running = false;
    if (e.handle.promise().done || e.stopped) Finish(e);
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type for the log. The exception ends here, and done makes
        // Resume release the frame.
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("coroutine failed: ") + ex.what());
    } catch (...) {
        Log::Error("coroutine failed");
    }
    done = true;
}

RoutineWait WaitForSeconds::MakeWait() const {
    // The deadline is fixed when the wait is made, and the small tolerance keeps rounding from
    // costing an extra frame.
    double until = Time::timeAsDouble() + seconds;
    return {ResumePhase::Update, [until] { return Time::timeAsDouble() >= until - 1e-9; }};
}

RoutineWait WaitForSecondsRealtime::MakeWait() const {
    double until = Time::unscaledTimeAsDouble() + seconds;
    return {ResumePhase::Update, [until] { return Time::unscaledTimeAsDouble() >= until - 1e-9; }};
}

RoutineWait NextFrame::MakeWait() const {
    int frame = Time::frameCount();
    // A wait made in frame 10 is ready from frame 11, so another Update pass in the same frame
    // does not resume it.
    return {ResumePhase::Update, [frame] { return Time::frameCount() > frame; }};
}

bool RoutineHandle::IsRunning() const {
    auto e = entry_.lock();
    return e && !e->stopped;
}

void RoutineHandle::Stop() const {
    if (auto e = entry_.lock()) Finish(*e);
}

RoutineHandle Routines::Start(Component* owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    auto e = std::make_shared<RoutineEntry>();
    e->handle = routine.release();
    e->handle.promise().owner = owner;
    if (owner) {
        e->owner = owner;
        e->hasOwner = true;
        e->deactivations = owner->DeactivationCount();
        if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
            Log::Error("Coroutine couldn't be started because the game object is inactive!", owner);
            // The entry already owns the released handle, so it has to destroy the frame before
            // returning.
            Finish(*e);
            return {};
        }
    }
    // Listed before its first run, so StopAll called from the routine's own body finds it.
    S().entries.push_back(e);
    RoutineHandle handle(e);
    Resume(*e);  // runs to its first wait now
    return handle;
}

void Routines::StopAll(const Component* owner) {
    for (auto& e : S().entries)
        if (e->hasOwner && e->owner.get() == owner) Finish(*e);
}

void Routines::Tick(ResumePhase phase) {
    // Routines started during this pass wait for the next one.
    size_t n = S().entries.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy of the shared pointer keeps the entry alive if a resumed routine starts others
        // and the vector reallocates.
        auto e = S().entries[i];
        if (e->stopped) continue;
        // Checked ahead of the phase, so a lost owner ends the routine on whichever pass comes
        // next.
        if (OwnerGone(*e)) {
            Finish(*e);
            continue;
        }
        RoutineWait& w = e->handle.promise().wait;
        if (w.phase != phase) continue;
        // Without a condition, the matching phase alone is enough to resume.
        if (w.ready && !w.ready()) continue;
        Resume(*e);
    }
    std::erase_if(S().entries, [](const std::shared_ptr<RoutineEntry>& e) {
        if (e->stopped && e->handle && !e->running) {
            e->handle.destroy();
            e->handle = {};
        }
        return e->stopped && !e->running;
    });
}

void Routines::Reset() {
    for (auto& e : S().entries) {
        e->stopped = true;
        if (e->handle && !e->running) e->handle.destroy();
        e->handle = {};
    }
    S().entries.clear();
}

size_t Routines::RunningCount() {
    size_t n = 0;
    // Entries whose owner has gone still count until a Tick finishes them.
    for (auto& e : S().entries) n += !e->stopped;
    return n;
}

}  // namespace engine
