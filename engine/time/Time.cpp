/*
 * Advances the shared game clocks by one frame and puts them back to their defaults.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // The cap comes before the scale: a 1 s hitch at scale 2 adds 0.667 s.
    deltaTime_ = std::min(realDelta, maxDelta_) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    time_ = deltaTime_ = unscaledTime_ = unscaledDeltaTime_ = fixedTime_ = 0;
    fixedDeltaTime_ = 0.02;
    timeScale_ = 1;
    maxDelta_ = 1.0 / 3.0;
    frameCount_ = 0;
    inFixed_ = false;
}

}  // namespace engine
