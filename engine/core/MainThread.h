#pragma once
#include <functional>

namespace engine {

// Work handed to the frame loop from other threads, and per-frame pollers
// (the HTTP layer, services) that the frame loop runs without knowing them.
class MainThread {
public:
    // Safe from any thread; runs on the main thread during the next frame.
    static void Post(std::function<void()> work);
    // Called by the frame loop (and tests) on the main thread.
    static void RunPending();
    static bool IsMainThread();
    // The thread that calls this becomes the main thread (done at start-up).
    static void Adopt();

    // Pollers run once a frame, before Update.
    static int AddPoller(std::function<void()> poll);
    static void RemovePoller(int id);
    static void RunPollers();
};

}  // namespace engine
