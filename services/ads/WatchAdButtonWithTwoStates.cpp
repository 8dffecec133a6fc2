/*
 * Runs two kinds of rewarded-video button that follow whether an ad is ready. Both ask
 * RewardAdReady every frame and switch their objects to match, then pass themselves to SDKManager
 * on a tap. The payout comes back through OnRewardAdCompleted, which invokes OnReward inside a
 * RecordBatch and commits it afterwards.
 */
#include "services/ads/WatchAdButtonWithTwoStates.h"

#include "core/records/DataRecord.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "services/analytics/AnalyticsEvent.h"

using namespace engine;

ENGINE_COMPONENT(WatchAdButtonWithTwoStates)
ENGINE_COMPONENT(WatchADsGetRewardNoWait)

void WatchAdButtonWithTwoStates::ToggleActive(GameObject* target, bool flag) {
    // Null is accepted, so a state object left unassigned is simply skipped.
    if (target && target->activeSelf() != flag) target->SetActive(flag);
}

void WatchAdButtonWithTwoStates::Awake() {
    if (enabled()) SetAdState();
}

void WatchAdButtonWithTwoStates::SetAdState() {
    ToggleActive(availableObject.get(), adStateFlag);
    ToggleActive(noAvailableObject.get(), !adStateFlag);
    // Remembers what the objects now show; without this, CheckAdState would see a difference again
    // on the next frame.
    preAdStateFalg = adStateFlag;
}

void WatchAdButtonWithTwoStates::CheckAdState(bool ignorePreState) {
    adStateFlag = RewardAdReady();
    // When the answer goes from false to true, the objects switch once and later frames do nothing
    // until it changes back. Passing true for ignorePreState applies the state even without a
    // change.
    if (adStateFlag != preAdStateFalg || ignorePreState) SetAdState();
}

void WatchAdButtonWithTwoStates::Update() { CheckAdState(false); }

void WatchAdButtonWithTwoStates::OnClickWatchVideo() {
    // Calling an empty std::function throws, so the optional hook is tested first.
    if (onClickWatchVideoAnalyticsAction) onClickWatchVideoAnalyticsAction();
    AnalyticsEvent::LogEventCount(analyticsKeyWord, "tap times {0}");
    // Asks again instead of trusting adStateFlag, which dates from the last check and may be out
    // of date by the time of the tap.
    if (RewardAdReady()) SDKManager::Instance()->WatchRewardAd(this);
    else onNoAvailable.Invoke();
}

void WatchAdButtonWithTwoStates::NoAd() { ShowNoAdNotice(gameObject()); }

void WatchAdButtonWithTwoStates::OnRewardAdCompleted() {
    AnalyticsEvent::LogEventCount(analyticsKeyWord, "success times {0}");
    CheckAdState(false);
    // Whatever the video pays (a doubled reward) lands as one batch.
    RecordBatch reward;
    // The batch must already be open when the listeners run and be committed after them, or their
    // writes would not land together. A failed commit is only logged; the listeners are not run
    // again.
    OnReward.Invoke();
    if (!reward.Commit()) Log::Error("WatchAdButtonWithTwoStates: the video's reward could not be saved", this);
}

// ---- no wait ----
void WatchADsGetRewardNoWait::Start() {
    // The listener holds a Ref and tests it, so a click that comes after this component is gone
    // does nothing.
    Ref<WatchADsGetRewardNoWait> self(this);
    if (watchAdButton) watchAdButton->onClick.AddListener([self] {
        if (self) self->OnWatchVideo();
    });
    nowAdState = RewardAdReady();
    FreshButtonState();
}

void WatchADsGetRewardNoWait::FreshButtonState() {
    if (watchAdButton) WatchAdButtonWithTwoStates::ToggleActive(watchAdButton->gameObject(), nowAdState);
    if (noAdButton) WatchAdButtonWithTwoStates::ToggleActive(noAdButton->gameObject(), !nowAdState);
    if (FreeImage && FreeImage->enabled() != nowAdState) FreeImage->SetEnabled(nowAdState);
}

void WatchADsGetRewardNoWait::Update() {
    nowAdState = RewardAdReady();
    FreshButtonState();
    // Unscaled time lets the half second run out even while the game's time scale is zero.
    if (keepTime > 0) keepTime -= Time::unscaledDeltaTime();
}

void WatchADsGetRewardNoWait::OnWatchVideo() { SDKManager::Instance()->WatchRewardAd(this); }

void WatchADsGetRewardNoWait::NoAd() { ShowNoAdNotice(gameObject()); }

void WatchADsGetRewardNoWait::OnRewardAdCompleted() {
    // A repeat inside the half second leaves before the batch opens, so OnReward runs once.
    if (keepTime > 0) return;
    keepTime = 0.5f;
    nowAdState = RewardAdReady();
    FreshButtonState();
    RecordBatch reward;
    OnReward.Invoke();
    if (!reward.Commit()) Log::Error("WatchADsGetRewardNoWait: the video's reward could not be saved", this);
}
