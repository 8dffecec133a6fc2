#pragma once
#include <string>

namespace engine {

class Behaviour;

// Delayed calls of methods by name on scaled time (Behaviour::Invoke and friends).
class Invoker {
public:
    static void Schedule(Behaviour* target, const std::string& method, float delay, float repeatRate);
    static void Cancel(const Behaviour* target, const std::string* method);
    static bool IsPending(const Behaviour* target, const std::string* method);
    // Fires every call that is due; the frame loop runs it after Update.
    static void Tick();
    static void Reset();
};

}  // namespace engine
