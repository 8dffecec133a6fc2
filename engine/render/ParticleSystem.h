#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// The state of an effect: playing, paused or stopped, its clock and its settings. Nothing is
// simulated or drawn; a system that does not loop stops emitting after `main.duration` and
// stops playing once its last particles would have died (`main.startLifetime` later).
class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startDelay = 0;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float simulationSpeed = 1;
        int maxParticles = 1000;
        static void Reflect(TypeInfo<MainModule>& t);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        float rateOverDistance = 0;
        static void Reflect(TypeInfo<EmissionModule>& t);
    };

    MainModule main;
    EmissionModule emission;

    // Children's systems follow by default.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const;
    // Seconds into the current cycle.
    float time() const { return time_; }
    void SetTime(float t) { time_ = t < 0 ? 0 : t; }
    int particleCount() const { return particles_; }

    void OnEnable() override;
    void Update() override;

    static void Reflect(TypeInfo<ParticleSystem>& t);

private:
    // Calls by name (scene events, messages) act on the whole tree, like the defaults.
    void PlayByName() { Play(); }
    void StopByName() { Stop(); }
    void PauseByName() { Pause(); }
    void ClearByName() { Clear(); }
    template <class F>
    void ForTree(bool withChildren, F f);
    bool playing_ = false;
    bool paused_ = false;
    bool autoPlayed_ = false;
    float time_ = 0;
    float elapsed_ = 0;  // since Play, across loops
    int particles_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSystemStopBehavior,
                  {"StopEmittingAndClear", engine::ParticleSystemStopBehavior::StopEmittingAndClear},
                  {"StopEmitting", engine::ParticleSystemStopBehavior::StopEmitting})
