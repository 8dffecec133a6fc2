/*
 * Answers flip notifications with a banner tween, a sound and particles. Start hides both banners
 * and then observes two notifications named like the methods that handle them; both methods end in
 * Celebrate. Each direction has its own banner, while the sound and the particles are shared.
 */
#include "world/effects/FlipEffect.h"

#include "core/bus/NotificationCenter.h"
#include "core/sound/SoundSetting.h"
#include "engine/core/Registration.h"
#include "ui/tween/UITween.h"

void FlipEffect::InitTweenEffect() {
    if (!effectTweenName1.empty()) UITween::SetTweenHide(effectTweenName1);
    if (!effectTweenName2.empty()) UITween::SetTweenHide(effectTweenName2);
}

void FlipEffect::Start() {
    // The banners are hidden before the observers are added, so the first flip finds them in their
    // hidden state.
    InitTweenEffect();
    NotificationCenter* center = NotificationCenter::DefaultCenter();
    center->AddObserver(this, "forwardFlip");
    center->AddObserver(this, "backwardFlip");
}

void FlipEffect::Celebrate(const std::string& tweenName) {
    if (!tweenName.empty()) {
        // From hidden every time, so a second flip restarts the banner.
        UITween::SetTweenHide(tweenName);
        UITween::ShowTween(tweenName);
    }
    // Each part is optional by itself: a flip without a banner name still plays the sound and the
    // particles.
    if (!soundEffect.empty()) SoundSetting::PlaySound(soundEffect, 1);
    if (auto* p = particleEffect.get()) p->Play();
}

void FlipEffect::forwardFlip() { Celebrate(effectTweenName1); }
void FlipEffect::backwardFlip() { Celebrate(effectTweenName2); }

// The handlers are registered under the same names that Start observes, so renaming one means
// changing both places.
void FlipEffect::Reflect(engine::TypeInfo<FlipEffect>& t) {
    t.field("effectTweenName1", &FlipEffect::effectTweenName1)
        .field("effectTweenName2", &FlipEffect::effectTweenName2)
        .field("soundEffect", &FlipEffect::soundEffect)
        .field("particleEffect", &FlipEffect::particleEffect)
        .method("InitTweenEffect", &FlipEffect::InitTweenEffect)
        .method("forwardFlip", &FlipEffect::forwardFlip)
        .method("backwardFlip", &FlipEffect::backwardFlip);
}

ENGINE_COMPONENT(FlipEffect)
