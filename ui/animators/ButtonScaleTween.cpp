/*
 * Turns pointer events into scale tweens: press aims at scaleTarget, release and exit at oldScale.
 * Each event goes through ScaleTo, which replaces the tween held in tween_, so the latest event
 * decides the scale.
 */
#include "ui/animators/ButtonScaleTween.h"

#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(ButtonScaleTween)

void ButtonScaleTween::ScaleTo(const engine::Vector3& scale) {
    // Only our own tween: other scale tweens of the object are not ours to stop.
    if (tween_) tween_->Kill();
    tween_ = engine::Tween::Scale(transform(), scale, tweenTime)->SetEase(ease)->SetUpdate(true);
}

void ButtonScaleTween::OnPointerDown(engine::PointerEventData&) { ScaleTo(scaleTarget); }
void ButtonScaleTween::OnPointerUp(engine::PointerEventData&) { ScaleTo(oldScale); }
void ButtonScaleTween::OnPointerExit(engine::PointerEventData&) { ScaleTo(oldScale); }

void ButtonScaleTween::Reset() {
    oldScale = transform()->localScale();
    scaleTarget = oldScale * 1.1f;
}

void ButtonScaleTween::OnDestroy() {
    if (tween_) tween_->Kill();
    tween_.reset();
}

void ButtonScaleTween::Reflect(engine::TypeInfo<ButtonScaleTween>& t) {
    t.field("scaleTarget", &ButtonScaleTween::scaleTarget)
        .field("tweenTime", &ButtonScaleTween::tweenTime)
        .field("ease", &ButtonScaleTween::ease)
        .field("oldScale", &ButtonScaleTween::oldScale)
        .method("Reset", &ButtonScaleTween::Reset);
}
