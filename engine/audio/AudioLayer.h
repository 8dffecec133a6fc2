#pragma once
#include "engine/core/Component.h"

namespace engine {

class AudioBackend;
template <class T>
class TypeInfo;

// The audio layer's home: one lasting object "AudioLayer" holding the pooled voices of the
// sound groups and the music source, plus the settings that belong to the whole layer.
// Sound groups: SoundGroups; music: PlaylistController; mixing: AudioMixer.
class AudioLayer : public Behaviour {
public:
    // Found or created on first use; kept across scene loads.
    static AudioLayer* Instance();

    // Persistent volumes (0..1), kept in the preferences under keys of the layer's own.
    // The mixer volume scales every sound group, the music volume every song. Unset reads as 1.
    static float MixerVolume();
    static bool HasMixerVolume();
    static void SetMixerVolume(float volume);
    static float MusicVolume();
    static bool HasMusicVolume();
    static void SetMusicVolume(float volume);
    static constexpr const char* kMixerVolumeKey = "AudioLayer_MixerVolume";
    static constexpr const char* kMusicVolumeKey = "AudioLayer_MusicVolume";

    // Not owned; null detaches. Headless there is none, and the layer keeps all state anyway.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* Backend();

    // Once a frame (a GameLoop hook): voices follow their transforms and fade, the frame's sound
    // goes to the backend, every enabled source moves on by the unscaled frame time, and a
    // finished song gives way to the next.
    static void Tick();
    // Forgets every sound, definition, unsaved volume and the backend (GameLoop::ResetAll).
    static void Reset();

    void Awake() override;

    static void Reflect(TypeInfo<AudioLayer>& t);
};

}  // namespace engine
