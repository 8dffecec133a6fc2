#pragma once
// Easing functions: map a tween's progress 0..1 to the share of the change applied.
#include <limits>

#include "engine/core/FieldTraits.h"

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    // Flashes back and forth between start and end: overshoot is the number of trips
    // (odd ends at the end value, even back at the start), period in -1..1 damps them
    // (positive: the swings shrink towards the end; negative: they grow from small).
    Flash, InFlash, OutFlash, InOutFlash,
};

// Parameters of the eases that take them. NaN means "the ease's own default".
struct EaseParams {
    float overshoot = std::numeric_limits<float>::quiet_NaN();  // back: overshoot; elastic: amplitude; flash: trips
    float period = std::numeric_limits<float>::quiet_NaN();     // elastic: period; flash: damping
};

namespace Easing {

inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticAmplitude = 1.0f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticInOutPeriod = 0.45f;
inline constexpr float kFlashTrips = 3.0f;
inline constexpr float kFlashDamping = 0.0f;

// Eased share for progress t (0..1; values outside are clamped). Back and elastic eases
// leave 0..1 in between; every ease gives 0 at t = 0 and 1 at t = 1, except the flashes with
// an even number of trips, which end at 0.
float Evaluate(Ease ease, float t, const EaseParams& params = {});

}  // namespace Easing

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Ease,
    {"Linear", engine::Ease::Linear},
    {"InSine", engine::Ease::InSine}, {"OutSine", engine::Ease::OutSine}, {"InOutSine", engine::Ease::InOutSine},
    {"InQuad", engine::Ease::InQuad}, {"OutQuad", engine::Ease::OutQuad}, {"InOutQuad", engine::Ease::InOutQuad},
    {"InCubic", engine::Ease::InCubic}, {"OutCubic", engine::Ease::OutCubic},
    {"InOutCubic", engine::Ease::InOutCubic},
    {"InQuart", engine::Ease::InQuart}, {"OutQuart", engine::Ease::OutQuart},
    {"InOutQuart", engine::Ease::InOutQuart},
    {"InQuint", engine::Ease::InQuint}, {"OutQuint", engine::Ease::OutQuint},
    {"InOutQuint", engine::Ease::InOutQuint},
    {"InExpo", engine::Ease::InExpo}, {"OutExpo", engine::Ease::OutExpo}, {"InOutExpo", engine::Ease::InOutExpo},
    {"InCirc", engine::Ease::InCirc}, {"OutCirc", engine::Ease::OutCirc}, {"InOutCirc", engine::Ease::InOutCirc},
    {"InElastic", engine::Ease::InElastic}, {"OutElastic", engine::Ease::OutElastic},
    {"InOutElastic", engine::Ease::InOutElastic},
    {"InBack", engine::Ease::InBack}, {"OutBack", engine::Ease::OutBack}, {"InOutBack", engine::Ease::InOutBack},
    {"InBounce", engine::Ease::InBounce}, {"OutBounce", engine::Ease::OutBounce},
    {"InOutBounce", engine::Ease::InOutBounce},
    {"Flash", engine::Ease::Flash}, {"InFlash", engine::Ease::InFlash}, {"OutFlash", engine::Ease::OutFlash},
    {"InOutFlash", engine::Ease::InOutFlash})
