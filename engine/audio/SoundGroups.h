#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Transform;

// Named sound groups. For now only the bookkeeping: which groups were asked to play,
// which are playing, in what order. A real backend hangs off Play and Stop later.
class SoundGroups {
public:
    SoundGroups() = delete;

    struct PlayRequest {
        std::string group;
        float volume = 1;
        float pitch = 1;
        float delay = 0;
        Ref<Transform> follow;  // the sound follows this transform while it lives
    };

    // False, with an error logged, for an empty group name.
    static bool Play(const std::string& group, float volume = 1, float pitch = 1, float delay = 0,
                     Transform* follow = nullptr);
    static void Stop(const std::string& group);
    static bool IsPlaying(const std::string& group);

    // Names played since the last Reset, in order (tests).
    static std::vector<std::string> History();
    static const std::vector<PlayRequest>& Requests();
    // Forgets everything; also runs on GameLoop::ResetAll.
    static void Reset();
};

}  // namespace engine
