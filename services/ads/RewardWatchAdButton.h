#pragma once
#include <functional>

#include "services/ads/SDKComponent.h"

namespace engine {
class Button;
}

// A rewarded-video button: a click with a video ready runs availableAction and then
// availableActionButton; without one, noAvailableAction. The reward runs finishWatchAdAction.
class RewardWatchAdButton : public SDKComponent {
public:
    engine::Ref<engine::Button> button;
    std::function<void()> availableAction;
    std::function<void(RewardWatchAdButton*)> availableActionButton;
    std::function<void()> noAvailableAction;
    std::function<void()> finishWatchAdAction;
    bool showNoVailableAdDialog = true;

    void Start() override;
    void OnClick();
    void OnRewardAdCompleted() override;

    static void Reflect(engine::TypeInfo<RewardWatchAdButton>& t);
};
