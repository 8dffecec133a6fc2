/*
 * Plays named states with cross-fades on layers, turns their clips into bone transforms, and then
 * lets other components adjust the result through IK. Binding is lazy: the first call that needs
 * the graph resolves limb and look-at bones, then loads the controller, and without a graph only
 * names, times and triggers are tracked. Step drives a frame in a fixed order: advance times and
 * send clip events, serve fired triggers, test graph transitions, write the pose, run IK. Bones
 * are kept as indices into one shared list, which the rest pose, the working poses and the layer
 * masks all follow.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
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
// Depth-first search that tests a child before its descendants, and those before the next sibling.
// With duplicate names, a match nested under the first child therefore wins over a second child of
// the same name. The starting transform itself is not tested; FindBone does that.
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
    // A slash means a path, which can tell apart bones that share a name; a plain name takes the
    // first match in the search below.
    if (name.find('/') != std::string::npos) return self->Find(name);
    if (gameObject()->name == name) return self;
    return FindByName(self, name);
}

// Checks the whole graph against the bones below this object before adopting it. The old graph is
// dropped first, so a null or refused graph leaves one layer that still holds its state name but
// plays no clips.
bool Animator::SetController(std::shared_ptr<const AnimatorController> graph) {
    // Set before anything can fail, so that Bind neither retries a refused graph nor loads the
    // `controller` file over one passed in here.
    bound_ = true;
    graph_.reset();
    bones_.clear();
    rest_.clear();
    if (!graph) {
        layers_.resize(1);
        layers_[0].trackToBone.clear();
        return false;
    }
    // Bones and layers are gathered in locals and moved into the members at the end, so a refusal
    // halfway leaves no partly filled lists behind.
    std::vector<Transform*> bones;
    // Gives each distinct bone one index however many clips or masks name it. Indices follow the
    // order of first use and stay valid while the list grows.
    auto boneIndex = [&](Transform* bone) {
        auto it = std::find(bones.begin(), bones.end(), bone);
        if (it == bones.end()) bones.push_back(bone);
        return static_cast<int>(std::find(bones.begin(), bones.end(), bone) - bones.begin());
    };
    // Reports the reason and falls back to a single layer without tracks. It returns false so that
    // callers can write `return refuse(...)`.
    auto refuse = [&](const std::string& why) {
        Log::Error("Animator on '" + gameObject()->name + "': graph '" + graph->name + "' refused: " + why, this);
        layers_.resize(1);
        layers_[0].trackToBone.clear();
        return false;
    };
    std::vector<Layer> layers(graph->layerCount());
    std::vector<std::vector<int>> masks(layers.size());
    for (int l = 0; l < graph->layerCount(); ++l) {
        for (const auto& st : graph->StatesOf(l)) {
            std::vector<int> map;
            if (st.clip)
                for (const auto& track : st.clip->bones) {
                    Transform* bone = FindBone(track.bone);
                    if (!bone)
                        return refuse((l ? "layer " + std::to_string(l) + " " : std::string()) + "state '" + st.name +
                                      "' clip '" + st.clip->name + "' names a missing bone '" + track.bone + "'");
                    map.push_back(boneIndex(bone));
                }
            // Pushed even for a state without a clip, where the map is empty, so that a state's
            // index in the graph is also its index in trackToBone.
            layers[l].trackToBone.push_back(std::move(map));
        }
        if (l == 0) continue;
        // The base layer has no entry in graph->layers, hence the shift: animator layer 1 reads
        // layers[0].
        const AnimatorLayerDef& def = graph->layers[l - 1];
        layers[l].weight = def.weight;
        std::vector<int>& masked = masks[l];
        for (size_t k = 0; k < def.mask.size(); ++k) {
            Transform* bone = FindBone(def.mask[k]);
            if (!bone)
                return refuse(JsonPath::Index(JsonPath::Index("/layers", l - 1) + "/mask", k) + ": no bone '" +
                              def.mask[k] + "'");
            // A masked bone joins the list even if no clip moves it, which gives the mask flags a
            // slot for it.
            masked.push_back(boneIndex(bone));
        }
    }
    // Per-bone mask flags once every bone is known.
    for (size_t l = 0; l < layers.size(); ++l)
        if (!masks[l].empty()) {
            layers[l].masked.assign(bones.size(), 0);
            for (int i : masks[l]) layers[l].masked[i] = 1;
        }
    graph_ = std::move(graph);
    bones_ = std::move(bones);
    // The rest pose is whatever the bones hold at this moment. ApplyPose starts from it on each
    // step, so the bones should be unposed when a graph is set.
    for (Transform* b : bones_) rest_.push_back({b->localPosition(), b->localRotation(), b->localScale()});
    params_.clear();
    for (const auto& p : graph_->parameters) params_.push_back(p.defaultValue);
    // Saved before layers_ is replaced, so a base state that the new graph also knows goes on from
    // its current time. A fade in progress is dropped with the old layers.
    Playing base = layers_[0].current;
    layers_ = std::move(layers);
    for (int l = 0; l < layerCount(); ++l) {
        Playing& cur = layers_[l].current;
        // Must come before EnterState, which looks the state up in the layer stored in the
        // Playing.
        cur.layer = l;
        // Matched by name because the index belongs to the previous graph, or is -1 if the state
        // was entered before there was one. Layers above the base start in their default state.
        int keep = l == 0 ? graph_->FindState(base.name) : -1;
        if (keep < 0) EnterState(cur, graph_->StatesOf(l)[graph_->DefaultStateOf(l)].name, 0);
        else cur = base, cur.index = keep;
    }
    return true;
}

// Resolves the IK and look-at bones once. This does not depend on a graph, so figures posed by
// their own code can use IK too.
void Animator::BindLimbs() {
    limbsBound_ = true;
    // The order must match AvatarIKGoal and AvatarIKHint, since the same index selects limbs_,
    // goals_ and hints_: 2 is the left hand and the left elbow.
    AnimatorLimb* defs[4] = {&leftFoot, &rightFoot, &leftHand, &rightHand};
    for (int i = 0; i < 4; ++i) {
        if (defs[i]->upper.empty()) continue;
        limbs_[i] = {FindBone(defs[i]->upper), FindBone(defs[i]->middle), FindBone(defs[i]->end)};
        if (!limbs_[i].upper || !limbs_[i].middle || !limbs_[i].end) {
            Log::Error("Animator on '" + gameObject()->name + "': limb " + std::to_string(i) + " names a missing bone ('" +
                           defs[i]->upper + "', '" + defs[i]->middle + "', '" + defs[i]->end + "'); its IK is off",
                       this);
            // Cleared as a whole, because IkPass tests the upper bone alone to decide whether a
            // limb is usable.
            limbs_[i] = {};
        }
    }
    pelvis_ = FindBone(pelvis);
    if (!pelvis.empty() && !pelvis_) Log::Error("Animator: no pelvis bone '" + pelvis + "'", this);
    head_ = FindBone(head);
    if (!head.empty() && !head_) Log::Error("Animator: no head bone '" + head + "'", this);
    chest_ = FindBone(chest);
    if (!chest.empty() && !chest_) Log::Error("Animator: no chest bone '" + chest + "'", this);
    // Taken before Bind loads a controller, so the rotations that LookAt returns to come from the
    // figure as it stood at binding.
    if (head_) headRest_ = head_->localRotation();
    if (chest_) chestRest_ = chest_->localRotation();
}

// Cheap to call repeatedly: limbs and controller are each tried once, and later calls just report
// whether a graph is in use.
bool Animator::Bind() {
    if (!limbsBound_) BindLimbs();
    if (bound_) return graph_ != nullptr;
    bound_ = true;
    if (controller.empty()) return false;
    return SetController(AnimAssets::LoadController(controller));
}

// Binds first, so asking before the first step already gives the graph's answer. Without a graph
// there is just layer 0, and an empty `states` list accepts any non-empty name.
bool Animator::HasState(const std::string& state, int layer) const {
    if (state.empty()) return false;
    const_cast<Animator*>(this)->Bind();
    if (graph_) return graph_->FindState(state, layer) >= 0;
    return layer == 0 && (states.empty() || std::find(states.begin(), states.end(), state) != states.end());
}

// Null without a graph or for a state the graph doesn't know. Testing graph_ first also covers an
// index left over from a graph that has since been dropped.
const AnimatorStateDef* Animator::StateDef(const Playing& p) const {
    return graph_ && p.index >= 0 ? &graph_->StatesOf(p.layer)[p.index] : nullptr;
}

// Names from the graph's layer list are shifted by one to make room for the base layer, so its
// first entry returns 1.
int Animator::GetLayerIndex(const std::string& name) const {
    const_cast<Animator*>(this)->Bind();
    if (!graph_) return name == "Base Layer" ? 0 : -1;
    if (name == graph_->baseLayerName) return 0;
    for (size_t i = 0; i < graph_->layers.size(); ++i)
        if (graph_->layers[i].name == name) return static_cast<int>(i) + 1;
    return -1;
}

void Animator::SetLayerWeight(int layer, float w) {
    Bind();
    if (!ValidLayer(layer)) {
        Log::Warning("Animator: no layer " + std::to_string(layer), this);
        return;
    }
    if (layer > 0) layers_[layer].weight = std::clamp(w, 0.0f, 1.0f);
}

// A state without a clip counts as one second long, so its normalized time equals its time in
// seconds and callers can still divide by the length.
float Animator::StateLength(const Playing& p) const {
    const AnimatorStateDef* d = StateDef(p);
    return d && d->clip ? d->clip->length : 1;
}

float Animator::StateSpeed(const Playing& p) const {
    const AnimatorStateDef* d = StateDef(p);
    return d ? d->speed : 1;
}

// The index is set before the time because StateLength reads it. Starting at 0.5 in a 2 second
// clip gives time 1.0. prevTime gets the same value, so events before the starting point are not
// sent by the next Advance.
void Animator::EnterState(Playing& p, const std::string& state, float normalizedTime) {
    p.name = state;
    p.index = graph_ ? graph_->FindState(state, p.layer) : -1;
    p.time = normalizedTime * StateLength(p);
    p.prevTime = p.time;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    // HasState goes first because it binds the graph, and binding creates the upper layers that
    // ValidLayer then counts.
    if (!HasState(state, layer) || !ValidLayer(layer)) {
        Log::Warning("Animator: no state '" + state + "' on layer " + std::to_string(layer), this);
        return;
    }
    Layer& l = layers_[layer];
    EnterState(l.current, state, normalizedTime);
    l.next = {};
    // Resetting `next` also zeroed its layer number, which later state lookups depend on.
    l.next.layer = layer;
    l.fadeDuration = l.fadeElapsed = 0;
}

void Animator::CrossFade(const std::string& state, float seconds, int layer) {
    if (seconds <= 0) return Play(state, layer);
    if (!HasState(state, layer) || !ValidLayer(layer)) {
        Log::Warning("Animator: no state '" + state + "' on layer " + std::to_string(layer), this);
        return;
    }
    Layer& l = layers_[layer];
    // A fade that is interrupted lands where it was going.
    if (!l.next.name.empty()) l.current = l.next;
    l.next.layer = layer;
    EnterState(l.next, state, 0);
    l.fadeDuration = seconds;
    l.fadeElapsed = 0;
}

// For example, 0.2 seconds into a 0.5 second fade gives 0.4.
float Animator::transitionWeight(int layer) const {
    if (!ValidLayer(layer)) return 0;
    const Layer& l = layers_[layer];
    if (l.next.name.empty() || l.fadeDuration <= 0) return 0;
    return std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f);
}

// Binds before the lookup, so params_ already has its defaults when a setter writes to it. Passing
// null for `what` makes a missing name silent.
int Animator::ParameterIndex(const std::string& name, const char* what) const {
    const_cast<Animator*>(this)->Bind();
    int i = graph_ ? graph_->FindParameter(name) : -1;
    if (i < 0 && what) Log::Warning(std::string("Animator: no ") + what + " parameter '" + name + "'", this);
    return i;
}

// A trigger takes two routes. The pending name is matched against this component's own
// `transitions` in the next Step and then forgotten. A graph parameter of that name is set to 1
// and stays so until a graph transition uses it up or ResetTrigger clears it. Firing twice before
// a step queues the name once but counts twice in TriggerCount.
void Animator::SetTrigger(const std::string& name) {
    ++fired_[name];
    if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
    if (int i = ParameterIndex(name, nullptr); i >= 0) params_[i] = 1;
}

// Takes back both routes of SetTrigger; the count of firings stays.
void Animator::ResetTrigger(const std::string& name) {
    std::erase(pending_, name);
    if (int i = ParameterIndex(name, nullptr); i >= 0) params_[i] = 0;
}

void Animator::SetFloat(const std::string& name, float v) {
    if (int i = ParameterIndex(name, "float"); i >= 0) params_[i] = v;
}
// Parameters of every kind share one float array, so whole numbers are exact up to 16,777,216 in
// magnitude.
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
// Reads from the same place SetBool writes to: the loose map without a graph, params_ with one.
// Unknown names read as false.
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

// Normalized time is not wrapped: 3 seconds into a 2 second clip gives 1.5. The reported speed is
// the state's own times the animator's.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer)) return {};
    const Playing& current_ = layers_[layer].current;
    return {current_.name, current_.time / StateLength(current_), StateLength(current_), StateSpeed(current_) * speed};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!ValidLayer(layer) || layers_[layer].next.name.empty()) return {};
    const Playing& next_ = layers_[layer].next;
    return {next_.name, next_.time / StateLength(next_), StateLength(next_), StateSpeed(next_) * speed};
}

// NaN and infinite values become 0 before the clamp, since std::clamp would let NaN through into
// the bone rotations.
void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    float v[5] = {weight, bodyWeight, headWeight, eyesWeight, clampWeight};
    for (int i = 0; i < 5; ++i) lookAt_[i] = std::clamp(std::isfinite(v[i]) ? v[i] : 0.0f, 0.0f, 1.0f);
}

void Animator::LookAt() {
    if (!head_) return;
    // Bones in the graph's list were just rewritten by ApplyPose. Others still carry last step's
    // turn and go back to rest first, even at weight 0, so the head returns once looking stops.
    auto posed = [&](Transform* t) { return std::find(bones_.begin(), bones_.end(), t) != bones_.end(); };
    if (!posed(head_)) head_->SetLocalRotation(headRest_);
    if (chest_ && !posed(chest_)) chest_->SetLocalRotation(chestRest_);
    float weight = lookAt_[0];
    if (weight <= 0) return;
    // A clamp of 0.75 allows 45 degrees; a clamp of 1 allows 0, which scales the turn down to
    // none.
    float maxAngle = lookAt_[4] > 0 ? 180 * (1 - lookAt_[4]) : 180;
    // The turn that would point the head's forward at the target, limited by the clamp.
    auto turn = [&]() {
        Vector3 to = lookAtPosition_ - head_->position();
        // With the target on top of the head there is no direction to turn to.
        if (to.sqrMagnitude() < 1e-8f) return Quaternion::identity();
        Quaternion q = Quaternion::FromToRotation(head_->forward(), to);
        float angle = Quaternion::Angle(Quaternion::identity(), q);
        if (angle > maxAngle && angle > 0) q = Quaternion::Slerp(Quaternion::identity(), q, maxAngle / angle);
        return q;
    };
    // The chest takes up to half of the turn, the head what is left.
    if (chest_ && lookAt_[1] > 0)
        chest_->SetRotation(Quaternion::Slerp(Quaternion::identity(), turn(), 0.5f * weight * lookAt_[1]) *
                            chest_->rotation());
    // turn() is computed again here because turning the chest may have moved the head. With full
    // weights and a target 60 degrees off, the chest takes 30 and the head then covers what
    // remains.
    head_->SetRotation(Quaternion::Slerp(Quaternion::identity(), turn(), weight * lookAt_[2]) * head_->rotation());
}

void Animator::SetBodyPosition(const Vector3& p) {
    bodyPosition_ = p;
    bodyPositionSet_ = true;
}

void Animator::SetBodyRotation(const Quaternion& q) {
    bodyRotation_ = q;
    bodyRotationSet_ = true;
}

// Moves a state's clock and sends the clip events passed on the way. The time is never wrapped or
// clamped. If it stands still or runs backwards, no events are sent.
void Animator::Advance(Playing& p, float dt, bool fireEvents) {
    p.prevTime = p.time;
    p.time += dt * StateSpeed(p);
    const AnimatorStateDef* def = StateDef(p);
    if (!fireEvents || !def) return;
    const AnimationClip* clip = def->clip.get();
    if (!clip || clip->events.empty() || !(p.time > p.prevTime)) return;
    for (const auto& e : clip->events) {
        auto send = [&] {
            std::any arg;
            if (e.hasString) arg = e.stringParameter;
            else if (e.hasFloat) arg = e.floatParameter;
            gameObject()->SendMessage(e.function, arg, SendMessageOptions::DontRequireReceiver);
        };
        if (!clip->loop) {
            // A clip that plays once passes its events once, however long its state stays on.
            if (e.time >= p.prevTime && e.time < p.time) send();
            continue;
        }
        // Every pass over the event's time, also across loops: [prev, now).
        const float step = clip->length;
        // The first occurrence at or after prevTime. For an event at 0.2 in a 1 second clip and a
        // step from 1.1 to 1.3, ceil(0.9) is 1, so `first` is 1.2 and the event is sent once.
        const float first = e.time + std::ceil((p.prevTime - e.time) / step) * step;
        int guard = 0;
        // The guard caps a long step at eight occurrences per event.
        for (float t = first; t < p.time && guard < 8; t += step, ++guard) {
            // Rounding in the line that computes `first` can land just before the span, which the
            // previous step already covered.
            if (t < p.prevTime) continue;
            send();
        }
    }
}

// Starts at most one transition per layer: the first in graph order whose exit time and conditions
// hold. A layer that is already fading is left alone, so graph transitions don't interrupt a fade.
void Animator::CheckTransitions(int layer, float prevNormalized) {
    const Playing& current_ = layers_[layer].current;
    if (!graph_ || !layers_[layer].next.name.empty()) return;
    float now = current_.time / StateLength(current_);
    for (const auto& tr : graph_->TransitionsOf(layer)) {
        // A negative `from` means the transition applies in any state except its own target, which
        // would otherwise restart again and again.
        if (tr.from >= 0 ? tr.from != current_.index : tr.to == current_.index) continue;
        // Passes only on the step that crosses the exit time, once per loop. With exit time 0.75,
        // going from 0.70 to 0.80 moves the floor from -1 to 0. If the conditions fail on that
        // step, the transition waits for the next crossing.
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
        // Triggers are used up only when the whole transition is taken; a failed condition leaves
        // them set for a later step.
        for (const auto& c : tr.conditions)
            if (graph_->parameters[c.parameter].type == AnimatorParameterType::Trigger) params_[c.parameter] = 0;
        CrossFade(graph_->StatesOf(layer)[tr.to].name, tr.duration, layer);
        return;
    }
}

// Clips work in track order and poses in bone order, so the poses are gathered by track, sampled
// and scattered back. Starting from the incoming values means that anything the clip doesn't write
// comes back unchanged.
void Animator::Sample(const Layer& l, const Playing& p, std::vector<BonePose>& into) {
    const AnimatorStateDef* def = StateDef(p);
    if (!def || !def->clip) return;
    const AnimationClip* clip = def->clip.get();
    const std::vector<int>& map = l.trackToBone[p.index];
    scratch_.resize(clip->bones.size());
    for (size_t i = 0; i < map.size(); ++i) scratch_[i] = into[map[i]];
    clip->Sample(p.time, scratch_.data());
    for (size_t i = 0; i < map.size(); ++i) into[map[i]] = scratch_[i];
}

// Builds the pose in memory from the rest pose up through the layers, then writes each bone once.
// Because it restarts from rest, a bone the current states don't move returns there instead of
// keeping its last animated value.
void Animator::ApplyPose() {
    if (!graph_ || bones_.empty()) return;
    auto lerp = [](BonePose& a, const BonePose& b, float w) {
        a.position = Vector3::Lerp(a.position, b.position, w);
        a.rotation = Quaternion::Slerp(a.rotation, b.rotation, w);
        a.scale = Vector3::Lerp(a.scale, b.scale, w);
    };
    pose_ = rest_;
    for (int li = 0; li < layerCount(); ++li) {
        const Layer& l = layers_[li];
        float weight = li == 0 ? 1 : l.weight;
        if (weight <= 0) continue;
        // A layer starts from the pose below it, so bones its clips leave alone keep that pose.
        layerPose_ = pose_;
        Sample(l, l.current, layerPose_);
        float w = transitionWeight(li);
        if (w > 0 && l.next.index >= 0) {
            // The incoming state starts from the pose below the layer, not from the outgoing
            // state's result. A bone that only the old clip moves therefore eases back to the
            // lower pose during the fade.
            blend_ = pose_;
            Sample(l, l.next, blend_);
            for (size_t i = 0; i < layerPose_.size(); ++i) lerp(layerPose_[i], blend_[i], w);
        }
        for (size_t i = 0; i < pose_.size(); ++i)
            if (l.masked.empty() || l.masked[i]) lerp(pose_[i], layerPose_[i], weight);
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i]->SetLocalPosition(pose_[i].position);
        bones_[i]->SetLocalRotation(pose_[i].rotation);
        bones_[i]->SetLocalScale(pose_[i].scale);
    }
}

// Runs after the clips have posed the bones, so OnAnimatorIK callbacks see this step's pose.
void Animator::IkPass() {
    // Weights start at 0 in each pass, so a component that stops setting a goal releases the limb.
    // Goal positions and rotations keep their last values.
    for (auto& g : goals_) g.positionWeight = g.rotationWeight = 0;
    for (auto& h : hints_) h.weight = 0;
    lookAt_[0] = 0;
    bodyPositionSet_ = bodyRotationSet_ = false;
    bool any = false;
    for (const auto& c : gameObject()->components())
        if (c.get() != this && c->isActiveAndEnabled()) {
            c->OnAnimatorIK(0);
            any = true;
        }
    if (!any) return;
    // The body moves first, then chest and head, and the limbs last: moving a parent bone after a
    // limb is solved would pull the hand or foot off its goal.
    if (pelvis_ && bodyPositionSet_) pelvis_->SetPosition(bodyPosition_);
    if (pelvis_ && bodyRotationSet_) pelvis_->SetRotation(bodyRotation_);
    LookAt();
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
    // Scales state times and fades alike, so a speed of 2 finishes a 1 second fade in half a
    // second.
    dt *= speed;
    std::vector<float> prev(layers_.size());
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& l = layers_[li];
        Advance(l.current, dt, true);
        prev[li] = l.current.prevTime / StateLength(l.current);
        if (!l.next.name.empty()) {
            Advance(l.next, dt, true);
            l.fadeElapsed += dt;
            if (l.fadeElapsed >= l.fadeDuration) {
                l.current = l.next;
                l.next = {};
                l.next.layer = static_cast<int>(li);
                // The incoming state is now the current one, so the exit-time test needs that
                // state's previous time rather than the one stored above.
                prev[li] = l.current.prevTime / StateLength(l.current);
            }
        }
    }
    // Triggers fired by clip events earlier in this step are served now; those fired from
    // OnAnimatorIK wait for the next step. The clear makes the moved-from list certain to be
    // empty.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& trigger : pending)
        for (const auto& tr : transitions)
            if (tr.trigger == trigger) CrossFade(tr.state, tr.duration);
    for (int li = 0; li < layerCount(); ++li) CheckTransitions(li, prev[li]);
    ApplyPose();
    IkPass();
}

// Picks the starting state by name without loading the graph; SetController later looks the name
// up and keeps it if the graph has it. A state already set, by an earlier Play for example, is
// left as it is.
void Animator::Awake() {
    if (layers_[0].current.name.empty()) {
        std::string first = !defaultState.empty() ? defaultState : (states.empty() ? "" : states.front());
        EnterState(layers_[0].current, first, 0);
    }
}

void Animator::LateUpdate() { Step(Time::deltaTime()); }

// Play is exposed through PlayByName because a pointer to member does not carry default arguments,
// and callers by name pass just the state.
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
        .field("head", &Animator::head)
        .field("chest", &Animator::chest)
        .method("SetTrigger", &Animator::SetTrigger)
        .method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::PlayByName));
}

ENGINE_COMPONENT(Animator)

}  // namespace engine
