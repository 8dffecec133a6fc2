/*
 * Stores the delay as the tween's duration and fires the callback when Apply is given a position
 * that has reached it.
 */
#include "engine/tween/DelayedCall.h"

namespace engine {

DelayedCall::DelayedCall(float seconds, TweenCallback call, bool unscaled) : call_(std::move(call)) {
    duration_ = SanitizeSeconds(seconds, "delayed call time");
    ease_ = Ease::Linear;
    unscaled_ = unscaled;
}

void DelayedCall::Apply(int, double pos, bool callbacks) {
    // Once per loop, at its end.
    if (callbacks && pos >= duration_) Fire(call_, "delayed call");
}

}  // namespace engine
