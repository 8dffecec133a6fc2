#pragma once
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

// An effect: playing, paused or stopped, its clock and its settings, and its particles, simulated
// in the object's own space (born in the shape's box, moving along its direction, sized and
// coloured over their life). A ParticleSystemRenderer beside it draws them as billboards. A
// system that does not loop stops emitting after `main.duration` and stops playing once its last
// particles would have died (`main.startLifetime` later).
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

    struct ShapeModule {
        bool enabled = true;
        Vector3 boxSize{1, 1, 1};      // particles are born anywhere in this box around the origin
        Vector3 direction{0, 0, 1};    // and move this way (local)
        float randomDirection = 0;     // 0 straight, 1 any way
        static void Reflect(TypeInfo<ShapeModule>& t);
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        AnimationCurve size;  // factor of the start size over the life (0..1)
        static void Reflect(TypeInfo<SizeOverLifetimeModule>& t);
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;  // times the start colour over the life (0..1)
        static void Reflect(TypeInfo<ColorOverLifetimeModule>& t);
    };
    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 1;
        Color color;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    SizeOverLifetimeModule sizeOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;

    const std::vector<Particle>& particles() const { return live_; }
    // A particle's size and colour now, over-lifetime modules applied.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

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
    int particleCount() const { return static_cast<int>(live_.size()); }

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
    void Spawn(int count);
    void Simulate(float dt);
    std::vector<Particle> live_;
    float emitDebt_ = 0;
};

// Draws its system's particles as quads facing the main camera, through the MeshFilter and
// MeshRenderer on the same object (their mesh is rebuilt each frame).
class ParticleSystemRenderer : public Behaviour {
public:
    void LateUpdate() override;
    static void Reflect(TypeInfo<ParticleSystemRenderer>& t);
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ParticleSystemStopBehavior,
                  {"StopEmittingAndClear", engine::ParticleSystemStopBehavior::StopEmittingAndClear},
                  {"StopEmitting", engine::ParticleSystemStopBehavior::StopEmitting})
