#include "engine/anim/Animator.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace engine {

void AnimatorTransition::Reflect(TypeInfo<AnimatorTransition>& t) {
    t.field("trigger", &AnimatorTransition::trigger)
        .field("state", &AnimatorTransition::state)
        .field("duration", &AnimatorTransition::duration);
}

void AnimatorLimb::Reflect(TypeInfo<AnimatorLimb>& t) {
    t.field("upper", &AnimatorLimb::upper).field("middle", &AnimatorLimb::middle).field("end", &AnimatorLimb::end);
}

namespace {
Transform* FindByName(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
        if (c->gameObject()->name == name) return c;
        if (Transform* f = FindByName(c, name)) return f;
    }
    return nullptr;
}
}  // namespace

Transform* Animator::FindBone(const std::string& name) const {
    if (name.empty()) return nullptr;
    Transform* self = transform();
    if (name.find('/') != std::string::npos) return self->Find(name);
    if (gameObject()->name == name) return self;
    return FindByName(self, name);
}

bool Animator::SetController(std::shared_ptr<const AnimatorController> graph) {
    bound_ = true;
    graph_.reset();
    bones_.clear();
    rest_.clear();
    trackToBone_.clear();
    if (!graph) return false;
    std::vector<Transform*> bones;
    std::vector<std::vector<int>> maps;
    for (const auto& st : graph->states) {
        std::vector<int> map;
        if (st.clip)
            for (const auto& track : st.clip->bones) {
                Transform* bone = FindBone(track.bone);
                if (!bone) {
                    Log::Error("Animator on '" + gameObject()->name + "': graph '" + graph->name + "' refused: state '" +
                                   st.name + "' clip '" + st.clip->name + "' names a missing bone '" + track.bone + "'",
                               this);
                    return false;
                }
                auto it = std::find(bones.begin(), bones.end(), bone);
                map.push_back(static_cast<int>(it - bones.begin()));
                if (it == bones.end()) bones.push_back(bone);
            }
        maps.push_back(std::move(map));
    }
    graph_ = std::move(graph);
    bones_ = std::move(bones);
    trackToBone_ = std::move(maps);
    for (Transform* b : bones_) rest_.push_back({b->localPosition(), b->localRotation(), b->localScale()});
    params_.clear();
    for (const auto& p : graph_->parameters) params_.push_back(p.defaultValue);
    if (graph_->FindState(current_.name) < 0) Start(current_, graph_->states[graph_->defaultState].name, 0);
    else current_.index = graph_->FindState(current_.name);
    next_ = {};
    return true;
}

void Animator::BindLimbs() {
    limbsBound_ = true;
    AnimatorLimb* defs[4] = {&leftFoot, &rightFoot, &leftHand, &rightHand};
    for (int i = 0; i < 4; ++i) {
        if (defs[i]->upper.empty()) continue;
        limbs_[i] = {FindBone(defs[i]->upper), FindBone(defs[i]->middle), FindBone(defs[i]->end)};
        if (!limbs_[i].upper || !limbs_[i].middle || !limbs_[i].end) {
            Log::Error("Animator on '" + gameObject()->name + "': limb " + std::to_string(i) + " names a missing bone ('" +
                           defs[i]->upper + "', '" + defs[i]->middle + "', '" + defs[i]->end + "'); its IK is off",
                       this);
            limbs_[i] = {};
        }
    }
    pelvis_ = FindBone(pelvis);
    if (!pelvis.empty() && !pelvis_) Log::Error("Animator: no pelvis bone '" + pelvis + "'", this);
}

bool Animator::Bind() {
    if (!limbsBound_) BindLimbs();
    if (bound_) return graph_ != nullptr;
    bound_ = true;
    if (controller.empty()) return false;
    return SetController(AnimAssets::LoadController(controller));
}

bool Animator::HasState(const std::string& state) const {
    if (state.empty()) return false;
    const_cast<Animator*>(this)->Bind();
    if (graph_) return graph_->FindState(state) >= 0;
    return states.empty() || std::find(states.begin(), states.end(), state) != states.end();
}

float Animator::StateLength(const Playing& p) const {
    if (graph_ && p.index >= 0 && graph_->states[p.index].clip) return graph_->states[p.index].clip->length;
    return 1;
}

float Animator::StateSpeed(const Playing& p) const {
    return graph_ && p.index >= 0 ? graph_->states[p.index].speed : 1;
}

void Animator::Start(Playing& p, const std::string& state, float normalizedTime) {
    p.name = state;
    p.index = graph_ ? graph_->FindState(state) : -1;
    p.time = normalizedTime * StateLength(p);
    p.prevTime = p.time;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (layer != 0 || !HasState(state)) {
        Log::Warning("Animator: no state '" + state + "' on layer " + std::to_string(layer), this);
        return;
    }
    Start(current_, state, normalizedTime);
    next_ = {};
    fadeDuration_ = fadeElapsed_ = 0;
}

void Animator::CrossFade(const std::string& state, float seconds, int layer) {
    if (seconds <= 0) return Play(state, layer);
    if (layer != 0 || !HasState(state)) {
        Log::Warning("Animator: no state '" + state + "' on layer " + std::to_string(layer), this);
        return;
    }
    // A fade that is interrupted lands where it was going.
    if (!next_.name.empty()) current_ = next_;
    Start(next_, state, 0);
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
}

float Animator::transitionWeight() const {
    if (next_.name.empty() || fadeDuration_ <= 0) return 0;
    return std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
}

int Animator::ParameterIndex(const std::string& name, const char* what) const {
    const_cast<Animator*>(this)->Bind();
    int i = graph_ ? graph_->FindParameter(name) : -1;
    if (i < 0 && what) Log::Warning(std::string("Animator: no ") + what + " parameter '" + name + "'", this);
    return i;
}

void Animator::SetTrigger(const std::string& name) {
    ++fired_[name];
    if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
    if (int i = ParameterIndex(name, nullptr); i >= 0) params_[i] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    std::erase(pending_, name);
    if (int i = ParameterIndex(name, nullptr); i >= 0) params_[i] = 0;
}

void Animator::SetFloat(const std::string& name, float v) {
    if (int i = ParameterIndex(name, "float"); i >= 0) params_[i] = v;
}
void Animator::SetInt(const std::string& name, int v) {
    if (int i = ParameterIndex(name, "int"); i >= 0) params_[i] = static_cast<float>(v);
}
void Animator::SetBool(const std::string& name, bool v) {
    // Without a graph (a figure posed by its own code) bools are kept loose, by name.
    if (Bind(), !graph_) {
        looseBools_[name] = v;
        return;
    }
    if (int i = ParameterIndex(name, "bool"); i >= 0) params_[i] = v ? 1.0f : 0.0f;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParameterIndex(name, "float");
    return i >= 0 ? params_[i] : 0;
}
int Animator::GetInt(const std::string& name) const {
    int i = ParameterIndex(name, "int");
    return i >= 0 ? static_cast<int>(params_[i]) : 0;
}
bool Animator::GetBool(const std::string& name) const {
    if (const_cast<Animator*>(this)->Bind(), !graph_) {
        auto it = looseBools_.find(name);
        return it != looseBools_.end() && it->second;
    }
    int i = ParameterIndex(name, "bool");
    return i >= 0 && params_[i] != 0;
}

int Animator::TriggerCount(const std::string& name) const {
    auto it = fired_.find(name);
    return it == fired_.end() ? 0 : it->second;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    return {current_.name, current_.time / StateLength(current_), StateLength(current_), StateSpeed(current_) * speed};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
    if (next_.name.empty()) return {};
    return {next_.name, next_.time / StateLength(next_), StateLength(next_), StateSpeed(next_) * speed};
}

void Animator::SetBodyPosition(const Vector3& p) {
    bodyPosition_ = p;
    bodyPositionSet_ = true;
}

void Animator::SetBodyRotation(const Quaternion& q) {
    bodyRotation_ = q;
    bodyRotationSet_ = true;
}

void Animator::Advance(Playing& p, float dt, bool fireEvents) {
    p.prevTime = p.time;
    p.time += dt * StateSpeed(p);
    if (!fireEvents || !graph_ || p.index < 0) return;
    const AnimationClip* clip = graph_->states[p.index].clip.get();
    if (!clip || clip->events.empty() || !(p.time > p.prevTime)) return;
    for (const auto& e : clip->events) {
        // Every pass over the event's time, also across loops: [prev, now).
        float first = e.time, step = clip->length;
        if (clip->loop) first += std::ceil((p.prevTime - e.time) / step) * step;
        int guard = 0;
        for (float t = first; t < p.time && guard < 8; t += step, ++guard) {
            if (t < p.prevTime) continue;
            std::any arg;
            if (e.hasString) arg = e.stringParameter;
            else if (e.hasFloat) arg = e.floatParameter;
            gameObject()->SendMessage(e.function, arg, SendMessageOptions::DontRequireReceiver);
            if (!clip->loop) break;
        }
    }
}

void Animator::CheckTransitions(float prevNormalized) {
    if (!graph_ || !next_.name.empty()) return;
    float now = current_.time / StateLength(current_);
    for (const auto& tr : graph_->transitions) {
        if (tr.from >= 0 ? tr.from != current_.index : tr.to == current_.index) continue;
        if (tr.hasExitTime && !(std::floor(now - tr.exitTime) > std::floor(prevNormalized - tr.exitTime))) continue;
        bool ok = true;
        for (const auto& c : tr.conditions) {
            float v = params_[c.parameter];
            switch (c.mode) {
                case AnimatorConditionMode::If: ok = v != 0; break;
                case AnimatorConditionMode::IfNot: ok = v == 0; break;
                case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
                case AnimatorConditionMode::Less: ok = v < c.threshold; break;
                case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
                case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
            }
            if (!ok) break;
        }
        if (!ok) continue;
        for (const auto& c : tr.conditions)
            if (graph_->parameters[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter] = 0;
        CrossFade(graph_->states[tr.to].name, tr.duration);
        return;
    }
}

void Animator::ApplyPose() {
    if (!graph_ || bones_.empty()) return;
    pose_ = rest_;
    auto sample = [&](const Playing& p, std::vector<BonePose>& into) {
        if (p.index < 0) return;
        const AnimationClip* clip = graph_->states[p.index].clip.get();
        if (!clip) return;
        const std::vector<int>& map = trackToBone_[p.index];
        scratch_.resize(clip->bones.size());
        for (size_t i = 0; i < map.size(); ++i) scratch_[i] = rest_[map[i]];
        clip->Sample(p.time, scratch_.data());
        for (size_t i = 0; i < map.size(); ++i) into[map[i]] = scratch_[i];
    };
    sample(current_, pose_);
    float w = transitionWeight();
    if (w > 0 && next_.index >= 0) {
        blend_ = rest_;
        sample(next_, blend_);
        for (size_t i = 0; i < pose_.size(); ++i) {
            pose_[i].position = Vector3::Lerp(pose_[i].position, blend_[i].position, w);
            pose_[i].rotation = Quaternion::Slerp(pose_[i].rotation, blend_[i].rotation, w);
            pose_[i].scale = Vector3::Lerp(pose_[i].scale, blend_[i].scale, w);
        }
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i]->SetLocalPosition(pose_[i].position);
        bones_[i]->SetLocalRotation(pose_[i].rotation);
        bones_[i]->SetLocalScale(pose_[i].scale);
    }
}

void Animator::IkPass() {
    for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0;
    for (auto& h : hints_) h.weight = 0;
    bodyPositionSet_ = bodyRotationSet_ = false;
    bool any = false;
    for (const auto& c : gameObject()->components())
        if (c.get() != this && c->isActiveAndEnabled()) {
            c->OnAnimatorIK(0);
            any = true;
        }
    if (!any) return;
    if (pelvis_ && bodyPositionSet_) pelvis_->SetPosition(bodyPosition_);
    if (pelvis_ && bodyRotationSet_) pelvis_->SetRotation(bodyRotation_);
    for (int i = 0; i < 4; ++i) {
        const Limb& l = limbs_[i];
        if (!l.upper) continue;
        const Goal& g = goals_[i];
        TwoBoneIK::Apply(l.upper, l.middle, l.end, g.position, g.positionWeight, hints_[i].position, hints_[i].weight,
                         &g.rotation, g.rotationWeight);
    }
}

void Animator::Step(float dt) {
    Bind();
    dt *= speed;
    Advance(current_, dt, true);
    float prev = current_.prevTime / StateLength(current_);
    if (!next_.name.empty()) {
        Advance(next_, dt, true);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            next_ = {};
            prev = current_.prevTime / StateLength(current_);
        }
    }
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& trigger : pending)
        for (const auto& tr : transitions)
            if (tr.trigger == trigger) CrossFade(tr.state, tr.duration);
    CheckTransitions(prev);
    ApplyPose();
    IkPass();
}

void Animator::Awake() {
    if (current_.name.empty()) {
        std::string first = !defaultState.empty() ? defaultState : (states.empty() ? "" : states.front());
        Start(current_, first, 0);
    }
}

void Animator::LateUpdate() { Step(Time::deltaTime()); }

void Animator::Reflect(TypeInfo<Animator>& t) {
    t.field("states", &Animator::states)
        .field("defaultState", &Animator::defaultState)
        .field("transitions", &Animator::transitions)
        .field("speed", &Animator::speed)
        .field("controller", &Animator::controller)
        .field("leftFoot", &Animator::leftFoot)
        .field("rightFoot", &Animator::rightFoot)
        .field("leftHand", &Animator::leftHand)
        .field("rightHand", &Animator::rightHand)
        .field("pelvis", &Animator::pelvis)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::PlayByName));
}

ENGINE_COMPONENT(Animator)

}  // namespace engine
