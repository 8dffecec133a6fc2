#pragma once
#include "engine/canvas/Graphic.h"
#include "engine/core/Gradient.h"
#include "world/effects/ValueTween.h"

// Sweeps a canvas graphic's colour through a gradient: a value runs from startValue to
// endValue (positions in the gradient) on unscaled time and the graphic takes the gradient's
// colour at it on every step.
class ColorAniamtion : public ValueTweenBase {
public:
    engine::Ref<engine::Graphic> item;
    float currentValue = 0;
    float startValue = 0;
    float endValue = 1;
    engine::Gradient colorGradient;

    // Starts over from startValue (also when the scene starts).
    void StartTween() override;
    // Stops where it is.
    void EndTween() override;
    // The graphic takes the gradient's colour at currentValue.
    void ApplyColor();

    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<ColorAniamtion>& t);
};
