#include "services/ads/RewardWatchAdButton.h"

#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "services/ads/SDKManager.h"
#include "engine/core/Log.h"

using namespace engine;

void RewardWatchAdButton::Start() {
    if (!button) button = GetComponent<Button>();
    Ref<RewardWatchAdButton> self(this);
    if (button) button->onClick.AddListener([self] {
        if (self) self->OnClick();
    });
}

void RewardWatchAdButton::OnClick() {
    if (SDKManager::Instance()->IsRewardAdReady()) {
        if (availableAction) availableAction();
        if (availableActionButton) availableActionButton(this);
        return;
    }
    if (noAvailableAction) noAvailableAction();
    // The dialog itself belongs to the ad screens, which sit above this layer.
    if (showNoVailableAdDialog) Log::Info("No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.", this);
}

void RewardWatchAdButton::OnRewardAdCompleted() {
    if (finishWatchAdAction) finishWatchAdAction();
}

void RewardWatchAdButton::Reflect(TypeInfo<RewardWatchAdButton>& t) {
    t.base<SDKComponent>()
        .field("button", &RewardWatchAdButton::button)
        .field("showNoVailableAdDialog", &RewardWatchAdButton::showNoVailableAdDialog)
        .method("OnClick", &RewardWatchAdButton::OnClick);
}

ENGINE_COMPONENT(RewardWatchAdButton)
