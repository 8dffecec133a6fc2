#pragma once
// Press feedback: the object grows to scaleTarget while pressed and goes back to oldScale when
// released or when the pointer leaves it, in real time.
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/input/PointerEvents.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

class ButtonScaleTween : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler {
public:
    engine::Vector3 scaleTarget{1.1f, 1.1f, 1.1f};
    float tweenTime = 0.3f;
    engine::Ease ease = engine::Ease::OutExpo;
    engine::Vector3 oldScale{1, 1, 1};

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    // Editing aid: the current scale becomes the rest scale, and the press scale 1.1 times it.
    void Reset();

    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<ButtonScaleTween>& t);

private:
    void ScaleTo(const engine::Vector3& scale);
    engine::TweenHandle tween_;
};
