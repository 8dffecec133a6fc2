/*
 * Points an animator's look-at IK at a target's position, renewed in each OnAnimatorIK call.
 */
#include "world/debug/ManIkControl.h"

#include "engine/core/Registration.h"
#include "engine/core/Transform.h"

using namespace engine;

// Replaces whatever the field held with the animator on this object.
void ManIkControl::Start() { animator = GetComponent<Animator>(); }

void ManIkControl::OnAnimatorIK(int) {
    Animator* a = animator.get();
    if (!a) return;
    // Only the body weight depends on onlyHead; the others stay full.
    a->SetLookAtWeight(1, onlyHead ? 0.0f : 1.0f, 1, 1);
    if (lookTargetPosition) a->SetLookAtPosition(lookTargetPosition->position());
}

void ManIkControl::Reflect(TypeInfo<ManIkControl>& t) {
    t.field("animator", &ManIkControl::animator)
        .field("lookTargetPosition", &ManIkControl::lookTargetPosition)
        .field("onlyHead", &ManIkControl::onlyHead);
}

ENGINE_COMPONENT(ManIkControl)
