/*
 * Three tweens for interface elements: a rotation, a scale and a count of visible characters. Each
 * start kills the tween registered under its key, writes the start value and passes a new tween
 * through the shared Configure, so a restart begins from a known state. The first two use the
 * animated element as key, the text one uses the component itself.
 */
#include "world/effects/TransformAnimations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

void RotationAnimation::StartTween() {
    engine::RectTransform* rect = item.get();
    if (!rect) return;
    // The key is the element, so this also ends other tweens registered on it.
    engine::Tween::Kill(rect);
    rect->SetLocalEulerAngles(startValue);
    Configure(engine::Tween::LocalRotate(rect, endValue, duration, rotateMode), rect);
}

void RotationAnimation::EndTween() {
    if (item) engine::Tween::Kill(item.get());
}

void RotationAnimation::Reflect(engine::TypeInfo<RotationAnimation>& t) {
    ReflectSettings(t);
    t.field("item", &RotationAnimation::item)
        .field("startValue", &RotationAnimation::startValue)
        .field("endValue", &RotationAnimation::endValue)
        .field("rotateMode", &RotationAnimation::rotateMode);
}

void ScaleAnimation::StartTween() {
    engine::RectTransform* rect = item.get();
    if (!rect) return;
    engine::Tween::Kill(rect);
    rect->SetLocalScale(startValue);
    Configure(engine::Tween::Scale(rect, endValue, duration), rect);
}

void ScaleAnimation::EndTween() {
    if (item) engine::Tween::Kill(item.get());
}

void ScaleAnimation::Reflect(engine::TypeInfo<ScaleAnimation>& t) {
    ReflectSettings(t);
    t.field("item", &ScaleAnimation::item).field("startValue", &ScaleAnimation::startValue).field("endValue", &ScaleAnimation::endValue);
}

void TextAnimation::ApplyText() {
    engine::Text* text = item.get();
    if (!text) return;
    float whole = std::floor(currentLength);
    // 2.9 shows two characters and a negative length none; the cap keeps the conversion to size_t
    // in range.
    size_t chars = whole <= 0 ? 0 : static_cast<size_t>(std::min(whole, 1e9f));
    // Lengths count characters: the cut never lands inside a multi-byte UTF-8 sequence.
    size_t end = 0;
    for (size_t seen = 0; end < tipInfo.size(); ++end) {
        // Continuation bytes are not counted: in "aéb" (4 bytes) with chars 2, the loop stops at
        // b, so end is 3. If the text runs out first, all of it is shown.
        if ((static_cast<unsigned char>(tipInfo[end]) & 0xC0) == 0x80) continue;
        if (seen++ == chars) break;
    }
    text->SetText(tipInfo.substr(0, end));
}

void TextAnimation::StartTween() {
    engine::Tween::Kill(this);
    currentLength = startValue;
    // Applied now because a delayed tween would leave the old text up until it starts.
    ApplyText();
    Configure(engine::Tween::To([this] { return currentLength; },
                                [this](float v) {
                                    currentLength = v;
                                    ApplyText();
                                },
                                endValue, duration),
              this);
}

void TextAnimation::EndTween() { engine::Tween::Kill(this); }

void TextAnimation::Reflect(engine::TypeInfo<TextAnimation>& t) {
    ReflectSettings(t);
    t.field("item", &TextAnimation::item)
        .field("startValue", &TextAnimation::startValue)
        .field("endValue", &TextAnimation::endValue)
        .field("tipInfo", &TextAnimation::tipInfo)
        .field("currentLength", &TextAnimation::currentLength);
}

ENGINE_COMPONENT(RotationAnimation)
ENGINE_COMPONENT(ScaleAnimation)
ENGINE_COMPONENT(TextAnimation)
