/*
 * Ties a looping position tween to the life of the component: Start launches it and OnDestroy ends
 * it. The fields are read when StartTween runs, so a change made later takes effect at the next
 * StartTween.
 */
#pragma once
// Moves a canvas element's anchored position from startValue to endValue, looping, in real time.
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace engine {
class RectTransform;
}

class AnchorPositionAnimation : public engine::Behaviour {
public:
    float delay = 0;
    float duration = 1;
    engine::Ref<engine::RectTransform> item;
    engine::Vector3 startValue;
    engine::Vector3 endValue;
    engine::Ease easeType = engine::Ease::Linear;
    int loopCount = -1;
    engine::LoopType loopType = engine::LoopType::Restart;

    void StartTween();
    void EndTween();

    void Start() override { StartTween(); }
    void OnDestroy() override { EndTween(); }

    static void Reflect(engine::TypeInfo<AnchorPositionAnimation>& t);
};
