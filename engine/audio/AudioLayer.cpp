/*
 * Drives sound once a frame and keeps the two player volumes. The after-late hook calls Tick,
 * which updates the sound groups, mixes and submits this frame's samples, moves the sources on and
 * lastly lets the playlist react to a song that ended. Mixing must come before the advance, as the
 * mixer reads each source at the position where the frame starts. The volumes go through
 * StoredVolume, which uses the preferences store and falls back to memory; those fallbacks, the
 * backend and the sample carry sit in one LayerState that Reset replaces.
 */
#include "engine/audio/AudioLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/FrameHooks.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// A volume the store would not take (no store, a disk error) still holds for this run.
struct StoredVolume {
    const char* key;
    const char* what;
    std::optional<float> unsaved;
    // The mixer asks for the volumes again on each mix, so without this flag one bad stored value
    // could log frame after frame.
    bool warnedBadValue = false;

    std::optional<float> Read() {
        if (unsaved) return unsaved;
        return ReadStore();
    }

    std::optional<float> ReadStore() {
        if (!Prefs::IsOpen() || !Prefs::HasKey(key)) return std::nullopt;
        float v = Prefs::GetFloat(key, NAN);
        if (!std::isfinite(v) || v < 0 || v > 1) {
            // Left in the store untouched: the player's next change replaces it.
            if (!warnedBadValue)
                Log::Warning(std::string("AudioLayer: the stored ") + what + " is not a volume 0..1; playing at full volume");
            warnedBadValue = true;
            return std::nullopt;
        }
        return v;
    }

    void Write(float v) {
        if (!std::isfinite(v)) {
            Log::Warning(std::string("AudioLayer: ignored a ") + what + " that is not a number");
            return;
        }
        v = std::clamp(v, 0.0f, 1.0f);
        std::optional<float> stored = ReadStore();
        // The check of unsaved matters: with 0.5 in the store and 0.8 held in memory, setting 0.5
        // must go on to the write that clears the 0.8, or Read would keep returning 0.8.
        if (!unsaved && stored == v) return;  // nothing changes
        if (Prefs::IsOpen() && Prefs::SetFloat(key, v)) {
            unsaved.reset();
            warnedBadValue = false;
            return;
        }
        // Re-applying what already holds must not mask the stored value once the store opens.
        if (!unsaved && stored.value_or(1.0f) == v) return;
        unsaved = v;
        Log::Warning(std::string("AudioLayer: the ") + what + " could not be saved; it holds for this run only");
    }
};

struct LayerState {
    Ref<AudioLayer> instance;
    AudioBackend* backend = nullptr;
    double carry = 0;  // fraction of a sample frame not yet mixed
    std::vector<float> block;
    StoredVolume mixer{AudioLayer::kMixerVolumeKey, "mixer volume", {}, false};
    StoredVolume music{AudioLayer::kMusicVolumeKey, "music volume", {}, false};
};

LayerState& S() {
    static LayerState s;
    return s;
}

void MixForBackend(double seconds) {
    LayerState& s = S();
    AudioBackend* backend = s.backend;
    if (!backend) return;
    const int rate = backend->SampleRate();
    const int channels = backend->Channels();
    if (rate <= 0 || channels <= 0) return;
    // At 48000 Hz a frame of 0.0167 s is 801.6 sample frames: 801 are mixed and 0.6 is carried, so
    // the next such frame comes to 802.2 and mixes 802. Without the carry the output would fall
    // behind the clock.
    double exact = s.carry + seconds * rate;
    int frames = static_cast<int>(exact);
    s.carry = exact - frames;
    if (frames <= 0) return;
    s.block.resize(static_cast<size_t>(frames) * channels);
    AudioMixer::Mix(s.block.data(), frames, channels, rate);
    backend->Submit(s.block.data(), frames);
}

}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddHook(FramePhase::AfterLate, [] { AudioLayer::Tick(); });
    FrameHooks::AddResetHook([] { AudioLayer::Reset(); });
}

// Falls back from the remembered layer to one placed in the scene, then to a new object, so a
// placed layer is found even before its Awake has run.
AudioLayer* AudioLayer::Instance() {
    LayerState& s = S();
    if (AudioLayer* layer = s.instance.get()) return layer;
    if (AudioLayer* placed = FindObjectOfType<AudioLayer>()) {
        s.instance = placed;
        return placed;
    }
    GameObject* go = GameObject::Create("AudioLayer");
    AudioLayer* layer = go->AddComponent<AudioLayer>();  // Awake claims the instance
    s.instance = layer;
    return layer;
}

void AudioLayer::Awake() {
    LayerState& s = S();
    if (AudioLayer* current = s.instance.get(); current && current != this) {
        Log::Warning("AudioLayer: one is already running; the new one removes itself", this);
        Destroy(gameObject());
        return;
    }
    s.instance = this;
    DontDestroyOnLoad(transform()->root()->gameObject());
}

float AudioLayer::MixerVolume() { return S().mixer.Read().value_or(1.0f); }
bool AudioLayer::HasMixerVolume() { return S().mixer.Read().has_value(); }
void AudioLayer::SetMixerVolume(float volume) { S().mixer.Write(volume); }
float AudioLayer::MusicVolume() { return S().music.Read().value_or(1.0f); }
bool AudioLayer::HasMusicVolume() { return S().music.Read().has_value(); }
void AudioLayer::SetMusicVolume(float volume) { S().music.Write(volume); }

void AudioLayer::SetBackend(AudioBackend* backend) {
    S().backend = backend;
    // The leftover fraction was counted at the old backend's sample rate.
    S().carry = 0;
}

AudioBackend* AudioLayer::Backend() { return S().backend; }

void AudioLayer::Tick() {
    const double dt = Time::unscaledDeltaTime();
    SoundGroups::Tick(dt);
    MixForBackend(dt);
    // AudioMixer::Voices applies the same pause test, so a held source is neither heard nor moved
    // on and resumes where it stopped.
    const bool held = AudioListener::pause();
    for (AudioSource* src : AudioSource::AllEnabled())
        if (!held || src->ignoreListenerPause) src->Advance(dt);
    PlaylistController::Tick();
}

void AudioLayer::Reset() {
    SoundGroups::Reset();
    PlaylistController::Reset();
    S() = LayerState{};
}

void AudioLayer::Reflect(TypeInfo<AudioLayer>&) {}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::AudioLayer, "AudioLayer")
