#pragma once
#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/Vector3.h"
#include "engine/tween/RotationTween.h"
#include "world/effects/ValueTween.h"

// Turns an interface element from one set of local Euler angles to another.
class RotationAnimation : public ValueTweenBase {
public:
    engine::Ref<engine::RectTransform> item;
    engine::Vector3 startValue;
    engine::Vector3 endValue;
    engine::RotateMode rotateMode = engine::RotateMode::Fast;

    void StartTween() override;
    void EndTween() override;
    void OnDestroy() override { EndTween(); }
    static void Reflect(engine::TypeInfo<RotationAnimation>& t);
};

// Scales an interface element from one local scale to another.
class ScaleAnimation : public ValueTweenBase {
public:
    engine::Ref<engine::RectTransform> item;
    engine::Vector3 startValue = engine::Vector3::one();
    engine::Vector3 endValue = engine::Vector3::one();

    void StartTween() override;
    void EndTween() override;
    void OnDestroy() override { EndTween(); }
    static void Reflect(engine::TypeInfo<ScaleAnimation>& t);
};

// Types a text out: the text shows the first whole-number-of-currentLength characters of tipInfo.
class TextAnimation : public ValueTweenBase {
public:
    engine::Ref<engine::Text> item;
    float startValue = 0;
    float endValue = 0;
    std::string tipInfo;
    float currentLength = 0;

    void StartTween() override;
    void EndTween() override;
    void ApplyText();
    void OnDestroy() override { EndTween(); }
    static void Reflect(engine::TypeInfo<TextAnimation>& t);
};
