/*
 * Declares two rewarded-video buttons that share the SDKComponent callback but differ in how they
 * show their state. The first swaps two objects when readiness changes and has an event for taps
 * without an ad. The second drives two buttons and an image directly and holds off repeated
 * rewards with a timer. In both, the payout is whatever is attached to OnReward.
 */
#pragma once
#include <functional>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Event.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "services/ads/SDKComponent.h"


// A rewarded-video button with an object for each state; counts taps and rewards under its key word.
class WatchAdButtonWithTwoStates : public SDKComponent {
public:
    using WatchAdButton = engine::Event<>;

    std::string analyticsKeyWord;
    bool adStateFlag = false;
    // The state last put on the two objects by SetAdState, against which CheckAdState compares a
    // fresh answer. Code that switches the objects by itself must keep this in step.
    bool preAdStateFalg = true;
    engine::Ref<engine::GameObject> availableObject;
    engine::Ref<engine::GameObject> noAvailableObject;
    // Not listed in Reflect, so it is set from code; it may stay empty.
    std::function<void()> onClickWatchVideoAnalyticsAction;
    // Invoked on a tap when no ad is ready. NoAd is reflected, so it can be attached here by name.
    WatchAdButton onNoAvailable;
    WatchAdButton OnReward;

    void SetAdState();
    void CheckAdState(bool ignorePreState);
    // Takes no argument, so it can be registered in Reflect for a control to call.
    void CheckVidwoAdPreloadState() { CheckAdState(false); }
    void OnClickWatchVideo();
    void NoAd();
    void OnRewardAdCompleted() override;
    // Sets the object's own active state, only when it differs.
    static void ToggleActive(engine::GameObject* target, bool flag);

    void Awake() override;
    void Update() override;

    // The two state flags are left out because they are worked out at run time.
    static void Reflect(engine::TypeInfo<WatchAdButtonWithTwoStates>& t) {
        t.base<SDKComponent>()
            .field("analyticsKeyWord", &WatchAdButtonWithTwoStates::analyticsKeyWord)
            .field("availableObject", &WatchAdButtonWithTwoStates::availableObject)
            .field("noAvailableObject", &WatchAdButtonWithTwoStates::noAvailableObject)
            .field("onNoAvailable", &WatchAdButtonWithTwoStates::onNoAvailable)
            .field("OnReward", &WatchAdButtonWithTwoStates::OnReward)
            .method("CheckVidwoAdPreloadState", &WatchAdButtonWithTwoStates::CheckVidwoAdPreloadState)
            .method("OnClickWatchVideo", &WatchAdButtonWithTwoStates::OnClickWatchVideo)
            .method("NoAd", &WatchAdButtonWithTwoStates::NoAd);
    }
};

// Watch and no-ad buttons and a free badge; a second reward within half a second is ignored.
class WatchADsGetRewardNoWait : public SDKComponent {
public:
    using WatchAdEvent = engine::Event<>;

    std::string keyWord;
    engine::Ref<engine::Button> watchAdButton;
    engine::Ref<engine::Button> noAdButton;
    engine::Ref<engine::Image> FreeImage;
    bool nowAdState = false;
    // Seconds left during which another reward is ignored. It is set to 0.5 on a payout and
    // counted down in Update, so at 0.02 seconds a frame it runs out after about 25 frames.
    float keepTime = 0;
    WatchAdEvent OnReward;

    void FreshButtonState();
    void OnWatchVideo();
    void NoAd();
    void OnRewardAdCompleted() override;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<WatchADsGetRewardNoWait>& t) {
        t.base<SDKComponent>()
            .field("keyWord", &WatchADsGetRewardNoWait::keyWord)
            .field("watchAdButton", &WatchADsGetRewardNoWait::watchAdButton)
            .field("noAdButton", &WatchADsGetRewardNoWait::noAdButton)
            .field("FreeImage", &WatchADsGetRewardNoWait::FreeImage)
            .field("OnReward", &WatchADsGetRewardNoWait::OnReward)
            .method("OnWatchVideo", &WatchADsGetRewardNoWait::OnWatchVideo)
            .method("NoAd", &WatchADsGetRewardNoWait::NoAd);
    }
};
