#include "services/ads/SDKComponent.h"

#include "engine/core/Registration.h"

void SDKComponent::Reflect(engine::TypeInfo<SDKComponent>& t) {
    t.method("OnRewardAdCompleted", &SDKComponent::OnRewardAdCompleted).method("FreashData", &SDKComponent::FreashData);
}

ENGINE_COMPONENT(SDKComponent)
