/*
 * Moves one canvas element by a tween from startValue to endValue. StartTween clears whatever
 * tween runs on the item, puts it at the start and launches a new one; EndTween kills it. Both are
 * reflected by name as well as driven by the component's lifetime.
 */
#include "ui/animators/AnchorPositionAnimation.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(AnchorPositionAnimation)

void AnchorPositionAnimation::StartTween() {
    engine::RectTransform* rect = item.get();
    if (!rect) {
        engine::Log::Warning("AnchorPositionAnimation on '" + gameObject()->name + "' has no item to move", this);
        return;
    }
    // Kills by target, so a second StartTween cannot leave two loops pulling at the same position.
    engine::Tween::Kill(rect);
    // Placed before the tween is made, so the item waits at startValue while the delay runs.
    rect->SetAnchoredPosition3D(startValue);
    engine::CanvasTweens::AnchorPos3D(rect, endValue, duration)
        ->SetEase(easeType)
        ->SetLoops(loopCount, loopType)
        ->SetDelay(delay)
        ->SetUpdate(true);
}

void AnchorPositionAnimation::EndTween() {
    if (engine::RectTransform* rect = item.get()) engine::Tween::Kill(rect);
}

void AnchorPositionAnimation::Reflect(engine::TypeInfo<AnchorPositionAnimation>& t) {
    using Self = AnchorPositionAnimation;
    t.field("delay", &Self::delay)
        .field("duration", &Self::duration)
        .field("item", &Self::item)
        .field("startValue", &Self::startValue)
        .field("endValue", &Self::endValue)
        .field("easeType", &Self::easeType)
        .field("loopCount", &Self::loopCount)
        .field("loopType", &Self::loopType)
        .method("StartTween", &Self::StartTween)
        .method("EndTween", &Self::EndTween);
}
