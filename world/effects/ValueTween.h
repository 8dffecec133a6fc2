#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

// What the interface value tweens share: timing, ease and loops, started with the scene and
// restarted by StartTween(). Each tween runs on unscaled time so paused screens still move.
class ValueTweenBase : public engine::Behaviour {
public:
    float delay = 0;
    float duration = 1;
    engine::Ease easeType = engine::Ease::Linear;
    int loopCount = -1;  // endless
    engine::LoopType loopType = engine::LoopType::Restart;

    virtual void StartTween() = 0;
    virtual void EndTween() = 0;

    void Start() override { StartTween(); }

protected:
    // Applies the shared settings to a new tween registered under `owner`.
    engine::TweenHandle Configure(engine::TweenHandle tween, engine::Object* owner) const;

    template <class T>
    static void ReflectSettings(engine::TypeInfo<T>& t) {
        t.field("delay", static_cast<float T::*>(&T::delay))
            .field("duration", static_cast<float T::*>(&T::duration))
            .field("easeType", static_cast<engine::Ease T::*>(&T::easeType))
            .field("loopCount", static_cast<int T::*>(&T::loopCount))
            .field("loopType", static_cast<engine::LoopType T::*>(&T::loopType))
            .method("StartTween", &T::StartTween)
            .method("EndTween", &T::EndTween);
    }
};
