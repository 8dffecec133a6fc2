/*
 * Shows an integer on a text and counts to each newly accepted one in a coroutine. FreashCoins
 * closes FreshFlag when a count starts, and the count's callback or OnDisable opens it again. The
 * money field holds the accepted target, not the figure currently on screen. A second routine,
 * started and stopped with the component, runs the overridable DoUpdate.
 */
#include "ui/numbers/NumberShowWithAnim.h"

#include <exception>
#include <string>

#include "core/time/TimeManager.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "ui/numbers/NumberText.h"

using engine::Log;
using engine::Routine;
using engine::Time;

ENGINE_COMPONENT(NumberShowWithAnim)

engine::RoutineWait NumberShowWithAnim::WaitUtil::WaitForRealSeconds::MakeWait() const {
    // Start time and duration are copied into the condition, so it does not depend on the
    // awaitable object still existing.
    float start = Time::realtimeSinceStartup();
    float seconds = time;
    return {engine::ResumePhase::Update, [start, seconds] { return Time::realtimeSinceStartup() - start >= seconds; }};
}

engine::Text* NumberShowWithAnim::FindText() {
    if (!text) text = GetComponent<engine::Text>();
    return text.get();
}

void NumberShowWithAnim::FreashCoins(int targetNumber) {
    // A refused number leaves money untouched, so giving it again after the count still registers
    // as a change.
    if (!FreshFlag) return;
    engine::Text* shown = FindText();
    if (!shown) {
        Log::Error("NumberShowWithAnim: no text to show " + std::to_string(targetNumber) + " on", this);
        return;
    }
    // The first number appears without counting or sound, as there is no earlier value to count
    // from.
    if (firstEnter) {
        shown->SetText(std::to_string(targetNumber));
        money = targetNumber;
        firstEnter = false;
        return;
    }
    if (targetNumber == money) return;
    money = targetNumber;
    // An inactive display cannot run the count; it shows the number at once.
    if (!isActiveAndEnabled()) {
        shown->SetText(std::to_string(targetNumber));
        return;
    }
    // Closed before the coroutine starts, so its callback can only reopen the flag afterwards.
    FreshFlag = false;
    // The count starts from the figure on screen; text that is not a whole number makes it start
    // from 0.
    int from = numbertext::ReadInt(shown->text(), this);
    // The callback holds an engine reference and checks it, in case the display is gone by the
    // time the count ends.
    engine::Ref<NumberShowWithAnim> self(this);
    countAnim_ = StartCoroutine(DoAnim(shown, from, targetNumber, 1.0f, [self] {
        if (self) self->FreshFlag = true;
    }));
    engine::SoundGroups::Play("GetReward");
}

Routine NumberShowWithAnim::DoAnim(engine::Ref<engine::Text> numberText, int from, int to, float time,
                                   std::function<void()> callback) {
    double elapsed = 0;
    // Subtracting as double avoids int overflow between far-apart values.
    const double span = static_cast<double>(to) - from;
    while (elapsed < time) {
        // Going from 100 to 200 over one second, 0.25 seconds in shows 125.
        if (numberText) numberText->SetText(std::to_string(numbertext::Truncate(from + span * elapsed / time)));
        co_await engine::NextFrame{};
        // Keeps counting behind pause panels.
        elapsed += TimeManager::scale() != 0 ? Time::deltaTime() : Time::unscaledDeltaTime();
    }
    // The loop ends before drawing the final step, so the exact target is written here; a time of
    // zero or less comes straight to this line.
    if (numberText) numberText->SetText(std::to_string(to));
    if (callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("NumberShowWithAnim: the count callback failed: ") + e.what());
        }
    }
}

// Waits one frame and ends; being virtual, it lets a derived display supply a longer routine.
Routine NumberShowWithAnim::DoUpdate() { co_await engine::NextFrame{}; }

void NumberShowWithAnim::StartUpdate() {
    // Stopping first keeps repeated calls from leaving two update routines running.
    StopUpdate();
    if (isActiveAndEnabled()) updateLoop_ = StartCoroutine(DoUpdate());
}

void NumberShowWithAnim::StopUpdate() {
    if (updateLoop_.IsRunning()) StopCoroutine(updateLoop_);
    updateLoop_ = {};
}

void NumberShowWithAnim::OnEnable() { StartUpdate(); }

void NumberShowWithAnim::OnDisable() {
    StopUpdate();
    // Routines stop with the object; the count must not stay locked out.
    if (!FreshFlag) {
        FreshFlag = true;
        // Replaces a half-counted figure with the target already stored in money.
        if (engine::Text* shown = text.get()) shown->SetText(std::to_string(money));
    }
}

void NumberShowWithAnim::Reflect(engine::TypeInfo<NumberShowWithAnim>& t) {
    t.field("text", &NumberShowWithAnim::text)
        .field("money", &NumberShowWithAnim::money)
        .field("firstEnter", &NumberShowWithAnim::firstEnter)
        .field("FreshFlag", &NumberShowWithAnim::FreshFlag)
        .method("FreashCoins", &NumberShowWithAnim::FreashCoins)
        .method("StartUpdate", &NumberShowWithAnim::StartUpdate)
        .method("StopUpdate", &NumberShowWithAnim::StopUpdate);
}
