/*
 * Simulates particle effects on the CPU and turns them into meshes. Update ages and moves the live
 * particles first, then advances the clock and spawns, so a particle born in Update stands at its
 * birth place until the next one. Play, Stop, Pause and Clear only change flags, clocks and the
 * particle list, and Update acts on what they leave. LateUpdate of the renderer reads that list
 * through SizeOf and ColorOf and rebuilds the filter's mesh, four vertices a particle.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::MainModule::Reflect(TypeInfo<MainModule>& t) {
    t.field("duration", &MainModule::duration)
        .field("loop", &MainModule::loop)
        .field("playOnAwake", &MainModule::playOnAwake)
        .field("startDelay", &MainModule::startDelay)
        .field("startLifetime", &MainModule::startLifetime)
        .field("startSpeed", &MainModule::startSpeed)
        .field("startSize", &MainModule::startSize)
        .field("startColor", &MainModule::startColor)
        .field("simulationSpeed", &MainModule::simulationSpeed)
        .field("maxParticles", &MainModule::maxParticles);
}

void ParticleSystem::EmissionModule::Reflect(TypeInfo<EmissionModule>& t) {
    t.field("enabled", &EmissionModule::enabled)
        .field("rateOverTime", &EmissionModule::rateOverTime)
        .field("rateOverDistance", &EmissionModule::rateOverDistance);
}

void ParticleSystem::ShapeModule::Reflect(TypeInfo<ShapeModule>& t) {
    t.field("enabled", &ShapeModule::enabled)
        .field("boxSize", &ShapeModule::boxSize)
        .field("direction", &ShapeModule::direction)
        .field("randomDirection", &ShapeModule::randomDirection);
}

void ParticleSystem::SizeOverLifetimeModule::Reflect(TypeInfo<SizeOverLifetimeModule>& t) {
    t.field("enabled", &SizeOverLifetimeModule::enabled).field("size", &SizeOverLifetimeModule::size);
}

void ParticleSystem::ColorOverLifetimeModule::Reflect(TypeInfo<ColorOverLifetimeModule>& t) {
    t.field("enabled", &ColorOverLifetimeModule::enabled).field("color", &ColorOverLifetimeModule::color);
}

// The curve is read at the share of life gone by: age 1 of lifetime 4 reads it at 0.25, and a
// factor of 0.5 there halves the start size. A lifetime of zero counts as the end of life, which
// avoids the division, and an empty curve leaves the size alone.
float ParticleSystem::SizeOf(const Particle& p) const {
    float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
    return sizeOverLifetime.enabled && !sizeOverLifetime.size.empty() ? p.size * sizeOverLifetime.size.Evaluate(life)
                                                                       : p.size;
}

// Gradient and start colour multiply channel by channel, alpha too: a start alpha of 0.5 under a
// gradient alpha of 0.5 gives 0.25.
Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.color;
    float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
    Color g = colorOverLifetime.color.Evaluate(life);
    return Color(p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a);
}

void ParticleSystem::Spawn(int count) {
    // Births beyond the cap are dropped: with 990 live of 1000, a request for 25 yields 10. If
    // maxParticles was lowered below the live count the result is negative and the loop does not
    // run.
    count = std::min(count, main.maxParticles - static_cast<int>(live_.size()));
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Half extents, as the box is centred on the origin; with the shape disabled they are zero
        // and particles start at the origin itself.
        Vector3 h = shape.enabled ? shape.boxSize * 0.5f : Vector3::zero();
        p.position = {Random::Range(-h.x, h.x), Random::Range(-h.y, h.y), Random::Range(-h.z, h.z)};
        Vector3 dir = shape.direction.sqrMagnitude() > 0 ? shape.direction.normalized() : Vector3(0, 0, 1);
        if (shape.randomDirection > 0) {
            Vector3 any(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
            dir = Vector3::Lerp(dir, any, Mathf::Clamp01(shape.randomDirection));
            // The blend can nearly cancel out when the random vector points against the direction.
            // Such a short vector is kept as it is instead of being divided by a length near zero,
            // so that particle hardly moves.
            if (dir.sqrMagnitude() > 1e-8f) dir = dir.normalized();
        }
        p.velocity = dir * main.startSpeed;
        p.lifetime = main.startLifetime;
        p.size = main.startSize;
        p.color = main.startColor;
        live_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (auto& p : live_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Removal follows the ageing, so a particle whose life ended in this step is gone before
    // anything draws it.
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.lifetime; });
}

// The template can be defined here instead of in the header because it is private and its callers
// are all below.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F f) {
    if (!withChildren) {
        f(this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) {
        // Pause leaves playing_ set, so playing again after a pause resumes the clock, while
        // playing after a stop starts it from zero.
        if (!p->playing_) {
            p->time_ = 0;
            p->elapsed_ = 0;
        }
        p->playing_ = true;
        p->paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem* p) {
        p->playing_ = false;
        p->paused_ = false;
        p->time_ = 0;
        p->elapsed_ = 0;
        // With StopEmitting the particles stay, and Update goes on ageing them because paused_ was
        // cleared above.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->live_.clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) {
        // A stopped system is not marked paused: paused_ is set only while playing_ is, and Update
        // would otherwise freeze the particles left after a stop.
        if (p->playing_) p->paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) { p->live_.clear(); });
}

// Works whether or not the system is playing, since it skips the clock and the emission settings;
// the cap in Spawn still holds.
void ParticleSystem::Emit(int count) {
    if (count > 0) Spawn(count);
}

bool ParticleSystem::isEmitting() const {
    if (!playing_ || paused_ || !emission.enabled) return false;
    // Also true during the start delay, which Update rules out by itself. With a delay of 2 and a
    // duration of 5, a system that does not loop emits until elapsed_ reaches 7.
    return main.loop || elapsed_ < main.startDelay + main.duration;
}

void ParticleSystem::OnEnable() {
    // autoPlayed_ is not reset, so enabling the component again does not restart an effect that
    // was stopped. Children are left out because their own OnEnable decides by their own
    // playOnAwake.
    if (main.playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play(false);
    }
}

void ParticleSystem::Update() {
    if (paused_) return;
    float dt = Time::deltaTime() * main.simulationSpeed;
    // Stopped systems let their particles live out their lives.
    Simulate(dt);
    if (!playing_) return;
    elapsed_ += dt;
    float active = elapsed_ - main.startDelay;
    if (active < 0) return;
    if (isEmitting() && emission.rateOverTime > 0) {
        // Fractions of a particle carry over between frames. At 10 a second and a dt of 0.25 the
        // debt is 2.5: 2 are born and 0.5 is kept, so the next frame reaches 3 and bears 3. Births
        // refused by the cap are not owed later.
        emitDebt_ += emission.rateOverTime * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Spawn(n);
    }
    if (main.loop) {
        // Wraps the clock into the cycle: 12 active seconds with a duration of 5 read as 2. The
        // test for zero matters because fmod by zero gives NaN.
        time_ = main.duration > 0 ? std::fmod(active, main.duration) : 0;
        return;
    }
    time_ = std::min(active, main.duration);
    // The last births come at the end of the duration and need startLifetime more to die: 5 and 5
    // keep the system playing for 10 seconds after the delay.
    if (active >= main.duration + main.startLifetime) {
        playing_ = false;
        live_.clear();
    }
}

void ParticleSystem::Reflect(TypeInfo<ParticleSystem>& t) {
    // The ByName wrappers are registered because a pointer to Play or Stop would not carry their
    // default arguments.
    t.field("main", &ParticleSystem::main)
        .field("emission", &ParticleSystem::emission)
        .field("shape", &ParticleSystem::shape)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .method("Play", &ParticleSystem::PlayByName)
        .method("Stop", &ParticleSystem::StopByName)
        .method("Pause", &ParticleSystem::PauseByName)
        .method("Clear", &ParticleSystem::ClearByName);
}

void ParticleSystemRenderer::LateUpdate() {
    auto* ps = GetComponent<ParticleSystem>();
    auto* filter = GetComponent<MeshFilter>();
    if (!ps || !filter) return;
    Mesh* mesh = filter->sharedMesh();
    // A mesh with a resource path is not overwritten; the filter gets a new one to fill instead.
    if (!mesh || Resources::PathOf(mesh).size()) mesh = filter->SetMesh(std::make_unique<Mesh>());
    // Quads in the object's space turned to face the camera.
    Camera* cam = Camera::main();
    // Without a main camera the quads lie in the object's XY plane.
    Vector3 right(1, 0, 0), up(0, 1, 0);
    if (cam) {
        right = transform()->InverseTransformDirection(cam->transform()->right());
        up = transform()->InverseTransformDirection(cam->transform()->up());
    }
    const auto& live = ps->particles();
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<int> t;
    v.reserve(live.size() * 4);
    for (const auto& p : live) {
        float h = ps->SizeOf(p) * 0.5f;
        Color col = ps->ColorOf(p);
        // Index of this particle's first corner. The corners go bottom-left, top-left, top-right,
        // bottom-right, matching the texture coordinates, so the second particle's triangles are
        // 4, 5, 6 and 4, 6, 7.
        int base = static_cast<int>(v.size());
        v.push_back(p.position - right * h - up * h);
        v.push_back(p.position - right * h + up * h);
        v.push_back(p.position + right * h + up * h);
        v.push_back(p.position + right * h - up * h);
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        c.insert(c.end(), 4, col);
        for (int i : {0, 1, 2, 0, 2, 3}) t.push_back(base + i);
    }
    mesh->Clear();
    mesh->SetVertices(std::move(v));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(c));
    mesh->SetTriangles(std::move(t));
    mesh->RecalculateNormals();
}

void ParticleSystemRenderer::Reflect(TypeInfo<ParticleSystemRenderer>&) {}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::ParticleSystem, "ParticleSystem")
ENGINE_COMPONENT_AS(engine::ParticleSystemRenderer, "ParticleSystemRenderer")
