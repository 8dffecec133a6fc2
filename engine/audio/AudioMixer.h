#pragma once
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

// One clip sounding now: a source's own clip or one of its one-shots.
struct MixVoice {
    const AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;  // its samples, channels and frequency
    double time = 0;                  // seconds into the clip where the next block starts
    double delay = 0;                 // seconds of silence before it starts
    float volume = 1;                 // the source's volume (times the one-shot's scale)
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    float busVolume = 1;       // the sound group's bus (0 when the bus is muted), else 1
    float mixerVolume = 1;     // mixer volume for sound groups, music volume for songs, else 1
    float listenerVolume = 1;
    float distanceGain = 1;    // 3D roll-off towards the listener; 1 for 2D sound

    float gain() const { return mute ? 0.0f : volume * busVolume * mixerVolume * listenerVolume * distanceGain; }
};

// Backend-neutral mixing of every playing source. Main thread only.
class AudioMixer {
public:
    AudioMixer() = delete;

    // Every clip that sounds now (paused sources and, while the listener pauses, the sources
    // that follow that pause are left out; muted ones are listed with mute set).
    static std::vector<MixVoice> Voices();
    // Mixes `frames` interleaved frames at `sampleRate` into out (overwritten), starting where
    // each sound is now; it does not move the sounds on. Output is clamped to -1..1.
    static void Mix(float* out, int frames, int channels, int sampleRate);
    static void MixVoices(const std::vector<MixVoice>& voices, float* out, int frames, int channels, int sampleRate);
};

}  // namespace engine
