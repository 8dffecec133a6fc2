/*
 * Chains the settings onto one tween handle; the owner set here is the key that EndTween kills by.
 */
#include "world/effects/ValueTween.h"

engine::TweenHandle ValueTweenBase::Configure(engine::TweenHandle tween, engine::Object* owner) const {
    return tween->SetTarget(owner)->SetDelay(delay)->SetEase(easeType)->SetLoops(loopCount, loopType)->SetUpdate(true);
}
