#pragma once
#include "engine/core/GameObject.h"

// A numbered quick-time button of a stunt. Only its countdown lives here so far: the gauge
// that draws its ring rates the tap from it.
class StuntButton : public engine::Behaviour {
public:
    float leftTime = 0;  // countdown left, seconds of real time

    static void Reflect(engine::TypeInfo<StuntButton>& t);
};
