#include "services/ads/RewardWatchAdButton.h"

#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "services/ads/SDKManager.h"
#include "ui/dialogs/InfoWindowsCtrl.h"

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
    if (showNoVailableAdDialog)
        InfoWindowsCtrl::AddInfo(gameObject(), "No Ad Available\n PLEASE CHECK YOUR INTERNET CONNECTION.", "", true, "");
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
