/*
 * Hands IK goals and hints to the animator, and runs stunt timelines that change those goals over
 * time. RunIkTimeline edits the targets and weights in the control's iKConfigures, and
 * OnAnimatorIK passes on whatever they hold when the IK pass comes, so a timeline does not speak
 * to the animator itself. A timeline entry names its goal by index and keeps the goal's own target
 * and weight to return to outside its windows. The timeline can also pull the control's whole
 * object toward a pelvis target.
 */
#include "driving/stunts/AnimatorIKControl.h"

#include <algorithm>

#include "core/main/Main.h"
#include "driving/stunts/SkillIkConfigure.h"
#include "driving/stunts/StuntMan.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

using namespace engine;

void IKConfigure::Reflect(TypeInfo<IKConfigure>& t) {
    t.field("ikActive", &IKConfigure::ikActive)
        .field("targetIk", &IKConfigure::targetIk)
        .field("targetTransform", &IKConfigure::targetTransform)
        .field("weight", &IKConfigure::weight);
}

void IKHintConfigure::Reflect(TypeInfo<IKHintConfigure>& t) {
    t.field("ikActive", &IKHintConfigure::ikActive)
        .field("targetIkHint", &IKHintConfigure::targetIkHint)
        .field("targetTransform", &IKHintConfigure::targetTransform)
        .field("weight", &IKHintConfigure::weight);
}

void AnimatorIKControl::Start() {
    // An animator that is already assigned is kept; the one on this object is just the fallback.
    if (!animator) animator = GetComponent<Animator>();
    // The targets carry markers while authoring; the player never sees them.
    DisableRender();
}

// Ignores the layer number, so every call hands over the same set. Entries that are inactive or
// have no target are skipped; if two active entries name the same goal, the later one overwrites
// the earlier.
void AnimatorIKControl::OnAnimatorIK(int) {
    Animator* a = animator.get();
    if (!a) return;
    for (const auto& g : iKConfigures) {
        if (!g.ikActive || !g.targetTransform) continue;
        a->SetIKPositionWeight(g.targetIk, g.weight);
        a->SetIKRotationWeight(g.targetIk, g.weight);
        a->SetIKPosition(g.targetIk, g.targetTransform->position());
        a->SetIKRotation(g.targetIk, g.targetTransform->rotation());
    }
    // Indexed by the hint's enum value, which must lie in 0..3. Hints not marked here get weight 0
    // below, so one that was switched off does not go on bending its joint with an earlier weight.
    bool set[4] = {false, false, false, false};
    for (const auto& h : iKHintConfigures) {
        if (!h.ikActive || !h.targetTransform) continue;
        a->SetIKHintPosition(h.targetIkHint, h.targetTransform->position());
        a->SetIKHintPositionWeight(h.targetIkHint, h.weight);
        set[int(h.targetIkHint)] = true;
    }
    for (int i = 0; i < 4; ++i)
        if (!set[i]) a->SetIKHintPositionWeight(AvatarIKHint(i), 0);
}

// Reaches the targets of inactive goals too, but just the renderers on the target object itself,
// not those on its children. Hint targets are left as they are.
void AnimatorIKControl::ToggleTargetTransformRender(bool flag) {
    for (const auto& g : iKConfigures)
        if (g.targetTransform)
            for (auto* r : g.targetTransform->gameObject()->GetComponents<MeshRenderer>()) r->SetEnabled(flag);
}

// Changes the stored weights; the animator sees them at the next IK pass. A running timeline
// continues its easing from the new value.
void AnimatorIKControl::SetIkControlWeight(float w) {
    for (auto& g : iKConfigures) g.weight = w;
}
// Several entries may name the same goal, so the search does not stop at the first match.
void AnimatorIKControl::SetTargetIkControlWeight(AvatarIKGoal goal, float w) {
    for (auto& g : iKConfigures)
        if (g.targetIk == goal) g.weight = w;
}
void AnimatorIKControl::SetIkHintControlWeight(float w) {
    for (auto& h : iKHintConfigures) h.weight = w;
}
void AnimatorIKControl::SetTargetIkHintControlWeight(AvatarIKHint hint, float w) {
    for (auto& h : iKHintConfigures)
        if (h.targetIkHint == hint) h.weight = w;
}

void AnimatorIKControl::Reflect(TypeInfo<AnimatorIKControl>& t) {
    t.field("animator", &AnimatorIKControl::animator)
        .field("iKConfigures", &AnimatorIKControl::iKConfigures)
        .field("iKHintConfigures", &AnimatorIKControl::iKHintConfigures)
        .method("DisableRender", &AnimatorIKControl::DisableRender)
        .method("EnableRender", &AnimatorIKControl::EnableRender)
        .method("ToggleTargetTransformRender", &AnimatorIKControl::ToggleTargetTransformRender)
        .method("SetIkControlWeight", &AnimatorIKControl::SetIkControlWeight)
        .method("SetIkHintControlWeight", &AnimatorIKControl::SetIkHintControlWeight);
}

ENGINE_COMPONENT(AnimatorIKControl)

// ---- stunt IK timelines ----

bool SkillIkConfigureChild::IsInIkTime(float t) const {
    // Both ends count: a window of (0.2, 0.5) holds at 0.5 exactly. With no windows the answer is
    // false, and a window whose x is greater than its y does not match.
    for (const auto& w : ikConfigureTime)
        if (w.x <= t && t <= w.y) return true;
    return false;
}

void SkillIkConfigureChild::Reflect(TypeInfo<SkillIkConfigureChild>& t) {
    t.field("targetIkConfigure", &SkillIkConfigureChild::targetIkConfigure)
        .field("oldIkConfigure", &SkillIkConfigureChild::oldIkConfigure)
        .field("configureIndex", &SkillIkConfigureChild::configureIndex)
        .field("ikConfigureTime", &SkillIkConfigureChild::ikConfigureTime);
}

// The target switches at once, while the weight is eased unless immediately is set. A source
// without a target changes the weight alone.
void SkillIkConfigure::SetTargetIkControl(const IKConfigure& source, IKConfigure& goal, bool immediately) {
    if (source.targetTransform) goal.targetTransform = source.targetTransform;
    if (immediately) {
        goal.weight = source.weight;
        return;
    }
    // With a speed of 1, a frame of 0.02 s and an animator speed of 1 the weight moves by 0.02, so
    // going from 0 to 1 takes about a second. The animator speed keeps the easing in step with the
    // animation.
    goal.weight = Mathf::MoveTowards(goal.weight, source.weight, ikWeightMoveSpeed * Time::deltaTime() * Main::animatorSpeed());
}

bool SkillIkConfigure::RunIkTimeline(AnimatorIKControl* control, bool flag, StuntSkillConfigure* player) {
    if (!control) return false;
    if (!flag) {
        if (currentTime > 0)
            for (auto& child : ikConfigureList) {
                // The default index of -1 means no goal is assigned, and the control's list may be
                // shorter than the timeline expects.
                if (child.configureIndex < 0 || child.configureIndex >= int(control->iKConfigures.size())) continue;
                if (child.oldIkConfigure.targetTransform)
                    SetTargetIkControl(child.oldIkConfigure, control->iKConfigures[child.configureIndex], false);
            }
        currentTime = 0;
        return false;
    }
    targetSkillConfigure = player;
    float speed = Main::animatorSpeed();
    float dt = Time::deltaTime();
    currentTime += dt * speed;
    // Must be tested before the time is wrapped. With a length of 2, a time of 2.01 gives true
    // here and 0.01 on the next line. A length of 0 holds the time at 0 and reports true whenever
    // time advances.
    bool wrapped = currentTime > length;
    currentTime = length > 0 ? Mathf::Repeat(currentTime, length) : 0;
    for (auto& child : ikConfigureList) {
        if (child.configureIndex < 0 || child.configureIndex >= int(control->iKConfigures.size())) continue;
        IKConfigure& goal = control->iKConfigures[child.configureIndex];
        if (child.IsInIkTime(currentTime)) {
            // Saved before the call below replaces the goal's target. It is done once, because on
            // later frames the goal already holds the stunt's values and saving again would lose
            // its own.
            if (!child.oldIkConfigure.targetTransform) {
                child.oldIkConfigure.targetTransform = goal.targetTransform;
                child.oldIkConfigure.weight = goal.weight;
            }
            SetTargetIkControl(child.targetIkConfigure, goal, false);
        } else if (child.oldIkConfigure.targetTransform) {
            SetTargetIkControl(child.oldIkConfigure, goal, false);
        }
    }
    if (targetPelvisTransform) {
        // The window may be given in either order: (1.5, 0.5) works like (0.5, 1.5).
        float lo = std::min(pelvisTransformTime.x, pelvisTransformTime.y);
        float hi = std::max(pelvisTransformTime.x, pelvisTransformTime.y);
        Transform* body = control->transform();
        Vector3 toPos;
        Quaternion toRot;
        bool have = true;
        if (lo <= currentTime && currentTime <= hi) {
            toPos = targetPelvisTransform->position();
            // Outside the window the body heads back to the rider's normal place, with position
            // and rotation taken from two separate transforms. If either is missing the body stays
            // where it is.
            toRot = targetPelvisTransform->rotation();
        } else if (StuntMan* man = player ? player->stuntManControl.get() : nullptr;
                   man && man->normalPosition && man->pelvisTargetBaseRotation) {
            toPos = man->normalPosition->position();
            toRot = man->pelvisTargetBaseRotation->rotation();
        } else {
            have = false;
        }
        if (have) {
            // Speeds are per second of animation: 5 units and 90 degrees give 0.1 units and 1.8
            // degrees in a 0.02 s frame at normal speed.
            body->SetPosition(Vector3::MoveTowards(body->position(), toPos, pelvisTransformMoveSpeed * dt * speed));
            body->SetRotation(Quaternion::RotateTowards(body->rotation(), toRot, pelvisTransformRotateSpeed * dt * speed));
        }
    }
    return wrapped;
}

// The pelvis target comes first, then the goals' targets in list order. An object used by several
// goals appears several times.
std::vector<GameObject*> SkillIkConfigure::SelectConfigureItems() const {
    std::vector<GameObject*> out;
    if (targetPelvisTransform) out.push_back(targetPelvisTransform->gameObject());
    for (const auto& c : ikConfigureList)
        if (c.targetIkConfigure.targetTransform) out.push_back(c.targetIkConfigure.targetTransform->gameObject());
    return out;
}

// targetSkillConfigure is not registered, since RunIkTimeline sets it on each call that advances
// the time.
void SkillIkConfigure::Reflect(TypeInfo<SkillIkConfigure>& t) {
    t.field("ikConfigureStateName", &SkillIkConfigure::ikConfigureStateName)
        .field("ikWeightMoveSpeed", &SkillIkConfigure::ikWeightMoveSpeed)
        .field("currentTime", &SkillIkConfigure::currentTime)
        .field("length", &SkillIkConfigure::length)
        .field("targetPelvisTransform", &SkillIkConfigure::targetPelvisTransform)
        .field("pelvisTransformTime", &SkillIkConfigure::pelvisTransformTime)
        .field("pelvisTransformMoveSpeed", &SkillIkConfigure::pelvisTransformMoveSpeed)
        .field("pelvisTransformRotateSpeed", &SkillIkConfigure::pelvisTransformRotateSpeed)
        .field("playInCrossFadeTime", &SkillIkConfigure::playInCrossFadeTime)
        .field("playOutCrossFadeTime", &SkillIkConfigure::playOutCrossFadeTime)
        .field("ikConfigureList", &SkillIkConfigure::ikConfigureList);
}
