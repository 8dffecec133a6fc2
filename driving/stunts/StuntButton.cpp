/*
 * Runs a timed on-screen button from its showing to its tap, along with the ring that counts down
 * around it, a prompt effect tied to a gauge, and a panel for editing stunt values. The button's
 * Update feeds its remaining response time to the ring, which redraws the gauge and switches its
 * warning. A tap hides the button and then reaches the stunt controller. The prompt copies its
 * gauge's state each frame and plays three tweens in sequence. The panel edits the controller's
 * current stunt data directly and then has the stunt condition checked again.
 */
#include "driving/stunts/StuntButton.h"

#include <cstdlib>

#include "core/records/StuntRecord.h"
#include "driving/hud/ImageSlot.h"
#include "driving/stunts/StuntSkillConfigure.h"
#include "driving/stunts/StuntUIControl.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "ui/tween/UITween.h"

using namespace engine;

// ---- ring ----

void StuntButtonSlot::Init(float max, float target) {
    // The gauge needs its range before the first value is drawn. That value is 1, above the
    // default threshold of 0.5, so warning tweens still running from an earlier round are hidden.
    if (slot) slot->Init(max, target);
    FreshInfo(1);
}

// The threshold is compared with the raw value, which is the time left when StuntButton drives the
// ring, while the colour follows the gauge's percentage. The two can therefore start to change at
// different moments.
void StuntButtonSlot::FreshInfo(float currentValue) {
    if (slot) slot->FreshInfo(currentValue, false);
    ToggleWarning(currentValue <= warningthresholdLeftValue);
    if (leftWarning) {
        // Read after the gauge has been given its new value. At a percentage of 0.25 the blend is
        // 0.75 of the way to warningColor; without a gauge the image keeps normalColor.
        float shown = slot ? Mathf::Clamp01(slot->currentPercent) : 1;
        leftWarning->SetColor(Color::Lerp(normalColor, warningColor, 1 - shown));
    }
}

// Called again on every refresh, so a tween is touched only when its isTweening state disagrees
// with the flag. Without that test a running warning would be told to show again each frame.
void StuntButtonSlot::ToggleWarning(bool warnFlag) {
    warning = warnFlag;
    for (auto& t : warningTweens) {
        if (!t) continue;
        if (warnFlag && !t->isTweening)
            t->Show();
        else if (!warnFlag && t->isTweening)
            t->SetHide();
    }
}

void StuntButtonSlot::Reflect(TypeInfo<StuntButtonSlot>& t) {
    t.field("slot", &StuntButtonSlot::slot)
        .field("leftWarning", &StuntButtonSlot::leftWarning)
        .field("normalColor", &StuntButtonSlot::normalColor)
        .field("warningColor", &StuntButtonSlot::warningColor)
        .field("warningTweens", &StuntButtonSlot::warningTweens)
        .field("warningthresholdLeftValue", &StuntButtonSlot::warningthresholdLeftValue);
}

ENGINE_COMPONENT(StuntButtonSlot)

// ---- button ----

void StuntButton::FreshButtonIndex(int targetIndex, bool countComboIndex, int offset) {
    // buttonIndex keeps the plain number and only the label gets the offset: index 2 with offset 3
    // reads "5" when countComboIndex is set, but is still stored as 2.
    buttonIndex = targetIndex;
    if (buttonIndexText) buttonIndexText->SetText(std::to_string(countComboIndex ? targetIndex + offset : targetIndex));
}

// Moves the ring under another parent and then back onto the button's position, so it stays
// centred on the button whichever parent holds it. Does nothing without a ring image or a parent.
void StuntButton::SetSlotParent(Transform* parent) {
    Image* ring = buttonSlot && buttonSlot->slot ? buttonSlot->slot->currentImage.get() : nullptr;
    if (!ring || !parent) return;
    ring->transform()->SetParent(parent, true);
    ring->transform()->SetPosition(transform()->position());
}

// Hangs the ring beside the button for resetParentDelay, where it does not inherit the button's
// own transform; Update then takes it back. The response time is not set here, so the countdown
// needs stuntResponseTimeLeft to be filled in separately.
void StuntButton::ShowSuntButton() {
    Image* ring = buttonSlot && buttonSlot->slot ? buttonSlot->slot->currentImage.get() : nullptr;
    if (ring && transform()->parent()) {
        SetSlotParent(transform()->parent());
        ring->transform()->SetAsFirstSibling();
        resetParentLeft_ = resetParentDelay;
    }
    gameObject()->SetActive(true);
    for (auto* list : {&buttonSlotTween, &buttonShowTween})
        for (auto& t : *list)
            if (t) {
                t->SetShow();
                t->Show();
            }
    // The highlight starts hidden and waits for ShowCurrentStuntButtonTween.
    for (auto& t : currentButtonTween)
        if (t) t->SetHide();
}

void StuntButton::HideStuntButton() {
    gameObject()->SetActive(false);
    for (auto* list : {&buttonSlotTween, &buttonShowTween, &currentButtonTween})
        for (auto& t : *list)
            if (t) t->SetHide();
    // Cancels the pending return and performs it at once. A ring left under the button's parent
    // would not be covered by deactivating the button.
    resetParentLeft_ = -1;
    SetSlotParent(transform());
}

void StuntButton::ShowCurrentStuntButtonTween() {
    for (auto& t : currentButtonTween)
        if (t) t->Show();
}

void StuntButton::OnClick() {
    // Hiding comes first so that, if the controller shows this button again in response to the
    // tap, that is not undone afterwards.
    HideStuntButton();
    if (stuntUIControl) stuntUIControl->OnStuntButtonClick(this);
}

void StuntButton::Update() {
    // Real time, but a paused game holds the countdown.
    if (Time::timeScale() <= 0) return;
    // Unscaled time keeps slow motion from stretching the countdown; only a time scale of zero or
    // less stops it, through the return above.
    float dt = Time::unscaledDeltaTime();
    // Positive means a return is pending. Crossing zero moves the ring back once, and the value
    // then stays at or below zero until the next showing.
    if (resetParentLeft_ > 0) {
        resetParentLeft_ -= dt;
        if (resetParentLeft_ <= 0) SetSlotParent(transform());
    }
    // The last step may go slightly below zero: 0.010 left and a frame of 0.016 sends -0.006 to
    // the ring, after which refreshing stops. Running out is not reported to the controller from
    // here.
    if (stuntResponseTimeLeft > 0) {
        stuntResponseTimeLeft -= dt;
        if (buttonSlot) buttonSlot->FreshInfo(stuntResponseTimeLeft);
    }
}

void StuntButton::Reflect(TypeInfo<StuntButton>& t) {
    t.field("buttonIndex", &StuntButton::buttonIndex)
        .field("buttonIndexText", &StuntButton::buttonIndexText)
        .field("buttonSlot", &StuntButton::buttonSlot)
        .field("buttonSlotTween", &StuntButton::buttonSlotTween)
        .field("buttonShowTween", &StuntButton::buttonShowTween)
        .field("currentButtonTween", &StuntButton::currentButtonTween)
        .field("stuntUIControl", &StuntButton::stuntUIControl)
        .field("stuntResponseTimeLeft", &StuntButton::stuntResponseTimeLeft)
        .field("resetParentDelay", &StuntButton::resetParentDelay)
        .method("OnClick", &StuntButton::OnClick)
        .method("ShowSuntButton", &StuntButton::ShowSuntButton)
        .method("HideStuntButton", &StuntButton::HideStuntButton);
}

ENGINE_COMPONENT(StuntButton)

// ---- prompt ----

void stuntimageType::Awake() { instance = this; }

// Copies the gauge first so the tests below use this frame's timer. The activeSelf checks make
// starting and stopping happen once per pass, not on each frame the timer spends in the range.
void stuntimageType::Update() {
    if (imageSlot) {
        ImageType = imageSlot->ImageType;
        QTETimer = imageSlot->QTETimer;
    }
    if (!effect) return;
    if (QTETimer >= 0.9f && QTETimer < 1 && !effect->activeSelf()) {
        effect->SetActive(true);
        UITween::ShowTween("effectAnim1");
        effectClock_ = 0;
    } else if (QTETimer >= QTETimeList::time3 && effect->activeSelf()) {
        for (const char* n : {"effectAnim1", "effectAnim2", "effectAnim3"}) UITween::HideTween(n);
        effect->SetActive(false);
        effectClock_ = -1;
    }
    // A negative clock means no sequence is running. Comparing the time before and after the step
    // fires each tween once as its mark is crossed: with time1 at 0.15, going from 0.14 to 0.156
    // starts effectAnim2. One long frame can cross both marks and still starts them in order.
    if (effectClock_ >= 0) {
        float before = effectClock_;
        effectClock_ += Time::unscaledDeltaTime();
        if (before < time1 && effectClock_ >= time1) UITween::ShowTween("effectAnim2");
        if (before < time2 && effectClock_ >= time2) {
            UITween::ShowTween("effectAnim3");
            effectClock_ = -1;
        }
    }
}

// Plays the same sequence without a gauge. Its delays are fixed here, so changing time1 or time2
// does not affect it, and the strings must match the method names registered in Reflect.
void stuntimageType::Test() {
    if (effect) effect->SetActive(true);
    UITween::ShowTween("effectAnim1");
    Invoke("Test1", 0.15f);
    Invoke("Test2", 0.3f);
}
void stuntimageType::Test1() { UITween::ShowTween("effectAnim2"); }
void stuntimageType::Test2() { UITween::ShowTween("effectAnim3"); }

void stuntimageType::Reflect(TypeInfo<stuntimageType>& t) {
    t.field("imageSlot", &stuntimageType::imageSlot)
        .field("ImageType", &stuntimageType::ImageType)
        .field("QTETimer", &stuntimageType::QTETimer)
        .field("effect", &stuntimageType::effect)
        .field("time1", &stuntimageType::time1)
        .field("time2", &stuntimageType::time2)
        .method("Test", &stuntimageType::Test)
        .method("Test1", &stuntimageType::Test1)
        .method("Test2", &stuntimageType::Test2);
}

ENGINE_COMPONENT(stuntimageType)

// ---- test panel ----

namespace {
// A whole field as a number; false for empty, partial or out-of-range text.
bool ParseNumber(const std::string& s, double& out, bool integer) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = integer ? static_cast<double>(std::strtol(s.c_str(), &end, 10)) : std::strtod(s.c_str(), &end);
    // The end pointer must reach the terminator, so "12px" fails, as does "3.0" when an integer is
    // wanted. The range also rejects NaN and overflowed results, and keeps the later cast to int
    // within bounds. The output may have been written even when the result is false.
    return end && *end == '\0' && out >= 0 && out < 1e6;
}
}  // namespace

void StuntButtonActionTest::ShowTestPannel() {
    if (!stuntUiControl) return;
    // Stops the controller's pending condition check while values are being edited; a successful
    // OnSubMit calls it again.
    stuntUiControl->Kill("CheckStuntCondition");
    if (auto& s = stuntUiControl->currentStuntData) {
        if (buttonCountText) buttonCountText->SetText(std::to_string(s->buttonCount()));
        if (buttonResponseTimeText) buttonResponseTimeText->SetText(std::to_string(s->totalResponseTime()));
        if (randomDistance) randomDistance->SetText(std::to_string(s->randomDistance()));
        if (centerMaxDistance) centerMaxDistance->SetText(std::to_string(s->centerMaxDistance()));
    }
    // A panel tween already in motion is left to finish, so a request made during it has no
    // effect.
    if (!pannelTween.empty() && !UITween::GetIsTweening(pannelTween)) UITween::ShowTween(pannelTween);
}

void StuntButtonActionTest::CloseTestPannel() {
    if (!pannelTween.empty() && !UITween::GetIsTweening(pannelTween)) UITween::HideTween(pannelTween);
}

bool StuntButtonActionTest::OnSubMit() {
    if (!stuntUiControl || !stuntUiControl->currentStuntData) return false;
    double count = 0, response = 0, distance = 0, centre = 0;
    // All four fields are parsed before anything is stored, so one bad field leaves the stunt data
    // as it was.
    bool ok = buttonCountText && buttonResponseTimeText && randomDistance && centerMaxDistance &&
              ParseNumber(buttonCountText->text(), count, true) &&
              ParseNumber(buttonResponseTimeText->text(), response, false) &&
              ParseNumber(randomDistance->text(), distance, false) && ParseNumber(centerMaxDistance->text(), centre, false);
    int buttons = static_cast<int>(stuntUiControl->stuntButtonList.size());
    // The count is also limited by the buttons that exist: with five in the list, 0 and 6 are
    // refused although both parse as numbers.
    if (!ok || count < 1 || count > buttons) {
        Log::Warning("Stunt test panel: not stored, each field needs a number (1.." + std::to_string(buttons) +
                         " buttons)",
                     this);
        return false;
    }
    auto& s = stuntUiControl->currentStuntData;
    s->set_buttonCount(static_cast<int>(count));
    s->set_totalResponseTime(static_cast<float>(response));
    s->set_randomDistance(static_cast<float>(distance));
    s->set_centerMaxDistance(static_cast<float>(centre));
    // The delayed call captures its own reference and tests it when it runs, because the
    // controller may be gone by then.
    Ref<StuntUIControl> c = stuntUiControl;
    c->After("", 1, true, [c] {
        if (c) c->CheckStuntCondition();
    });
    CloseTestPannel();
    return true;
}

void StuntButtonActionTest::TestStuntAction() {
    if (!stuntUiControl || !stuntUiControl->currentStuntData) return;
    // The configure is held as a more general type, so the cast picks out the kind that can play
    // an action; with another kind or none, nothing happens.
    if (auto* p = dynamic_cast<StuntSkillConfigure*>(stuntUiControl->motoStuntSkillConfigure.get()))
        p->OnCurrentAction(stuntUiControl->currentStuntData, true);
}

void StuntButtonActionTest::Reflect(TypeInfo<StuntButtonActionTest>& t) {
    t.field("stuntUiControl", &StuntButtonActionTest::stuntUiControl)
        .field("buttonCountText", &StuntButtonActionTest::buttonCountText)
        .field("buttonResponseTimeText", &StuntButtonActionTest::buttonResponseTimeText)
        .field("randomDistance", &StuntButtonActionTest::randomDistance)
        .field("centerMaxDistance", &StuntButtonActionTest::centerMaxDistance)
        .field("pannelTween", &StuntButtonActionTest::pannelTween)
        .method("ShowTestPannel", &StuntButtonActionTest::ShowTestPannel)
        .method("CloseTestPannel", &StuntButtonActionTest::CloseTestPannel)
        .method("OnSubMit", &StuntButtonActionTest::OnSubMit)
        .method("TestStuntAction", &StuntButtonActionTest::TestStuntAction);
}

ENGINE_COMPONENT(StuntButtonActionTest)
