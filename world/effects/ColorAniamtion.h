#pragma once
#include "engine/canvas/Graphic.h"
#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

// Sweeps a canvas graphic's colour through a gradient: a value runs from startValue to
// endValue (positions in the gradient) on unscaled time and the graphic takes the gradient's
// colour at it on every step.
class ColorAniamtion : public engine::Behaviour {
public:
    float delay = 0;
    float duration = 1;
    engine::Ref<engine::Graphic> item;
    float currentValue = 0;
    float startValue = 0;
    float endValue = 1;
    engine::Ease easeType = engine::Ease::Linear;
    int loopCount = -1;  // endless
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::Gradient colorGradient;

    // Starts over from startValue (also when the scene starts).
    void StartTween();
    // Stops where it is.
    void EndTween();
    // The graphic takes the gradient's colour at currentValue.
    void ApplyColor();

    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeInfo<ColorAniamtion>& t);
};
