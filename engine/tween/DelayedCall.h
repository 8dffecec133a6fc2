#pragma once
// A callback after a number of seconds, on scaled or unscaled time; with loops it repeats.
#include "engine/tween/Tweener.h"

namespace engine {

class DelayedCall final : public Tweener {
public:
    DelayedCall(float seconds, TweenCallback call, bool unscaled);

protected:
    void Apply(int loop, double pos, bool callbacks) override;
    void ReleasePayload() override { call_ = nullptr; }

private:
    TweenCallback call_;
};

}  // namespace engine
