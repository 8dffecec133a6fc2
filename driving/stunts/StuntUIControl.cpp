/*
 * Runs the button sequence that lets the player perform stunts while airborne in a stunt area.
 * Entering an area estimates the air time; CheckStuntCondition then switches to stunt gravity and
 * controls and queues a stunt that fits that time. Its buttons appear one by one in slow motion
 * and must be tapped in order; a full sequence queues StartShowAction, which scores, pays coins
 * and plays the stunt through StuntSkillConfigure. Delays sit in pending_ and are run by Update,
 * with ids by which Kill cancels them. oldTimeScale holds the time scale owed back while slow
 * motion lasts.
 */
#include "driving/stunts/StuntUIControl.h"

#include <algorithm>
#include <cmath>

#include "core/bus/NotificationCenter.h"
#include "core/main/Main.h"
#include "core/records/RecordDataExtensions.h"
#include "core/records/StuntRecord.h"
#include "core/sound/SoundSetting.h"
#include "core/time/TimeManager.h"
#include "driving/hud/CarParkUICtrl.h"
#include "driving/hud/ImageSlot.h"
#include "driving/level/CarParkGameRule.h"
#include "driving/level/Tip.h"
#include "driving/stunts/StuntAreaCheck.h"
#include "driving/stunts/StuntButton.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "ui/tween/UITween.h"

using namespace engine;

namespace {
std::string Num(float v) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.50 prints as 1.5.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// ---- blackboard values ----

float StuntUIControl::carNosValue() const {
    // The member is the fallback value, both without a board and as the default handed to the
    // board's lookup.
    return carBlackBoard ? carBlackBoard->GetValue<float>("nosValue", nosValue) : nosValue;
}
void StuntUIControl::carNosValue(float v) {
    // The value goes to one place. With a board the nosValue member does not follow, so code
    // should read through the getter.
    if (carBlackBoard)
        carBlackBoard->SetValue<float>("nosValue", v);
    else
        nosValue = v;
}
float StuntUIControl::carMaxNosValue() const {
    return carBlackBoard ? carBlackBoard->GetValue<float>("MaxNosValue", MaxNosValue) : MaxNosValue;
}
int StuntUIControl::triggerInStuntAreaCount() const {
    return carBlackBoard ? carBlackBoard->GetValue<int>("triggerInStuntAreaCount", areaCount) : areaCount;
}
void StuntUIControl::triggerInStuntAreaCount(int v) {
    // Unlike the nitro value, the member is written even when a board holds the count.
    areaCount = v;
    if (carBlackBoard) carBlackBoard->SetValue<int>("triggerInStuntAreaCount", v);
}
float StuntUIControl::carRotateForceValue() const {
    return carBlackBoard ? carBlackBoard->GetValue<float>("Rotate Force", rotateForce) : rotateForce;
}
void StuntUIControl::carMotorInput(float v) {
    // Without a board the input is dropped, as no member stands in for it.
    if (carBlackBoard) carBlackBoard->SetValue<float>("Save ZAs", v);
}
void StuntUIControl::carSteerInput(float v) {
    // The same variable that the rider's sway leans with.
    if (carBlackBoard) carBlackBoard->SetValue<float>("Save XAs", v);
}
float StuntUIControl::StuntSpeedRoadMaxSpeed() const {
    return carBlackBoard ? carBlackBoard->GetValue<float>("StuntSpeedRoadMaxSpeed", speedRoadMaxSpeed)
                         : speedRoadMaxSpeed;
}

CarParkGameRule* StuntUIControl::Rules() const {
    // The rule assigned in the scene wins over the shared one. Either can be missing, so callers
    // test for null.
    if (gameRule) return gameRule.get();
    return CarParkGameRule::single.get();
}

// ---- delayed calls ----

void StuntUIControl::After(const std::string& id, float seconds, bool realTime, std::function<void()> fn) {
    // Even a delay of 0 waits for a RunPending pass, so a call queued from a running callback runs
    // on a later pass. Several entries may share an id, and Kill then cancels them together.
    pending_.push_back({id, seconds, realTime, std::move(fn)});
}

void StuntUIControl::Kill(const std::string& id) {
    // Entries are marked rather than erased, and RunPending removes the marked ones.
    for (auto& p : pending_)
        if (p.id == id) p.dead = true;
    // The time scale glide is not a pending entry but a set of fields, so it is stopped by zeroing
    // its duration. The scale stays where the glide had brought it.
    if (id == "TweenTimeScale") scaleDuration_ = 0;
}

bool StuntUIControl::HasPending(const std::string& id) const {
    for (auto& p : pending_)
        if (!p.dead && p.id == id) return true;
    return false;
}

void StuntUIControl::RunPending() {
    // Unscaled time runs on while the game is paused, so real-time delays and the glide are held
    // back here by hand.
    const bool paused = Time::timeScale() <= 0;
    const float game = Time::deltaTime();
    const float real = paused ? 0.0f : Time::unscaledDeltaTime();
    // Calls made while running go after this pass.
    std::vector<Pending> due;
    // Due calls are moved out before any of them runs. A callback may call After or clear the
    // list, which would break a loop still walking pending_.
    for (auto& p : pending_) {
        if (p.dead) continue;
        // At a time scale of 0.2 a real-time delay of 0.6 lasts 0.6 seconds on the clock, while a
        // game-time one lasts 3.
        p.left -= p.realTime ? real : game;
        if (p.left <= 0) {
            due.push_back(std::move(p));
            p.dead = true;
        }
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.dead; }),
                   pending_.end());
    // Calls that fall due in the same pass run in the order they were queued.
    for (auto& p : due)
        if (p.fn) p.fn();

    if (scaleDuration_ > 0 && !paused) {
        // Unscaled time keeps the slow motion from stretching its own transition. A glide from 1
        // to 0.2 over 0.5 seconds stands at 0.6 after 0.25.
        scaleElapsed_ += Time::unscaledDeltaTime();
        float k = Mathf::Clamp01(scaleElapsed_ / scaleDuration_);
        TimeManager::scale(Mathf::Lerp(scaleFrom_, scaleTo_, k));
        if (k >= 1) scaleDuration_ = 0;
    }
}

void StuntUIControl::TweenTimeScale(float to) {
    // A new glide is not a way back to normal until RestoreTimeScale says so, which it does after
    // this call.
    restoreTarget_ = -1;
    // Starting from the present scale lets a new glide take over from an unfinished one without a
    // jump.
    scaleFrom_ = TimeManager::scale();
    scaleTo_ = to;
    scaleElapsed_ = 0;
    scaleDuration_ = tweenTimeScaleDuration;
    // A duration of zero or less jumps straight to the target, which also keeps RunPending from
    // dividing by it.
    if (scaleDuration_ <= 0) {
        TimeManager::scale(to);
        scaleDuration_ = 0;
    }
}

// ---- set-up ----

void StuntUIControl::LoadStunts() {
    stuntItemKeys = RecordDataExtensions::GetKeysList(std::string(StuntRecord::kSchema));
    // Sorting by key first and then stably by difficulty gives one fixed order, with equal
    // difficulties in key order, however the keys are delivered.
    std::sort(stuntItemKeys.begin(), stuntItemKeys.end());
    allStuntList.clear();
    for (auto& key : stuntItemKeys)
        if (auto r = RecordDataExtensions::TryGetCustom<StuntRecord>(key)) allStuntList.push_back(r);
    std::stable_sort(allStuntList.begin(), allStuntList.end(),
                     [](auto& a, auto& b) { return a->difficutyLevel() < b->difficutyLevel(); });
    stuntList.clear();
    for (auto& r : allStuntList)
        if (r->isunlcok()) stuntList.push_back(r);
    // The probability ranges run parallel to stuntList by index, so they have to be rebuilt
    // whenever that list changes.
    CreateStuntProbabilityList();
    // The list is ordered by difficulty, so this is the easiest unlocked stunt.
    currentStuntData = stuntList.empty() ? nullptr : stuntList.front();
    if (stuntList.empty()) Log::Warning("No unlocked stunt: stunt areas stay quiet", this);
}

void StuntUIControl::Start() {
    oldTimeScale = -1;
    if (auto* bus = NotificationCenter::DefaultCenter())
        for (const char* n : {"CheckStuntCondition", "TriggerEnterStuntArea", "TriggerExitStuntArea",
                              "DecreaseNosValueOffset", "IncreaseNosValueOffset"})
            bus->AddObserver(this, n);
    LoadStunts();
    for (auto& b : stuntButtonList) {
        if (!b) continue;
        // Each button gets the way back to this object before it is hidden.
        b->stuntUIControl = this;
        b->gameObject()->SetActive(false);
    }
    FreshButtonIndexText();
    // Nearest to the centre first. CaculateButtonPosition relies on this order when it accepts the
    // first positions without a distance test.
    std::stable_sort(stuntButtonBasePositions.begin(), stuntButtonBasePositions.end(),
                     [](auto& a, auto& b) { return LocalPositionCompare(a.get(), b.get()) < 0; });
    // SetStuntTimeState returns early when the state does not change. Setting it to true first
    // forces the switch off to run, which sets normal gravity and puts both control groups in
    // place without a tween.
    currentStuntState = true;
    SetStuntTimeState(false, true);
}

void StuntUIControl::OnDestroy() {
    // Leaving the scene in slow motion: the scale goes back to what it was.
    if (oldTimeScale >= 0 && !levelEnded_) TimeManager::scale(oldTimeScale);
    oldTimeScale = -1;
}

// ---- choosing ----

void StuntUIControl::CreateStuntProbabilityList() {
    // Turns the weights into adjoining ranges from 0 to 1: weights 1, 1 and 2 give 0 to 0.25, 0.25
    // to 0.5 and 0.5 to 1.
    probabilityList.clear();
    double total = 0;
    for (auto& r : stuntList) total += r->randomWeight();
    // Without a positive total the ranges stay empty, and GetRandomStuntIndex then hands back its
    // previous index.
    if (total <= 0) {
        if (!stuntList.empty()) Log::Warning("Stunt weights sum to 0: no stunt can be drawn", this);
        return;
    }
    double sum = 0;
    for (auto& r : stuntList) {
        // The sum is kept in double and divided anew for each bound, so rounding does not build up
        // and the last range ends at 1.
        float from = static_cast<float>(sum / total);
        sum += r->randomWeight();
        probabilityList.emplace_back(from, static_cast<float>(sum / total));
    }
}

int StuntUIControl::GetRandomStuntIndex() {
    if (loopStunts) {
        int n = static_cast<int>(stuntList.size());
        // Steps through the list and wraps: with three stunts 0, 1, 2, then 0 again. An empty list
        // gives -1.
        targetIndex = n > 0 ? (targetIndex + 1) % n : -1;
        return targetIndex;
    }
    float r = Random::value();
    // Both bounds are inclusive, so a value on a shared bound goes to the earlier stunt.
    for (size_t i = 0; i < probabilityList.size(); ++i)
        if (probabilityList[i].x <= r && r <= probabilityList[i].y) {
            targetIndex = static_cast<int>(i);
            return targetIndex;
        }
    return targetIndex;
}

// ---- areas ----

void StuntUIControl::TriggerEnterStuntArea() {
    // Areas may overlap, so entries are counted. The first one measures the jump, and going on
    // into a second area keeps that estimate.
    int count = triggerInStuntAreaCount() + 1;
    triggerInStuntAreaCount(count);
    if (count == 1) {
        float vy = 0;
        if (auto* player = dynamic_cast<StuntSkillConfigure*>(motoStuntSkillConfigure.get()))
            if (auto* body = player->Body()) vy = body->velocity().y;
        // The rule's player is asked only when no stunt player is assigned; with neither, the
        // speed stays 0.
        if (!motoStuntSkillConfigure) {
            CarParkGameRule* rules = Rules();
            if (rules && rules->player)
                if (auto* body = rules->player->GetComponent<Rigidbody>()) vy = body->velocity().y;
        }
        // Time up and back down to the same height, twice the speed over gravity: 15 upwards under
        // a pull of 10 gives 3 seconds. A result of 0 makes CheckStuntCondition refuse to start.
        currentStuntAreaTime = stuntGravity.y != 0 ? std::fabs(vy / stuntGravity.y * 2) : 0;
    }
}

void StuntUIControl::TriggerExitStuntArea() {
    int count = triggerInStuntAreaCount() - 1;
    // An exit without a matching entry must not push the count below zero, or the next entry would
    // not be seen as the first.
    if (count < 0) count = 0;
    triggerInStuntAreaCount(count);
    if (count == 0 && currentStuntState) {
        // The negative time makes the check below fail, and that failure is what ends stunt time.
        currentStuntAreaTime = -1;
        preStuntDataLeftTime = 0;
        ReCheckStuntCondition();
    }
}

void StuntUIControl::ReCheckStuntCondition() {
    // The queued check is dropped because its work is done now; otherwise it would start a second
    // round later.
    Kill("CheckStuntCondition");
    CheckStuntCondition();
}

bool StuntUIControl::CheckStuntCondition() {
    bool ok = (!countNosInStuntArea || carNosValue() > 0) && triggerInStuntAreaCount() >= 1 &&
              currentStuntAreaTime > 0 && !stuntList.empty() && !levelEnded_;
    if (ok) {
        // The call has no id that Kill is given, so leaving the area does not cancel it.
        // ShowStuntButtonStart tests the state again for that reason.
        After("", startStuntButtonDelay, true, [this] { ShowStuntButtonStart(); });
        if (!currentStuntState) SetStuntTimeState(true, false);
        return true;
    }
    // The failing path also resets the combo and gives back the time scale. Repeating it is
    // harmless, since both calls below do nothing when there is nothing to undo.
    stuntComboIndex = 0;
    SetStuntTimeState(false, false);
    RestoreTimeScale();
    return false;
}

void StuntUIControl::SetStuntTimeState(bool stateFlag, bool withoutTween) {
    // Without this, repeated checks would restart the tweens and set gravity again.
    if (currentStuntState == stateFlag) return;
    currentStuntState = stateFlag;
    if (stateFlag) {
        // This is the gravity of the physics world, so it applies to every body under it and not
        // to the vehicle alone.
        Physics::SetGravity(stuntGravity);
        if (withoutTween) {
            if (!uiControlsTweenName.empty()) UITween::SetTweenHide(uiControlsTweenName);
            if (!stuntControlTweenName.empty()) UITween::SetTweenTarget(stuntControlTweenName);
        } else {
            if (!uiControlsTweenName.empty()) UITween::HideTween(uiControlsTweenName);
            if (!stuntControlTweenName.empty()) UITween::ShowTween(stuntControlTweenName);
        }
    } else {
        Physics::SetGravity(normalGravity);
        // A finished sequence may still be waiting for the previous stunt to end; leaving stunt
        // time cancels it before it is scored or played.
        Kill("StartShowAction");
        for (auto& b : stuntButtonList)
            if (b && b->gameObject()->activeSelf()) b->gameObject()->SetActive(false);
        // The untweened form puts both control groups straight into their end positions, as Start
        // and Rearm ask for.
        if (withoutTween) {
            if (!uiControlsTweenName.empty()) UITween::SetTweenTarget(uiControlsTweenName);
            if (!stuntControlTweenName.empty()) UITween::SetTweenHide(stuntControlTweenName);
        } else {
            if (!uiControlsTweenName.empty()) UITween::ShowTween(uiControlsTweenName);
            if (!stuntControlTweenName.empty()) UITween::HideTween(stuntControlTweenName);
        }
    }
}

// ---- the buttons ----

void StuntUIControl::FreshButtonIndexText() {
    // Button numbers start at 1, which OnStuntButtonClick allows for when it compares them.
    for (size_t k = 0; k < stuntButtonList.size(); ++k)
        if (stuntButtonList[k])
            stuntButtonList[k]->FreshButtonIndex(static_cast<int>(k) + 1, setButtonTextWithComboIndex, stuntComboIndex);
}

float StuntUIControl::AirTimeNeeded(const StuntRecord& stunt) {
    float speed = Main::animatorSpeed();
    // The speed is a divisor below, so a zero or negative value counts as 1.
    if (speed <= 0) speed = 1;
    // The first button tapped by the end of its perfect window, each later one a quick tap after.
    const float quickTap = 0.15f;
    // Taps are made in real seconds, while the air time is in game seconds, so the slow-motion
    // scale converts them.
    float buttons = stuntTimeScale * (QTETimeList::time10 + quickTap * std::max(0, stunt.buttonCount() - 1));
    float perform = stunt.tweenTime();
    if (auto* player = dynamic_cast<StuntSkillConfigure*>(motoStuntSkillConfigure.get()))
        perform = player->PerformanceLength(stunt.stuntName());
    // A stunt without a known length is taken to last until the next one may begin.
    if (perform <= 0) perform = stunt.nextStuntTime();
    // The full time the record grants for tapping: a response time of 2 and three buttons 0.5
    // apart make 3 real seconds, or 0.6 game seconds at scale 0.2.
    float budget = stuntTimeScale * (stunt.totalResponseTime() + stunt.buttonInterval() * (stunt.buttonCount() - 1));
    // The larger need counts: the granted tapping time, or quick taps plus the rest of the
    // previous stunt plus the performance itself.
    return std::max(budget, buttons + std::max(0.0f, preStuntDataLeftTime) + perform / speed);
}

int StuntUIControl::GetFittingStuntIndex() {
    int n = static_cast<int>(stuntList.size());
    // The bounds are tested here because the drawn index may be -1 or left over from an earlier
    // draw.
    auto fits = [&](int i) { return i >= 0 && i < n && stuntList[i] && AirTimeNeeded(*stuntList[i]) <= currentStuntAreaTime; };
    int drawn = GetRandomStuntIndex();
    if (fits(drawn)) return drawn;
    if (loopStunts) {
        // Tries the others once each in list order: with four stunts and 2 drawn, it looks at 3, 0
        // and 1.
        for (int k = 1; k < n; ++k) {
            int i = ((drawn < 0 ? 0 : drawn) + k) % n;
            if (fits(i)) return targetIndex = i;
        }
        return -1;
    }
    // Drawn again among those that fit, by their weights.
    double total = 0;
    for (int i = 0; i < n; ++i)
        if (fits(i)) total += stuntList[i]->randomWeight();
    if (total <= 0) return -1;
    // Walks along the weights until the drawn amount is used up. For weights 1 and 3 and a draw of
    // 0.5, r starts at 2, falls to 1 and then to -2, so the second is taken.
    double r = Random::value() * total;
    int last = -1;
    for (int i = 0; i < n; ++i) {
        if (!fits(i) || stuntList[i]->randomWeight() <= 0) continue;
        // Remembered so that a remainder left by rounding still yields the last stunt with a
        // weight.
        last = i;
        r -= stuntList[i]->randomWeight();
        if (r <= 0) break;
    }
    return targetIndex = last;
}

void StuntUIControl::ShowStuntButtonStart() {
    // This runs after a delay, in which stunt time may have ended.
    if (!currentStuntState || stuntList.empty()) return;
    int i = GetFittingStuntIndex();
    // Not one unlocked stunt can finish before touch-down: none starts, but stunt time goes on
    // until the vehicle leaves the area, so a ramp carrying it keeps carrying it.
    if (i < 0) return;
    ShowStuntButtonStart(stuntList[i]);
}

void StuntUIControl::ShowStuntButtonStart(const std::shared_ptr<StuntRecord>& stunt) {
    if (!currentStuntState || !stunt) return;
    // A record may ask for more buttons than the scene has.
    int count = std::min<int>(stunt->buttonCount(), static_cast<int>(stuntButtonList.size()));
    // The check is repeated for callers that pass a stunt of their own. Here a misfit ends stunt
    // time, unlike a draw that finds nothing fitting.
    if (AirTimeNeeded(*stunt) > currentStuntAreaTime) {
        currentStuntAreaTime = -1;
        ReCheckStuntCondition();
        return;
    }
    InitStuntTime();
    // Set before the placing and showing below, as both read the stunt from here.
    currentStuntData = stunt;
    // Update tests this just for being positive, so it acts as the sign that buttons are awaited;
    // -1 switches that watch off. The countdown that can fail a stunt is the one on each button.
    stuntResponseTimeLeft = stunt->totalResponseTime();
    FreshButtonIndexText();
    for (int k = 0; k < count; ++k) {
        StuntButton* b = stuntButtonList[k].get();
        if (!b) continue;
        stuntResponseTimeLeft = QTETimeList::QTEleftTime;
        b->stuntResponseTimeLeft = QTETimeList::QTEleftTime;
        if (b->buttonSlot) b->buttonSlot->Init(QTETimeList::QTEleftTime, QTETimeList::QTEleftTime);
    }
    CaculateButtonPosition();
    // Buttons beyond this stunt's count may still be visible from the last one.
    for (size_t k = count; k < stuntButtonList.size(); ++k)
        if (stuntButtonList[k]) stuntButtonList[k]->HideStuntButton();
    currentStuntButtonIndex = 0;
    ShowNextStuntButton(0);
    CarParkGameRule* rules = Rules();
    // The second level carries the lesson, shown after 0.6 real seconds so that slow motion does
    // not delay it.
    if (rules && rules->level() == 2) After("ShowStuntTip", 0.6f, true, [this] { ShowStuntTip(); });
    if (count > 0 && stuntButtonList[0]) stuntButtonList[0]->ShowCurrentStuntButtonTween();
    stuntButtonShowTimeInterval = stunt->buttonInterval();
    if (rules && rules->stuntAreaCheck)
        rules->stuntAreaCheck->autoAdjustRotaionUpAngleStuntAngle = static_cast<float>(stunt->UpRotationRequire());
}

void StuntUIControl::ShowNextStuntButton(int index) {
    // Also reached through a delayed call, so the stunt may be over by now.
    if (!currentStuntState || !currentStuntData) return;
    int n = static_cast<int>(stuntButtonList.size());
    int count = currentStuntData->buttonCount();
    if (index < n && index < count) {
        if (stuntButtonList[index]) stuntButtonList[index]->ShowSuntButton();
        // The furthest button shown so far; OnStuntButtonClick compares it with the progress of
        // the taps.
        currentShowStuntButtonIndex = index;
    }
    // Each button queues the next, and the chain stops at the last one. Killing the shared id
    // breaks it at whatever point it has reached.
    if (index < n - 1 && index < count - 1)
        After(showNextStuntButtonId, stuntButtonShowTimeInterval, true, [this, index] { ShowNextStuntButton(index + 1); });
}

void StuntUIControl::OnStuntButtonClick(StuntButton* button) {
    if (!button || !currentStuntData) return;
    button->SetEnabled(true);
    // The lesson may already have closed itself on the tap's press; its end is still this click.
    if (stuntButtonTip || lessonShown_) {
        lessonShown_ = false;
        Kill("ShowStuntTip");
        // Ending the lesson goes back to slow motion and not to full speed, because the sequence
        // is still running.
        TimeManager::scale(stuntTimeScale);
        for (auto& b : stuntButtonList)
            if (b) b->SetEnabled(true);
        if (stuntButtonTip) Destroy(stuntButtonTip->gameObject());
        stuntButtonTip = nullptr;
    }
    // Taps must follow the numbering: with no button done yet, index 0, the one numbered 1 is
    // expected.
    if (button->buttonIndex == currentStuntButtonIndex + 1) {
        ++currentStuntButtonIndex;
        // A quick player may be ahead of the display. If the first button is tapped before the
        // second is up, progress is 1 and the shown index 0, so the queued call is dropped and the
        // second appears at once.
        if (currentShowStuntButtonIndex < currentStuntButtonIndex) {
            Kill(showNextStuntButtonId);
            ShowNextStuntButton(currentStuntButtonIndex);
        }
        if (currentStuntButtonIndex < currentStuntData->buttonCount() &&
            currentStuntButtonIndex < static_cast<int>(stuntButtonList.size()) && stuntButtonList[currentStuntButtonIndex])
            stuntButtonList[currentStuntButtonIndex]->ShowCurrentStuntButtonTween();
    } else {
        // One tap out of order fails the whole stunt, and the return keeps the finish test below
        // from running.
        ShowStuntButtonFail();
        return;
    }
    if (currentStuntButtonIndex == currentStuntData->buttonCount()) ShowStuntButtonFinish();
}

void StuntUIControl::Update() {
    CarParkGameRule* rules = Rules();
    if (rules && (rules->isWin || rules->isFail) && !levelEnded_) {
        // The level ends in stunt time: the stunt stops, and the scale belongs to the level's end.
        levelEnded_ = true;
        // Emptied before RunPending, so no delayed stunt or rescaling takes place after the level
        // is over. Clearing oldTimeScale keeps a later restore from changing the scale.
        pending_.clear();
        scaleDuration_ = 0;
        oldTimeScale = -1;
        stuntResponseTimeLeft = -1;
        stuntComboIndex = 0;
        SetStuntTimeState(false, false);
    }
    RunPending();
    // Game time, like the estimate it counts down. A value at or below zero is left as it is.
    if (currentStuntAreaTime > 0) currentStuntAreaTime -= Time::deltaTime();
    if (stuntResponseTimeLeft > 0 && currentStuntData) {
        int count = std::min<int>(currentStuntData->buttonCount(), static_cast<int>(stuntButtonList.size()));
        // Starts at the awaited button, because those already tapped no longer matter. One expired
        // button is enough, as failing hides them all.
        for (int k = currentStuntButtonIndex; k < count; ++k)
            if (stuntButtonList[k] && stuntButtonList[k]->stuntResponseTimeLeft < 0) {
                ShowStuntButtonFail();
                break;
            }
    }
    if (countNosInStuntArea && carNosValue() > 0 && triggerInStuntAreaCount() >= 1) {
        carNosValue(carNosValue() - Time::deltaTime() * nosValueDecreaseSpeed);
        // Nitro that runs out in an area ends stunt time at once instead of waiting for the next
        // check.
        if (carNosValue() <= 0 && currentStuntState) ReCheckStuntCondition();
    }
}

void StuntUIControl::ShowStuntButtonFail() {
    Kill("CheckStuntCondition");
    Kill(showNextStuntButtonId);
    stuntResponseTimeLeft = -1;
    RestoreTimeScale();
    for (auto& b : stuntButtonList)
        if (b) b->HideStuntButton();
    // Either the failure counts as leaving the area, or a new check follows after a pause in game
    // time and another stunt may start in the same jump.
    if (breakStuntWhileFail)
        TriggerExitStuntArea();
    else if (currentStuntState)
        After("CheckStuntCondition", stuntButtonFailInterval, false, [this] { CheckStuntCondition(); });
    stuntComboIndex = 0;
    // This can go below zero. AirTimeNeeded counts a negative rest as 0, and the next finished
    // stunt clamps it.
    preStuntDataLeftTime -= GetUseResponseTime() / stuntTimeScale + stuntButtonFailInterval;
    if (preStuntDataLeftTimeText)
        preStuntDataLeftTimeText->SetText("PreStunt Left Time : " + Num(preStuntDataLeftTime) + " -> Time :" +
                                          Num(Time::time()));
}

void StuntUIControl::ShowStuntButtonFinish() {
    Kill("CheckStuntCondition");
    stuntResponseTimeLeft = -1;
    ++stuntComboIndex;
    // What is left of the previous stunt, which this one has to wait for. Both delays below use it
    // before it is replaced by this stunt's own rest.
    preStuntDataLeftTime = std::max(0.0f, preStuntDataLeftTime - GetUseResponseTime() / stuntTimeScale);
    // The length is only measured here, as the flag is true. With a rest of 0.3 and a stunt time
    // of 1, the stunt starts after 0.3 seconds and the next check comes after 1.3.
    After("CheckStuntCondition", GetStuntTime(true) + preStuntDataLeftTime, false, [this] { CheckStuntCondition(); });
    if (preStuntDataLeftTimeText)
        preStuntDataLeftTimeText->SetText("Finish PreStunt Left Time : " + Num(preStuntDataLeftTime) + " -> Time :" +
                                          Num(Time::time()));
    After("StartShowAction", preStuntDataLeftTime, false, [this] { StartShowAction(); });
    float speed = Main::animatorSpeed();
    if (speed <= 0) speed = 1;
    // The tail that still plays once the next stunt may be chosen, less the time the buttons take
    // to appear: 2 in all, next at 1.5 and a tween of 0.2 leave 0.3.
    preStuntDataLeftTime =
        (currentStuntData->tweenTime() - currentStuntData->nextStuntTime()) / speed - showButtonTweenDuration;
    RestoreTimeScale();
}

float StuntUIControl::GetStuntTime(bool finishFlag) {
    if (!currentStuntData) return 0;
    float speed = Main::animatorSpeed();
    if (speed <= 0) speed = 1;
    float length = 0;
    if (auto* player = dynamic_cast<StuntSkillConfigure*>(motoStuntSkillConfigure.get()))
        length = player->OnCurrentAction(currentStuntData, !finishFlag);
    // Takes the tail off the real length: 2 long with a record of 2 and the next at 1.5 gives 1.5,
    // then scaled by the animator's speed.
    if (length > 0) return (length - (currentStuntData->tweenTime() - currentStuntData->nextStuntTime())) / speed;
    return currentStuntData->nextStuntTime() / speed;
}

float StuntUIControl::GetUseResponseTime() const {
    if (!currentStuntData) return 0;
    int count = std::min<int>(currentStuntData->buttonCount(), static_cast<int>(stuntButtonList.size()));
    float result = 0;
    for (int k = 0; k < count; ++k) {
        StuntButton* b = stuntButtonList[k].get();
        if (!b || b->stuntResponseTimeLeft < 0) break;
        result = b->stuntResponseTimeLeft + (k > 0 ? currentStuntData->buttonInterval() : 0);
    }
    return result;
}

void StuntUIControl::ShowStuntTip() {
    if (!stuntButtonTip) return;
    // The glide must be stopped before the scale is set to 0, or RunPending could write over the
    // zero in the very pass that called this.
    Kill("TweenTimeScale");
    // The lesson holds every button, not only the first.
    for (auto& b : stuntButtonList)
        if (b) b->SetEnabled(false);
    stuntButtonTip->gameObject()->SetActive(true);
    lessonShown_ = true;
    TimeManager::scale(0);
}

// ---- slow motion ----

void StuntUIControl::InitStuntTime() {
    // A value below zero means that no scale is owed. A scale already remembered is kept, so
    // stunts in a row do not store the slowed one.
    if (oldTimeScale < 0) {
        // A scale under 1 is not taken for normal speed. If the glide back to 1 has reached 0.6
        // when the next stunt starts, 1 is remembered and not 0.6.
        if (TimeManager::scale() >= 1)
            oldTimeScale = TimeManager::scale();
        else if (scaleDuration_ > 0 && restoreTarget_ >= 0)
            oldTimeScale = restoreTarget_;  // the last stunt's glide back is still running: its target is owed
    }
    // Comes after the test above, which reads the duration that this call sets to zero.
    Kill("TweenTimeScale");
    TweenTimeScale(stuntTimeScale);
}

void StuntUIControl::RestoreTimeScale() {
    if (oldTimeScale >= 0) {
        Kill("TweenTimeScale");
        TweenTimeScale(oldTimeScale);
        // Has to follow TweenTimeScale, which clears it. InitStuntTime needs it if a new stunt
        // starts before the glide is over.
        restoreTarget_ = oldTimeScale;
    }
    // Nothing is owed any more, so a second call changes nothing.
    oldTimeScale = -1;
}

void StuntUIControl::Rearm() {
    // A continue: the level runs on with a fresh vehicle, so stunts may start again.
    levelEnded_ = false;
    // Delayed calls of the lost run must not fire into the new one. The time scale itself is left
    // untouched.
    pending_.clear();
    scaleDuration_ = 0;
    restoreTarget_ = -1;
    oldTimeScale = -1;
    stuntResponseTimeLeft = -1;
    currentStuntAreaTime = 0;
    preStuntDataLeftTime = 0;
    stuntComboIndex = 0;
    lessonShown_ = false;
    SetStuntTimeState(false, true);
}

// ---- nitro ----

void StuntUIControl::SetCarNosValue(float value) { carNosValue(Mathf::Clamp(value, 0.0f, carMaxNosValue())); }

// The sum is clamped to the maximum: 90 plus 20 with a maximum of 100 gives 100.
void StuntUIControl::IncreaseNosValueOffset() { SetCarNosValue(carNosValue() + nosValueAdjustOffset); }

void StuntUIControl::DecreaseNosValueOffset() {
    SetCarNosValue(carNosValue() - nosValueAdjustOffset);
    // Read before the glide below starts emptying the tank, so the road speed follows the nitro
    // that was left after this one step.
    float after = carNosValue();
    if (!countNosInStuntArea) {
        // A glide to empty on game time.
        auto from = std::make_shared<float>(after);
        // Shared, so that each queued copy of the tick works on the same countdown after this
        // method has returned.
        auto left = std::make_shared<float>(tweenNosToZeroDuration);
        float d = tweenNosToZeroDuration;
        std::function<void()> step;
        auto tick = std::make_shared<std::function<void()>>();
        *tick = [this, from, left, d, tick] {
            *left -= Time::deltaTime();
            // From 50 over 2 seconds, half a second gives k 0.25 and a value of 37.5. A duration
            // of 0 empties it on the first tick.
            float k = d > 0 ? Mathf::Clamp01(1 - *left / d) : 1;
            carNosValue(*from * (1 - k));
            // Queues itself with no delay, which means once per pass until the time is used up.
            if (*left > 0) After("", 0, false, *tick);
        };
        After("", 0, false, *tick);
    }
    float m = carMaxNosValue();
    float k = m != 0 ? Mathf::Clamp01(after / m) : 0;
    if (carBlackBoard) {
        float a = carBlackBoard->GetValue<float>("StuntSpeedRoadMaxSpeedInit", 0);
        float b = carBlackBoard->GetValue<float>("StuntSpeedRoadMaxSpeedInit2", 0);
        // Blends between the two initial speeds by the share of nitro left: 20 and 30 with half a
        // tank give 25. A maximum of 0 counts as an empty tank.
        carBlackBoard->SetValue<float>("StuntSpeedRoadMaxSpeed", a + (b - a) * k);
    }
}

// ---- placement ----

int StuntUIControl::LocalPositionCompare(Transform* a, Transform* b) {
    // A missing transform counts as lying at the centre, so it sorts to the front.
    float la = a ? a->localPosition().magnitude() : 0;
    float lb = b ? b->localPosition().magnitude() : 0;
    return la < lb ? -1 : (la > lb ? 1 : 0);
}

void StuntUIControl::CaculateButtonPosition() {
    if (!currentStuntData) return;
    int count = std::min<int>(currentStuntData->buttonCount(), static_cast<int>(stuntButtonList.size()));
    std::vector<Vector3> candidates;
    for (size_t i = 0; i < stuntButtonBasePositions.size(); ++i) {
        if (!stuntButtonBasePositions[i]) continue;
        Vector3 p = stuntButtonBasePositions[i]->localPosition();
        // The nearest positions are accepted whatever their distance, one for each button; further
        // ones must lie within the stunt's own limit.
        if (static_cast<int>(i) < count || p.magnitude() <= currentStuntData->centerMaxDistance()) candidates.push_back(p);
    }
    CarParkGameRule* rules = Rules();
    float rd = currentStuntData->randomDistance();
    for (int i = 0; i < count; ++i) {
        StuntButton* b = stuntButtonList[i].get();
        if (!b || candidates.empty()) continue;
        int n = static_cast<int>(candidates.size());
        int c = Random::Range(0, 100 * n) % n;
        float u1 = Random::value();
        float u2 = Random::value();
        // The random shift goes towards positive x and y, up to randomDistance on each axis.
        b->transform()->SetLocalPosition(candidates[c] + Vector3(rd * u1, rd * u2, 0));
        // A used position is taken out so that no two buttons start from the same one.
        candidates.erase(candidates.begin() + c);
        // For the lesson the first button moves to where the tip points, in place of its drawn
        // position.
        if (i == 0 && rules && rules->level() == 2 && stuntButtonTip && stuntButtonTip->tipRoot)
            b->transform()->SetLocalPosition(stuntButtonTip->tipRoot->localPosition());
    }
    // The limit applies to each placement, so the count starts afresh before the buttons are
    // spread.
    caculateButtonOffsetCount = 0;
    CaculateButtonOffsets();
}

void StuntUIControl::CaculateButtonOffsets() {
    if (!currentStuntData) return;
    int count = std::min<int>(currentStuntData->buttonCount(), static_cast<int>(stuntButtonList.size()));
    // Smallest distance between centres: radius 50 and a gap of 10 make 110.
    const float apart = buttonMinOffset + 2 * buttonRadiu;
    // Each pass pulls the buttons onto the board and then pushes close pairs apart. As a push may
    // create a new conflict, passes repeat until one moves nothing or the limit is reached.
    for (;;) {
        ++caculateButtonOffsetCount;
        bool moved = false;
        for (int i = 0; i < count; ++i) {
            if (!stuntButtonList[i]) continue;
            Transform* t = stuntButtonList[i]->transform();
            Vector3 p = t->localPosition();
            if (std::fabs(p.x) > boardLimit.x) {
                p.x = Mathf::Clamp(p.x, -boardLimit.x, boardLimit.x);
                moved = true;
            }
            if (std::fabs(p.y) > boardLimit.y) {
                p.y = Mathf::Clamp(p.y, -boardLimit.y, boardLimit.y);
                moved = true;
            }
            t->SetLocalPosition(p);
        }
        for (int i = 0; i + 1 < count; ++i) {
            for (int k = i + 1; k < count; ++k) {
                if (!stuntButtonList[i] || !stuntButtonList[k]) continue;
                Transform* ti = stuntButtonList[i]->transform();
                Transform* tk = stuntButtonList[k]->transform();
                Vector3 pi = ti->localPosition(), pk = tk->localPosition();
                Vector3 d = pi - pk;
                float len = d.magnitude();
                if (len >= apart) continue;
                // Two buttons on the same spot have no direction between them, so the division by
                // zero is avoided.
                Vector3 n = len > 0 ? d / len : Vector3::zero();
                float overlap = apart - len;
                // A button clear of the border shares the overlap at random: 20 with a draw of
                // 0.25 moves the first by 5 and the second by 15. Near the border the first stays
                // put and the second takes it all.
                if (std::fabs(pi.x) < boardLimit.x - buttonRadiu && std::fabs(pi.y) < boardLimit.y - buttonRadiu) {
                    float u = Random::value();
                    ti->SetLocalPosition(pi + n * (overlap * u));
                    tk->SetLocalPosition(pk - n * (overlap * (1 - u)));
                } else {
                    tk->SetLocalPosition(pk - n * overlap);
                }
                moved = true;
            }
        }
        if (!(moved && caculateButtonOffsetCount < caculateButtonOffsetLimit)) break;
    }
}

// ---- scoring ----

int StuntUIControl::ScoreOfRating(int rating, int recordScore) {
    // Ratings 1 to 5 score 200 to 1000, so 4 gives 800. Anything else falls back to the record's
    // score.
    return rating >= 1 && rating <= 5 ? rating * 200 : recordScore;
}

// Without an instance the rating is 0, which both callers treat as unrated.
int StuntUIControl::CurrentRating() { return stuntimageType::instance ? stuntimageType::instance->ImageType : 0; }

void StuntUIControl::StartShowAction() {
    if (!currentStuntData) return;
    int rating = CurrentRating();
    currentStuntScore = ScoreOfRating(rating, currentStuntData->stuntScrore());
    stuntTotalScore += currentStuntScore;
    if (currentStuntScoreText) currentStuntScoreText->SetText(std::to_string(currentStuntScore));
    int coins = currentStuntData->stuntAwardCoin();
    if (CarParkGameRule* rules = Rules()) {
        // Coins go straight into the level's running total, and the display is refreshed from that
        // total.
        rules->nowStar += coins;
        if (rules->uiCtrl) rules->uiCtrl->FreashGoodData(" " + std::to_string(rules->nowStar));
    }
    if (currentStuntCoinText) currentStuntCoinText->SetText(currentStuntCoinTextHeadStr + std::to_string(coins));
    if (!currentStuntScoreTextTweenName.empty()) {
        UITween::ShowTween(currentStuntScoreTextTweenName);
        // The name is copied into the delayed call, so the tween hidden later is the one shown
        // now, even if the field has changed.
        std::string name = currentStuntScoreTextTweenName;
        After("", stuntScoreTextDuration, true, [name] { UITween::HideTween(name); });
    }
    SetStuntComboEvaluate();
    // The stunt itself starts here; the finish merely measured it.
    if (auto* player = dynamic_cast<StuntSkillConfigure*>(motoStuntSkillConfigure.get()))
        player->OnCurrentAction(currentStuntData, true);
}

void StuntUIControl::SetStuntComboEvaluate() {
    // Stays at -1 when the stunt has no valid rating.
    evaluateIndex = -1;
    CarParkGameRule* rules = Rules();
    if (rules && rules->uiCtrl && rules->uiCtrl->comboIndexText)
        rules->uiCtrl->comboIndexText->SetText(std::to_string(stuntComboIndex));
    int rating = CurrentRating();
    if (rating < 1 || rating > 5) {
        Log::Warning("Stunt rated " + std::to_string(rating) + ": no rating picture", this);
        return;
    }
    // Ratings start at 1, while the pictures, names and sounds are indexed from 0.
    int r = rating - 1;
    if (evaluateImage) {
        // A list shorter than five, or a gap in it, leaves the previous picture in place while the
        // label is still updated.
        if (r < static_cast<int>(evaluateSprites.size()) && evaluateSprites[r]) {
            evaluateImage->SetSprite(evaluateSprites[r].get());
            evaluateImage->SetNativeSize();
        }
        if (auto* label = evaluateImage->GetComponentInChildren<Text>(true)) {
            static const char* kNames[] = {"Poor", "Fine", "Good", "Great", "Perfect"};
            label->SetText(kNames[r]);
        }
    }
    evaluateIndex = r;
    // Hidden before it is moved, so the jump to a new place is not seen and the delayed show
    // starts from the hidden pose.
    if (!evaluateTweenName.empty()) UITween::SetTweenHide(evaluateTweenName);
    if (useRandomPosition && evaluateImage) {
        Transform* t = evaluateImage->transform();
        Vector3 p = t->localPosition();
        float x = Random::Range(-randomEvaluatePositonLimit.x, randomEvaluatePositonLimit.x);
        float y = Random::Range(-randomEvaluatePositonLimit.y, randomEvaluatePositonLimit.y);
        t->SetLocalPosition(Vector3(x, y, p.z));
        Vector3 e = t->localEulerAngles();
        // Here x and y are the lower and upper bound of one angle, whereas the position limit is
        // used as plus and minus on each axis.
        float a = Random::Range(randomEvaluateRotationLimit.x, randomEvaluateRotationLimit.y);
        t->SetLocalEulerAngles(Vector3(a, e.y, e.z));
    }
    if (!evaluateTweenName.empty()) {
        std::string name = evaluateTweenName;
        After("", showEvaluateSpriteDelay, false, [name] { UITween::ShowTween(name); });
    }
    if (r < static_cast<int>(evaluateSoundName.size()) && !evaluateSoundName[r].empty())
        SoundSetting::PlaySound(evaluateSoundName[r], 1);
}

void StuntUIControl::Reflect(TypeInfo<StuntUIControl>& t) {
    // The five methods registered at the end bear the names that Start subscribes to on the
    // notification centre, so a rename has to be made in both places.
    t.field("gameRule", &StuntUIControl::gameRule)
        .field("motoStuntSkillConfigure", &StuntUIControl::motoStuntSkillConfigure)
        .field("stuntButtonList", &StuntUIControl::stuntButtonList)
        .field("setButtonTextWithComboIndex", &StuntUIControl::setButtonTextWithComboIndex)
        .field("stuntButtonBasePositions", &StuntUIControl::stuntButtonBasePositions)
        .field("buttonMinOffset", &StuntUIControl::buttonMinOffset)
        .field("buttonRadiu", &StuntUIControl::buttonRadiu)
        .field("boardLimit", &StuntUIControl::boardLimit)
        .field("caculateButtonOffsetLimit", &StuntUIControl::caculateButtonOffsetLimit)
        .field("stuntButtonTip", &StuntUIControl::stuntButtonTip)
        .field("showNextStuntButtonId", &StuntUIControl::showNextStuntButtonId)
        .field("showButtonTweenDuration", &StuntUIControl::showButtonTweenDuration)
        .field("stuntButtonShowTimeInterval", &StuntUIControl::stuntButtonShowTimeInterval)
        .field("tweenTimeScaleDuration", &StuntUIControl::tweenTimeScaleDuration)
        .field("stuntTimeScale", &StuntUIControl::stuntTimeScale)
        .field("stuntButtonFailInterval", &StuntUIControl::stuntButtonFailInterval)
        .field("uiControlsTweenName", &StuntUIControl::uiControlsTweenName)
        .field("stuntControlTweenName", &StuntUIControl::stuntControlTweenName)
        .field("loopStunts", &StuntUIControl::loopStunts)
        .field("startStuntButtonDelay", &StuntUIControl::startStuntButtonDelay)
        .field("nosValueDecreaseSpeed", &StuntUIControl::nosValueDecreaseSpeed)
        .field("nosValueAdjustOffset", &StuntUIControl::nosValueAdjustOffset)
        .field("countNosInStuntArea", &StuntUIControl::countNosInStuntArea)
        .field("tweenNosToZeroDuration", &StuntUIControl::tweenNosToZeroDuration)
        .field("breakStuntWhileFail", &StuntUIControl::breakStuntWhileFail)
        .field("normalGravity", &StuntUIControl::normalGravity)
        .field("stuntGravity", &StuntUIControl::stuntGravity)
        .field("preStuntDataLeftTimeText", &StuntUIControl::preStuntDataLeftTimeText)
        .field("stuntTotalScore", &StuntUIControl::stuntTotalScore)
        .field("currentStuntScoreText", &StuntUIControl::currentStuntScoreText)
        .field("currentStuntScoreTextTweenName", &StuntUIControl::currentStuntScoreTextTweenName)
        .field("stuntScoreTextDuration", &StuntUIControl::stuntScoreTextDuration)
        .field("currentStuntCoinTextHeadStr", &StuntUIControl::currentStuntCoinTextHeadStr)
        .field("currentStuntCoinText", &StuntUIControl::currentStuntCoinText)
        .field("evaluateImage", &StuntUIControl::evaluateImage)
        .field("evaluateSprites", &StuntUIControl::evaluateSprites)
        .field("evaluateSoundName", &StuntUIControl::evaluateSoundName)
        .field("showEvaluateSpriteDelay", &StuntUIControl::showEvaluateSpriteDelay)
        .field("evaluateTweenName", &StuntUIControl::evaluateTweenName)
        .field("useRandomPosition", &StuntUIControl::useRandomPosition)
        .field("randomEvaluatePositonLimit", &StuntUIControl::randomEvaluatePositonLimit)
        .field("randomEvaluateRotationLimit", &StuntUIControl::randomEvaluateRotationLimit)
        .field("stuntComboIndex", &StuntUIControl::stuntComboIndex)
        .field("currentStuntState", &StuntUIControl::currentStuntState)
        .field("carBlackBoard", &StuntUIControl::carBlackBoard)
        .field("nosValue", &StuntUIControl::nosValue)
        .field("MaxNosValue", &StuntUIControl::MaxNosValue)
        .method("CheckStuntCondition", &StuntUIControl::CheckStuntCondition)
        .method("TriggerEnterStuntArea", &StuntUIControl::TriggerEnterStuntArea)
        .method("TriggerExitStuntArea", &StuntUIControl::TriggerExitStuntArea)
        .method("IncreaseNosValueOffset", &StuntUIControl::IncreaseNosValueOffset)
        .method("DecreaseNosValueOffset", &StuntUIControl::DecreaseNosValueOffset);
}

ENGINE_COMPONENT(StuntUIControl)
