/*
 * Grows and fades three rings with the same motion, shifted in time. Every Update calls
 * PlayEffect, which steps the first ring now and books one step each for the other two. Step holds
 * the motion itself, and ResetImage brings size and colour back, using for all three the colour
 * that Start took from the first ring.
 */
#include "world/effects/EffectAnimate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

void EffectAnimate::Start() {
    if (circleImage1) oldColor = circleImage1->color();
}

void EffectAnimate::PlayEffect() {
    PlayEffect1();
    // One step is booked per frame, so by default the second ring trails the first by 0.1 seconds
    // and the third by 0.2. Steps already booked still run after a ResetImage.
    Invoke("PlayEffect2", time1);
    Invoke("PlayEffect3", time2);
}

void EffectAnimate::Step(engine::Image* ring) {
    if (!ring) return;
    engine::Transform* t = ring->transform();
    engine::Vector3 s = t->localScale();
    // Each call closes a share of the remaining gap: from scale 1 towards 3 at 0.5, the scale goes
    // 2, 2.5, 2.75. The alpha below falls likewise: 1, 0.5, 0.25.
    t->SetLocalScale(s + (targetVector3 - s) * animateTime);
    engine::Color c = ring->color();
    c.a += (0 - c.a) * animateTime;
    ring->SetColor(c);
}

void EffectAnimate::ResetImage() {
    text = 0;
    for (auto* ring : {circleImage1.get(), circleImage2.get(), circleImage3.get()}) {
        if (!ring) continue;
        ring->SetColor(oldColor);
        ring->transform()->SetLocalScale(engine::Vector3::one());
    }
}

void EffectAnimate::Reflect(engine::TypeInfo<EffectAnimate>& t) {
    t.field("circleImage1", &EffectAnimate::circleImage1)
        .field("circleImage2", &EffectAnimate::circleImage2)
        .field("circleImage3", &EffectAnimate::circleImage3)
        .field("animateTime", &EffectAnimate::animateTime)
        .field("targetVector3", &EffectAnimate::targetVector3)
        .field("text", &EffectAnimate::text)
        .field("oldColor", &EffectAnimate::oldColor)
        .field("time1", &EffectAnimate::time1)
        .field("time2", &EffectAnimate::time2)
        .method("PlayEffect", &EffectAnimate::PlayEffect)
        .method("PlayEffect1", &EffectAnimate::PlayEffect1)
        .method("PlayEffect2", &EffectAnimate::PlayEffect2)
        .method("PlayEffect3", &EffectAnimate::PlayEffect3)
        .method("ResetImage", &EffectAnimate::ResetImage);
}

ENGINE_COMPONENT(EffectAnimate)
