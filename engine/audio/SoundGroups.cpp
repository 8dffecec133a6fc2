#include "engine/audio/SoundGroups.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/GameLoop.h"

namespace engine {

namespace {

struct State {
    std::vector<SoundGroups::PlayRequest> requests;
    std::vector<std::string> playing;
};

State& S() {
    static State state;
    return state;
}

const bool g_resetHooked = (GameLoop::AddResetHook([] { SoundGroups::Reset(); }), true);

}  // namespace

bool SoundGroups::Play(const std::string& group, float volume, float pitch, float delay, Transform* follow) {
    if (group.empty()) {
        Log::Error("SoundGroups: Play without a group name");
        return false;
    }
    State& s = S();
    s.requests.push_back(PlayRequest{group, volume, pitch, delay, Ref<Transform>(follow)});
    if (std::find(s.playing.begin(), s.playing.end(), group) == s.playing.end()) s.playing.push_back(group);
    return true;
}

void SoundGroups::Stop(const std::string& group) { std::erase(S().playing, group); }

bool SoundGroups::IsPlaying(const std::string& group) {
    const auto& playing = S().playing;
    return std::find(playing.begin(), playing.end(), group) != playing.end();
}

std::vector<std::string> SoundGroups::History() {
    std::vector<std::string> names;
    for (const auto& r : S().requests) names.push_back(r.group);
    return names;
}

const std::vector<SoundGroups::PlayRequest>& SoundGroups::Requests() { return S().requests; }

void SoundGroups::Reset() {
    S().requests.clear();
    S().playing.clear();
}

}  // namespace engine
