/*
 * Keeps a list of delayed method calls and fires those that are due on each Tick. Behaviour's
 * Invoke family only adds, marks or queries entries. Cancelling sets a flag, and Tick erases
 * flagged entries after its pass, so the list keeps its order and indices while methods run.
 */
#include "engine/time/Invoker.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct Call {
    Ref<Behaviour> target;
    // Used only to compare identity, never dereferenced; target tells whether the object still
    // exists.
    const Behaviour* key;
    std::string method;
    double due;
    double repeat;  // <= 0: once
    bool cancelled = false;
};
struct State {
    std::vector<Call> calls;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Invoker::Schedule(Behaviour* target, const std::string& method, float delay, float repeatRate) {
    if (!target) return;
    // A negative delay counts as zero, so the call is due at once but still waits for a Tick.
    S().calls.push_back({Ref<Behaviour>(target), target, method, Time::timeAsDouble() + std::max(0.0f, delay),
                           repeatRate, false});
}

void Invoker::Cancel(const Behaviour* target, const std::string* method) {
    for (auto& c : S().calls)
        if (c.key == target && (!method || c.method == *method)) c.cancelled = true;
}

bool Invoker::IsPending(const Behaviour* target, const std::string* method) {
    for (auto& c : S().calls)
        if (!c.cancelled && c.key == target && c.target && (!method || c.method == *method)) return true;
    return false;
}

void Invoker::Tick() {
    double now = Time::timeAsDouble();
    // Calls scheduled while firing wait for the next tick.
    size_t n = S().calls.size();
    for (size_t i = 0; i < n; ++i) {
        // Entries are reached by index each time, because a called method may schedule more and
        // move the vector's storage.
        if (S().calls[i].cancelled || S().calls[i].due > now + 1e-9) continue;
        Behaviour* b = S().calls[i].target.get();
        if (!b) {
            S().calls[i].cancelled = true;
            continue;
        }
        std::string method = S().calls[i].method;
        // Moved on before the call, so the method can cancel its own repetition. The rate is added
        // to the old due time, not to now: due 1.0 with rate 0.5, reached at 2.2, becomes 1.5 and
        // fires again next tick, once per tick until it catches up.
        if (S().calls[i].repeat > 0) S().calls[i].due += S().calls[i].repeat;
        else S().calls[i].cancelled = true;
        bool found = false;
        CallMethod(b, method, nullptr, &found);
        if (!found) Log::Error("Trying to Invoke method: " + b->GetTypeName() + "." + method + " couldn't be called.", b);
    }
    std::erase_if(S().calls, [](const Call& c) { return c.cancelled || !c.target; });
}

void Invoker::Reset() { S().calls.clear(); }

// ---- Behaviour's time-based members live here, beside their scheduler ----

void Behaviour::Invoke(const std::string& method, float delay) { Invoker::Schedule(this, method, delay, 0); }
// A rate of zero or less makes this a single call.
void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    Invoker::Schedule(this, method, delay, rate);
}
void Behaviour::CancelInvoke() { Invoker::Cancel(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) { Invoker::Cancel(this, &method); }
bool Behaviour::IsInvoking() const { return Invoker::IsPending(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return Invoker::IsPending(this, &method); }

RoutineHandle Behaviour::StartCoroutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
// The handle alone picks the routine; its owner is not compared with this behaviour.
void Behaviour::StopCoroutine(const RoutineHandle& handle) { handle.Stop(); }
void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

}  // namespace engine
