#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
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
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p->particles_ = 0;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) {
        if (p->playing_) p->paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* p) { p->particles_ = 0; });
}

void ParticleSystem::Emit(int count) {
    if (count > 0) particles_ = std::min(main.maxParticles, particles_ + count);
}

bool ParticleSystem::isEmitting() const {
    if (!playing_ || paused_ || !emission.enabled) return false;
    return main.loop || elapsed_ < main.startDelay + main.duration;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play(false);
    }
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    float dt = Time::deltaTime() * main.simulationSpeed;
    elapsed_ += dt;
    float active = elapsed_ - main.startDelay;
    if (active < 0) return;
    if (main.loop) {
        time_ = main.duration > 0 ? std::fmod(active, main.duration) : 0;
        return;
    }
    time_ = std::min(active, main.duration);
    if (active >= main.duration + main.startLifetime) {
        playing_ = false;
        particles_ = 0;
    }
}

void ParticleSystem::Reflect(TypeInfo<ParticleSystem>& t) {
    t.field("main", &ParticleSystem::main)
        .field("emission", &ParticleSystem::emission)
        .method("Play", &ParticleSystem::PlayByName)
        .method("Stop", &ParticleSystem::StopByName)
        .method("Pause", &ParticleSystem::PauseByName)
        .method("Clear", &ParticleSystem::ClearByName);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::ParticleSystem, "ParticleSystem")
