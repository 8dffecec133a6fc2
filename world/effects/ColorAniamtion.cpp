#include "world/effects/ColorAniamtion.h"

#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

void ColorAniamtion::ApplyColor() {
    if (auto* g = item.get()) g->SetColor(colorGradient.Evaluate(currentValue));
}

void ColorAniamtion::StartTween() {
    engine::Tween::Kill(this);
    currentValue = startValue;
    ApplyColor();
    engine::Tween::To([this] { return currentValue; },
                      [this](float v) {
                          currentValue = v;
                          ApplyColor();
                      },
                      endValue, duration)
        ->SetTarget(this)
        ->SetDelay(delay)
        ->SetEase(easeType)
        ->SetLoops(loopCount, loopType)
        ->SetUpdate(true);
}

void ColorAniamtion::EndTween() { engine::Tween::Kill(this); }

void ColorAniamtion::Start() { StartTween(); }

void ColorAniamtion::OnDestroy() { engine::Tween::Kill(this); }

void ColorAniamtion::Reflect(engine::TypeInfo<ColorAniamtion>& t) {
    t.field("delay", &ColorAniamtion::delay)
        .field("duration", &ColorAniamtion::duration)
        .field("item", &ColorAniamtion::item)
        .field("currentValue", &ColorAniamtion::currentValue)
        .field("startValue", &ColorAniamtion::startValue)
        .field("endValue", &ColorAniamtion::endValue)
        .field("easeType", &ColorAniamtion::easeType)
        .field("loopCount", &ColorAniamtion::loopCount)
        .field("loopType", &ColorAniamtion::loopType)
        .field("colorGradient", &ColorAniamtion::colorGradient)
        .method("StartTween", &ColorAniamtion::StartTween)
        .method("EndTween", &ColorAniamtion::EndTween);
}

ENGINE_COMPONENT(ColorAniamtion)
