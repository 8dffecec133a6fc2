#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioDefinitions.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class Transform;

// Named sound groups: one-shot effects played by name. A group picks one of its variations
// (clip, volume, pitch, random pitch), plays it on a pooled voice of the audio layer and routes
// it through its bus and the mixer volume. Groups come from Audio/SoundGroups.json under the
// resource root (read on first use) or from Define.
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

    // Plays a variation of the group: volume and pitch scale the variation's own, delay is in
    // unscaled seconds; with `follow` the sound is 3D and moves with that transform.
    // Returns the voice's source, or null: for an unknown group or a missing clip (a warning
    // once per name), or quietly when the group's retrigger or voice limit holds it back.
    // The voice is reused once it falls silent: keep a Ref, not the pointer, and expect it to
    // play something else later.
    static AudioSource* Play(const std::string& group, float volume = 1, float pitch = 1, float delay = 0,
                             Transform* follow = nullptr);
    // Every playing voice of the group stops at once.
    static void Stop(const std::string& group);
    static void StopAll();
    // Every playing voice of the group fades to silence over `seconds` of unscaled time, then stops.
    static void FadeOut(const std::string& group, float seconds);
    static bool IsPlaying(const std::string& group);
    static std::vector<AudioSource*> PlayingVoices(const std::string& group);
    // Names of the groups that play now, each once.
    static std::vector<std::string> PlayingGroups();

    static bool HasGroup(const std::string& group);
    // A group defined in code; it wins over a file's group of the same name.
    static void Define(SoundGroupDef group);
    static const SoundGroupDef* Find(const std::string& group);

    // Buses: a volume and a mute switch shared by the groups routed to them. Unknown names
    // read as an audible bus at full volume.
    static void SetBusVolume(const std::string& bus, float volume);
    static float BusVolume(const std::string& bus);
    static void SetBusMute(const std::string& bus, bool mute);
    static bool IsBusMuted(const std::string& bus);
    // What the bus lets through: 0 when muted, else its volume.
    static float BusGain(const std::string& bus);

    // Names asked to play since the last Reset, in order, whether they played or not (tests).
    static std::vector<std::string> History();
    static const std::vector<PlayRequest>& Requests();
    // Stops every voice and forgets history, definitions and buses; also runs on GameLoop::ResetAll.
    static void Reset();

    // Frame loop side: moves attached voices with their transforms and runs fades.
    static void Tick(double unscaledDelta);
};

}  // namespace engine
