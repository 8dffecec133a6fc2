#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Base of every component that receives a result from the advertising hub: a paid-out
// rewarded video or a refresh after an advertising switch changed.
class SDKComponent : public engine::Behaviour {
public:
    virtual void FreashData() {}
    virtual void TwPostSucceeded() {}
    virtual void FBPostSucceeded() {}
    virtual void OnRewardAdCompleted() {}

    static void Reflect(engine::TypeInfo<SDKComponent>& t) {
        t.method("FreashData", &SDKComponent::FreashData)
            .method("TwPostSucceeded", &SDKComponent::TwPostSucceeded)
            .method("FBPostSucceeded", &SDKComponent::FBPostSucceeded)
            .method("OnRewardAdCompleted", &SDKComponent::OnRewardAdCompleted);
    }
};
