#pragma once

namespace engine {

// A quit asked for from outside (SIGINT, SIGTERM) that long work checks between steps:
// scene and template loads stop building, script runs stop stepping. Request is safe to
// call from a signal handler.
class Interrupt {
public:
    Interrupt() = delete;
    static void Request() noexcept;
    static bool Requested() noexcept;
    static void Clear() noexcept;
};

}  // namespace engine
