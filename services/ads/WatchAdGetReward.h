#pragma once
#include <string>

#include "engine/canvas/Event.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"
#include "services/ads/SDKComponent.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A rewarded-video button that allows watchTimes rewards and then waits waitTime seconds,
// counting down on its wait look. The wait is kept in prefs under keyWord + "CanWatch",
// "CanWatchTimes" and "LastReTime" (the end of the wait in seconds since 1970), so buttons with
// one key word share it across runs.
class WatchAdGetReward : public SDKComponent {
public:
    using WatchAdEvent = engine::Event<>;

    std::string analyticsKeyWord;
    std::string keyWord;
    engine::Ref<engine::Button> watchAdButton, waitAdButton, noAdButton;
    engine::Ref<engine::Text> text;
    int watchTimes = 3;
    float waitTime = 600;
    bool nowAdState = false;
    bool wait = false;
    double lastTime = 0;
    float keepTime = 0;
    WatchAdEvent OnReward;
    bool autoAddWatchAdButtonEffect = true;

    void FreshButtonState();
    void OnWatchVideo();
    void OnRewardAdCompleted() override;
    static void ToggleButton(engine::Button* target, bool flag);
    // The clock the wait is measured on: seconds since 1970.
    static double TimePoint();
    // "mm:ss" of the seconds left.
    static std::string CountdownText(float remaining);

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<WatchAdGetReward>& t);

private:
    std::string Key(const char* suffix) const { return keyWord + suffix; }
    void EndWait();
    // The stored end of the wait; false when it is missing or not a number.
    bool ReadLastTime(double& out) const;
};

// Breathes between scale 1 and 1 + animteValue and grows while pressed.
class WatchAdGetRewardButtonEffect : public engine::Behaviour,
                                     public engine::IPointerDownHandler,
                                     public engine::IPointerUpHandler {
public:
    bool clickEffect = true;
    bool IsAnimate = true;
    float animteValue = 0.1f;
    float clickvalue = 0.1f;
    float nowValue = 1;
    int nowDir = 1;
    int clickDir = 0;

    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeInfo<WatchAdGetRewardButtonEffect>& t) {
        t.field("clickEffect", &WatchAdGetRewardButtonEffect::clickEffect)
            .field("IsAnimate", &WatchAdGetRewardButtonEffect::IsAnimate)
            .field("animteValue", &WatchAdGetRewardButtonEffect::animteValue)
            .field("clickvalue", &WatchAdGetRewardButtonEffect::clickvalue);
    }
};
