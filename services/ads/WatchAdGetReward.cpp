/*
 * Pays a reward for watched videos and, after a set number of them, makes the player wait before
 * the next. The count, the can-watch flag and the end of the wait are kept in Prefs, so a wait
 * carries on across restarts. Start restores that state, Update counts down and ends the wait, and
 * OnRewardAdCompleted records a video and may begin a new wait. A second component animates the
 * buttons' scale for idle pulsing and presses.
 */
#include "services/ads/WatchAdGetReward.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/records/DataRecord.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "services/ads/RewardWatchAdButton.h"
#include "services/ads/SDKManager.h"
#include "services/analytics/AnalyticsEvent.h"

using namespace engine;

ENGINE_COMPONENT(WatchAdGetReward)
ENGINE_COMPONENT(WatchAdGetRewardButtonEffect)

void WatchAdGetReward::Reflect(TypeInfo<WatchAdGetReward>& t) {
    t.base<SDKComponent>()
        .field("analyticsKeyWord", &WatchAdGetReward::analyticsKeyWord)
        .field("keyWord", &WatchAdGetReward::keyWord)
        .field("watchAdButton", &WatchAdGetReward::watchAdButton)
        .field("waitAdButton", &WatchAdGetReward::waitAdButton)
        .field("noAdButton", &WatchAdGetReward::noAdButton)
        .field("text", &WatchAdGetReward::text)
        .field("watchTimes", &WatchAdGetReward::watchTimes)
        .field("waitTime", &WatchAdGetReward::waitTime)
        .field("OnReward", &WatchAdGetReward::OnReward)
        .field("autoAddWatchAdButtonEffect", &WatchAdGetReward::autoAddWatchAdButtonEffect)
        .method("OnWatchVideo", &WatchAdGetReward::OnWatchVideo);
}

// Wall-clock seconds, so time spent with the game closed counts towards the wait.
double WatchAdGetReward::TimePoint() { return Clock::UnixSecondsPrecise(); }

std::string WatchAdGetReward::CountdownText(float remaining) {
    // Both casts drop the fraction: 125.7 gives 2 minutes and 5 seconds, shown as 02:05. There is
    // no hours field, so 3600 shows as 60:00.
    int minutes = static_cast<int>(remaining / 60);
    int seconds = static_cast<int>(remaining - minutes * 60);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    return buf;
}

void WatchAdGetReward::ToggleButton(Button* target, bool flag) {
    if (target && target->gameObject()->activeSelf() != flag) target->gameObject()->SetActive(flag);
}

bool WatchAdGetReward::ReadLastTime(double& out) const {
    // The whole text must be one finite number. from_chars also accepts "inf" and "nan", hence the
    // isfinite test. On false, out may still have changed: "12x" leaves 12 in it, so callers must
    // not use it then.
    std::string stored = Prefs::GetString(Key("LastReTime"), "");
    const char* end = stored.data() + stored.size();
    auto [ptr, ec] = std::from_chars(stored.data(), end, out);
    return !stored.empty() && ec == std::errc() && ptr == end && std::isfinite(out);
}

void WatchAdGetReward::EndWait() {
    // The stored end time is left in place; Start ignores it while CanWatch is 1.
    wait = false;
    Prefs::SetInt(Key("CanWatch"), 1);
}

void WatchAdGetReward::Start() {
    if (autoAddWatchAdButtonEffect) {
        if (watchAdButton) watchAdButton->gameObject()->AddComponent<WatchAdGetRewardButtonEffect>();
        // The wait and no-ad buttons react to presses but do not pulse.
        for (Button* b : {waitAdButton.get(), noAdButton.get()})
            if (b) b->gameObject()->AddComponent<WatchAdGetRewardButtonEffect>()->IsAnimate = false;
    }
    Ref<WatchAdGetReward> self(this);
    if (watchAdButton) watchAdButton->onClick.AddListener([self] {
        if (self) self->OnWatchVideo();
    });
    nowAdState = RewardAdReady();
    // The default of 1 means a player with nothing stored can watch at once. A wait that ran out
    // while the game was closed is still restored as a wait, and the first Update ends it.
    if (Prefs::GetInt(Key("CanWatch"), 1) == 1) {
        wait = false;
    } else if (ReadLastTime(lastTime)) {
        wait = true;
    } else {
        Log::Warning("WatchAdGetReward: the stored end of the wait under \"" + Key("LastReTime") +
                         "\" is not a time; the wait ends",
                     this);
        EndWait();
    }
    FreshButtonState();
}

void WatchAdGetReward::FreshButtonState() {
    // The three conditions exclude each other, so one state is shown at a time. Waiting outranks
    // readiness: with wait set, only the wait button is wanted even if an ad is ready.
    ToggleButton(watchAdButton.get(), nowAdState && !wait);
    ToggleButton(noAdButton.get(), !nowAdState && !wait);
    ToggleButton(waitAdButton.get(), wait);
}

void WatchAdGetReward::Update() {
    nowAdState = RewardAdReady();
    if (wait) {
        double now = TimePoint();
        // A clock set back would stretch the wait; it never lasts longer than its length.
        if (lastTime - now > waitTime) {
            // With a waitTime of 60 and a stored end of 1060, a clock set back to 500 would leave
            // 560 seconds; the end becomes 560 instead. It is stored too, so a restart does not
            // bring the long wait back.
            lastTime = now + waitTime;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.6f", lastTime);
            Prefs::SetString(Key("LastReTime"), buf);
        }
        // Subtract as doubles first, then narrow. At the size of present-day Unix seconds a float
        // moves in steps of 128 seconds, too coarse for a countdown.
        float remaining = static_cast<float>(lastTime - now);
        // Without the floor at zero, a wait overdue by 3 seconds would show 00:-3 for a frame.
        if (text) text->SetText(CountdownText(std::max(0.0f, remaining)));
        if (remaining <= 0) EndWait();
    }
    FreshButtonState();
    if (keepTime > 0) keepTime -= Time::unscaledDeltaTime();
}

void WatchAdGetReward::OnWatchVideo() {
    if (!analyticsKeyWord.empty()) AnalyticsEvent::LogEventCount(analyticsKeyWord + " tap times {0}");
    SDKManager::Instance()->WatchRewardAd(this);
}

void WatchAdGetReward::OnRewardAdCompleted() {
    if (!analyticsKeyWord.empty()) AnalyticsEvent::LogEventCount(analyticsKeyWord + " success times {0}");
    Log::Info(gameObject()->name + "OnRewardAdCompleted");
    if (keepTime > 0) return;
    keepTime = 0.5f;
    // The reward and the wait it starts land together.
    RecordBatch reward;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", TimePoint() + waitTime);
    Prefs::SetString(Key("LastReTime"), buf);
    // With watchTimes at 3, the first two videos store 1 and 2 and leave watching open; the third
    // clears the count, sets CanWatch to 0 and starts the wait. A watchTimes of 1 or less starts a
    // wait after every video.
    int times = Prefs::GetInt(Key("CanWatchTimes"), 0) + 1;
    Prefs::SetInt(Key("CanWatchTimes"), times);
    if (times >= watchTimes) {
        Prefs::SetInt(Key("CanWatch"), 0);
        Prefs::SetInt(Key("CanWatchTimes"), 0);
        wait = true;
    } else {
        wait = false;
    }
    nowAdState = RewardAdReady();
    // If the stored text cannot be parsed, the end is worked out anew, which also replaces any
    // partly read number in lastTime.
    if (!ReadLastTime(lastTime)) lastTime = TimePoint() + waitTime;
    FreshButtonState();
    // Runs after the wait and the buttons are settled, so listeners see the new state, and before
    // Commit, so their writes join the batch.
    OnReward.Invoke();
    if (!reward.Commit()) Log::Error("WatchAdGetReward: the video's reward could not be saved", this);
}

// ---- button effect ----
void WatchAdGetRewardButtonEffect::Update() {
    // While pressed, clickDir is 1 and the size grows by the clickvalue share: 1.0 with a
    // clickvalue of 0.1 aims for 1.1. Released, the aim is nowValue itself.
    float target = nowValue + nowValue * clickvalue * clickDir;
    Vector3 scale = transform()->localScale();
    // Limits each axis to one unit of scale per second, so a change of 0.1 takes about a tenth of
    // a second instead of jumping.
    float step = Time::deltaTime();
    Vector3 wanted(target, target, target);
    Vector3 next(Mathf::MoveTowards(scale.x, wanted.x, step), Mathf::MoveTowards(scale.y, wanted.y, step),
                 Mathf::MoveTowards(scale.z, wanted.z, step));
    if (next.x != scale.x || next.y != scale.y || next.z != scale.z) transform()->SetLocalScale(next);
    if (IsAnimate) {
        // The pulse drifts by 0.2 a second between 1 and 1 + animteValue; with 0.1 that is about
        // half a second each way. The turn is tested after the step, so a frame may slightly
        // overshoot either end.
        nowValue += Time::deltaTime() * nowDir * 0.2f;
        if (nowValue > animteValue + 1) nowDir = -1;
        if (nowValue < 1) nowDir = 1;
    }
}

void WatchAdGetRewardButtonEffect::OnPointerDown(PointerEventData&) {
    // Only sets the direction; Update moves the scale towards it over the following frames.
    if (clickEffect) clickDir = 1;
}
void WatchAdGetRewardButtonEffect::OnPointerUp(PointerEventData&) {
    if (clickEffect) clickDir = 0;
}
