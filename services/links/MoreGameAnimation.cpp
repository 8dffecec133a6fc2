/*
 * Switches two objects by whether promoted games are loaded and, while the first is active, plays
 * an animation at intervals of timeDuration. Update starts a round and isPlaying blocks a second
 * one until EndPlayAnimation clears it, restarts the timer and shows the named tween. MyAppStart
 * is separate: it configures the ad network, starts it and forwards pauses.
 */
#include "services/links/MoreGameAnimation.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Settings.h"
#include "engine/services/AdNetworkService.h"
#include "engine/time/Time.h"
#include "services/ads/SDKManager.h"
#include "services/ads/WatchAdButtonWithTwoStates.h"
#include "ui/animators/UiAnimation.h"
#include "ui/tween/UITween.h"

using namespace engine;

ENGINE_COMPONENT(MoreGameAnimation)
ENGINE_COMPONENT(MyAppStart)

void MoreGameAnimation::Reflect(TypeInfo<MoreGameAnimation>& t) {
    t.field("hasPromote", &MoreGameAnimation::hasPromote)
        .field("hasObject", &MoreGameAnimation::hasObject)
        .field("noObject", &MoreGameAnimation::noObject)
        .field("timeDuration", &MoreGameAnimation::timeDuration)
        .field("yoAnimation", &MoreGameAnimation::yoAnimation)
        .field("uitweenname", &MoreGameAnimation::uitweenname)
        .method("EndPlayAnimation", &MoreGameAnimation::EndPlayAnimation);
}

// The first shake comes at once.
void MoreGameAnimation::Start() { timer = timeDuration; }

void MoreGameAnimation::Update() {
    bool ready = SDKManager::CheckMoreGameHadLoadPromot(MoreGameDialogType::SplashMoreGameList);
    WatchAdButtonWithTwoStates::ToggleActive(hasObject.get(), ready);
    WatchAdButtonWithTwoStates::ToggleActive(noObject.get(), !ready);
    if (!hasObject || !hasObject->activeSelf()) return;
    // Unscaled time keeps the interval running when the game's time scale is zero. It stands still
    // while hasObject is inactive, because of the return above.
    timer += Time::unscaledDeltaTime();
    if (isPlaying || timer <= timeDuration) return;
    isPlaying = true;
    if (!yoAnimation) {
        EndPlayAnimation();
        return;
    }
    // The callback tests this reference, so an animation that ends after the component is gone
    // does nothing.
    Ref<MoreGameAnimation> self(this);
    if (yoAnimation->loop == 0) {
        yoAnimation->PlayOnce([self] {
            if (self) self->EndPlayAnimation();
        }, true);
    } else {
        // A non-zero loop gets no end callback here; a half-second real-time wait ends the round
        // instead.
        yoAnimation->PlayOnce(nullptr, true);
        StartCoroutine(EndAfterRealSeconds(0.5f));
    }
}

Routine MoreGameAnimation::EndAfterRealSeconds(float seconds) {
    co_await WaitForSecondsRealtime{seconds};
    EndPlayAnimation();
}

// Every round must end here: isPlaying would otherwise stay set and Update would start no further
// round.
void MoreGameAnimation::EndPlayAnimation() {
    isPlaying = false;
    timer = 0;
    UITween::ShowTween(uitweenname);
}

void MyAppStart::Start() {
    Log::Info("MyAppStart Start");
    AdNetworkService::SetClientSideCallbacks(true);
    Log::Info("MyAppStart advertiser id: " + AdNetworkService::AdvertiserId());
    Log::Info("MyAppStart validateIntegration");
    AdNetworkService::ValidateIntegration();
    Log::Info("MyAppStart engine version 1 --> starting the ad network");
    if (!uniqueUserId.empty()) AdNetworkService::SetUserId(uniqueUserId);
    // The client-side callback setting and the user id are handed over before Init.
    AdNetworkService::Init(appKey.empty() ? Settings::GetString("adNetworkAppKey") : appKey, {});
    if (setAdaptersDebug) AdNetworkService::SetAdaptersDebug(true);
}

void MyAppStart::OnApplicationPause(bool paused) {
    Log::Info(std::string("MyAppStart OnApplicationPause ") + (paused ? "True" : "False"));
    AdNetworkService::OnApplicationPause(paused);
}
