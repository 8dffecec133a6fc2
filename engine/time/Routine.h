#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class Component;

// What a suspended routine waits for.
enum class ResumePhase { Update, FixedUpdate, EndOfFrame };

struct RoutineWait {
    ResumePhase phase = ResumePhase::Update;
    std::function<bool()> ready;  // null: the next pass of that phase
};

// A coroutine run by the engine's scheduler, owned by a behaviour:
//   Routine Blink() { co_await WaitForSeconds{0.5f}; ... }
//   StartCoroutine(Blink());
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;  // set by the scheduler; routines die with their owner
        bool done = false;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().done = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().done; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child; the parent goes on when it ends.
    bool await_ready() const { return done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> parent);
    void await_resume() {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Sets the wait of the routine being suspended.
template <class Derived>
struct RoutineAwaitable {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        h.promise().wait = static_cast<Derived*>(this)->MakeWait();
    }
    void await_resume() {}
};

struct WaitForSeconds : RoutineAwaitable<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    RoutineWait MakeWait() const;
};
struct WaitForSecondsRealtime : RoutineAwaitable<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    RoutineWait MakeWait() const;
};
struct NextFrame : RoutineAwaitable<NextFrame> {
    RoutineWait MakeWait() const;
};
struct WaitForEndOfFrame : RoutineAwaitable<WaitForEndOfFrame> {
    RoutineWait MakeWait() const { return {ResumePhase::EndOfFrame, nullptr}; }
};
struct WaitForFixedUpdate : RoutineAwaitable<WaitForFixedUpdate> {
    RoutineWait MakeWait() const { return {ResumePhase::FixedUpdate, nullptr}; }
};
struct WaitUntil : RoutineAwaitable<WaitUntil> {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    RoutineWait MakeWait() const { return {ResumePhase::Update, predicate}; }
};
struct WaitWhile : RoutineAwaitable<WaitWhile> {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    RoutineWait MakeWait() const {
        auto p = predicate;
        return {ResumePhase::Update, [p] { return !p(); }};
    }
};

// Anything with isDone() (scene loads, HTTP requests) can be awaited through a shared pointer.
template <class T>
    requires requires(T& t) { { t.isDone() } -> std::convertible_to<bool>; }
auto operator co_await(std::shared_ptr<T> op) {
    return WaitUntil([op] { return !op || op->isDone(); });
}

// Identifies one started routine, for StopCoroutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop() const;

private:
    friend class Routines;
    explicit RoutineHandle(std::shared_ptr<struct RoutineEntry> e) : entry_(std::move(e)) {}
    std::weak_ptr<struct RoutineEntry> entry_;
};

// The scheduler the frame loop ticks.
class Routines {
public:
    // Runs the routine at once up to its first wait. Owner may be null (engine-level work).
    static RoutineHandle Start(Component* owner, Routine routine);
    static void StopAll(const Component* owner);
    static void Tick(ResumePhase phase);
    static void Reset();
    static size_t RunningCount();
};

template <class P>
void Routine::await_suspend(std::coroutine_handle<P> parent) {
    // The child runs under the parent's owner; the parent sleeps until it ends.
    RoutineHandle child = Routines::Start(parent.promise().owner, std::move(*this));
    parent.promise().wait = RoutineWait{ResumePhase::Update, [child] { return !child.IsRunning(); }};
}

}  // namespace engine
