/*
 * Keeps the global listening state: one volume, one pause flag and the list of enabled listeners
 * in the order they were enabled. OnEnable and OnDisable maintain the list, and Active picks its
 * front entry, dropping references to destroyed listeners on the way.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {
struct ListenerState {
    float volume = 1;
    bool pause = false;
    std::vector<Ref<AudioListener>> enabled;
};
// Never destroyed: listeners may still be torn down by other static destructors at exit.
ListenerState& S() {
    static auto* s = new ListenerState();
    return *s;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { AudioListener::Reset(); });
}

float AudioListener::volume() { return S().volume; }

void AudioListener::SetVolume(float v) {
    if (!std::isfinite(v)) {
        Log::Warning("AudioListener: ignored a volume that is not a number");
        return;
    }
    S().volume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() { return S().pause; }
void AudioListener::SetPause(bool value) { S().pause = value; }

AudioListener* AudioListener::Active() {
    auto& all = S().enabled;
    std::erase_if(all, [](const Ref<AudioListener>& l) { return !l; });
    return all.empty() ? nullptr : all.front().get();
}

void AudioListener::Reset() { S() = ListenerState{}; }

// A listener joins at the back, once. With A and B enabled in that order A is heard from; after A
// is switched off and on again the order is B, A, and B stays active.
void AudioListener::OnEnable() {
    auto& all = S().enabled;
    if (std::find(all.begin(), all.end(), this) == all.end()) all.emplace_back(this);
}

void AudioListener::OnDisable() {
    std::erase_if(S().enabled, [this](const Ref<AudioListener>& l) { return !l || l.get() == this; });
}

void AudioListener::Reflect(TypeInfo<AudioListener>&) {}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::AudioListener, "AudioListener")
