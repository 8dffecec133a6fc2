/*
 * Runs a value between two gradient positions with a tween and paints a canvas graphic from it.
 * Each tween step writes currentValue and then calls ApplyColor, so the field shows where the
 * sweep stands.
 */
#include "world/effects/ColorAniamtion.h"

#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

void ColorAniamtion::ApplyColor() {
    if (auto* g = item.get()) g->SetColor(colorGradient.Evaluate(currentValue));
}

void ColorAniamtion::StartTween() {
    // A sweep still running is stopped first, or two tweens would write currentValue in turn.
    engine::Tween::Kill(this);
    currentValue = startValue;
    // Shows the start colour at once, without waiting for the tween's first step.
    ApplyColor();
    Configure(engine::Tween::To([this] { return currentValue; },
                                [this](float v) {
                                    currentValue = v;
                                    ApplyColor();
                                },
                                endValue, duration),
              this);
}

void ColorAniamtion::EndTween() { engine::Tween::Kill(this); }

// The tween's lambdas capture this, so it must not outlive the component.
void ColorAniamtion::OnDestroy() { engine::Tween::Kill(this); }

void ColorAniamtion::Reflect(engine::TypeInfo<ColorAniamtion>& t) {
    ReflectSettings(t);
    t.field("item", &ColorAniamtion::item)
        .field("currentValue", &ColorAniamtion::currentValue)
        .field("startValue", &ColorAniamtion::startValue)
        .field("endValue", &ColorAniamtion::endValue)
        .field("colorGradient", &ColorAniamtion::colorGradient);
}

ENGINE_COMPONENT(ColorAniamtion)
