#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

namespace engine {

void AnimatorTransition::Reflect(TypeInfo<AnimatorTransition>& t) {
    t.field("trigger", &AnimatorTransition::trigger)
        .field("state", &AnimatorTransition::state)
        .field("duration", &AnimatorTransition::duration);
}

bool Animator::HasState(const std::string& state) const {
    if (state.empty()) return false;
    return states.empty() || std::find(states.begin(), states.end(), state) != states.end();
}

void Animator::Play(const std::string& state, int layer) {
    if (layer != 0 || !HasState(state)) {
        Log::Warning("Animator: no state '" + state + "' on layer " + std::to_string(layer));
        return;
    }
    current_ = state;
    next_.clear();
    fadeLeft_ = 0;
}

void Animator::CrossFade(const std::string& state, float seconds, int layer) {
    if (seconds <= 0) return Play(state, layer);
    if (layer != 0 || !HasState(state)) {
        Log::Warning("Animator: no state '" + state + "' on layer " + std::to_string(layer));
        return;
    }
    next_ = state;
    fadeLeft_ = seconds;
}

void Animator::SetTrigger(const std::string& name) {
    ++fired_[name];
    if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

int Animator::TriggerCount(const std::string& name) const {
    auto it = fired_.find(name);
    return it == fired_.end() ? 0 : it->second;
}

void Animator::Awake() {
    if (current_.empty()) current_ = !defaultState.empty() ? defaultState : (states.empty() ? "" : states.front());
}

void Animator::Update() {
    if (!next_.empty()) {
        fadeLeft_ -= Time::deltaTime() * speed;
        if (fadeLeft_ <= 0) {
            current_ = next_;
            next_.clear();
        }
    }
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& trigger : pending)
        for (const auto& tr : transitions)
            if (tr.trigger == trigger) CrossFade(tr.state, tr.duration);
}

void Animator::Reflect(TypeInfo<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("transitions", &Animator::transitions)
        .field("speed", &Animator::speed)
        .method("SetTrigger", &Animator::SetTrigger);
}

ENGINE_COMPONENT(Animator)

}  // namespace engine
