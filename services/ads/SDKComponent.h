#pragma once
#include "engine/core/GameObject.h"

// Base of every component that receives a reward or a refresh from the advertising hub.
class SDKComponent : public engine::Behaviour {
public:
    virtual void OnRewardAdCompleted() {}
    virtual void FreashData() {}

    static void Reflect(engine::TypeInfo<SDKComponent>& t);
};
