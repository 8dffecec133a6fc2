#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
template <class T>
class TypeInfo;

// Which volume controls above the source's own apply to it.
enum class AudioRoute {
    Direct,     // plain sources of game code: the listener volume only
    SoundGroup, // voices of named sound groups: their bus and the mixer volume
    Music,      // the playlist controller's songs: the music volume
};

// Plays a clip on its object. Time runs on the unscaled clock times the pitch, so a paused
// game (time scale 0) does not stop sound; the audio layer advances every source once a frame.
class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    // Keeps playing while AudioListener::pause holds everything else.
    bool ignoreListenerPause = false;
    // Distance roll-off for 3D sound: full volume within minDistance, 1/distance beyond, flat past maxDistance.
    float minDistance = 1;
    float maxDistance = 500;

    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // 0..3; 0 holds the sound where it is
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);  // 0 = 2D .. 1 = fully 3D

    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    void SetTime(float seconds);
    int timeSamples() const;

    // From the start (or from a time set while stopped). A disabled source does not play.
    void Play();
    void PlayDelayed(float seconds);
    // Plays a clip over whatever the source plays, without changing its clip or time.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    // True while the clip (or a one-shot) plays or waits for its delay; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // The source's own clip plays (one-shots aside).
    bool isClipPlaying() const { return playing_ && !paused_; }
    // Seconds still to wait before a delayed start.
    double pendingDelay() const { return delay_; }

    AudioRoute route() const { return route_; }
    const std::string& bus() const { return bus_; }
    // The audio layer marks its own voices.
    void SetRoute(AudioRoute route, std::string bus = {});

    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1;
        double time = 0;
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    // Moves the sound on by `seconds` of unscaled time; the clip ends at its length unless looping.
    void Advance(double seconds);

    // Every enabled source, in the order they were enabled.
    static std::vector<AudioSource*> AllEnabled();

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

    static void Reflect(TypeInfo<AudioSource>& t);

private:
    void StartPlaying(double delay);

    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    double time_ = 0;
    double delay_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<OneShot> oneShots_;
    AudioRoute route_ = AudioRoute::Direct;
    std::string bus_;
};

}  // namespace engine
