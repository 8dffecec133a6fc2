/*
 * Keeps the number of new pictures in the preferences and mirrors it on a button with a text and a
 * dot. The count is static, so it can change while no button is alive; Start reads the stored
 * value back when one appears. Changes pass through SetElementCount, which clamps, stores and then
 * refreshes the live button. Clicking the button asks the screenshot manager to open the gallery.
 */
#include "world/screenshots/MobileScreenshotBrowerButton.h"

#include <algorithm>

#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tween.h"
#include "world/screenshots/MobileScreenshotManager.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotBrowerButton, "MobileScreenshot.MobileScreenshotBrowerButton")

namespace MobileScreenshot {

// Callers must test for null: there is no instance before the first Start, nor after the button
// has gone.
MobileScreenshotBrowerButton* MobileScreenshotBrowerButton::Instance() {
    MobileScreenshotBrowerButton* b = _instance.get();
    return b && b->IsAlive() ? b : nullptr;
}

void MobileScreenshotBrowerButton::Start() {
    _instance = this;
    if (!rootTransform) rootTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener holds a Ref and tests it, so a click after this component is destroyed does
        // nothing.
        engine::Ref<MobileScreenshotBrowerButton> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ShowScreenshotBrowser();
        });
    }
    elementCount = engine::Prefs::GetInt(kCountKey, 0);
    // The stored count appears at once, without a pop, since nothing new has arrived.
    FreshElementCount(true);
}

// Stops the tween so it does not go on scaling the dot after the button is gone.
void MobileScreenshotBrowerButton::OnDestroy() {
    if (dotTween_) dotTween_->Kill();
}

void MobileScreenshotBrowerButton::ShowScreenshotBrowser() {
    if (auto* m = MobileScreenshotManager::Instance()) m->Show(0);
}

// Passes the current count to Show, where the plain variant passes 0.
void MobileScreenshotBrowerButton::ShowScreenshotBrowserWithIndex() {
    if (auto* m = MobileScreenshotManager::Instance()) m->Show(elementCount);
}

int MobileScreenshotBrowerButton::GetElementCount() { return elementCount; }

void MobileScreenshotBrowerButton::SetElementCount(int n) {
    elementCount = std::max(0, n);
    engine::Prefs::SetInt(kCountKey, elementCount);
    if (auto* b = Instance()) b->FreshElementCount(false);
}

// If 4 is stored and no button has started, elementCount is still 0, yet adding 1 gives 5.
void MobileScreenshotBrowerButton::AddElementCount(int n) {
    // The stored count is the truth even before any button has started this run.
    SetElementCount(engine::Prefs::GetInt(kCountKey, elementCount) + n);
}

void MobileScreenshotBrowerButton::ClearElementCount() { SetElementCount(0); }

// Takes a bool; an int argument picks the static overload instead, which sets the count.
void MobileScreenshotBrowerButton::FreshElementCount(bool withoutTween) {
    if (targetElementCountText) targetElementCountText->SetText(std::to_string(elementCount));
    engine::Transform* dot = dotFlag.get();
    if (!dot) return;
    // Only one tween may drive the dot's scale, so the old one ends before the next is chosen.
    if (dotTween_) dotTween_->Kill();
    dotTween_.reset();
    if (elementCount == 0) {
        if (withoutTween) dot->SetLocalScale(engine::Vector3::zero());
        else dotTween_ = engine::Tween::Scale(dot, 0.0f, 0.2f)->SetUpdate(true);
    } else if (withoutTween) {
        dot->SetLocalScale(engine::Vector3::one());
    } else if (dot->localScale() != engine::Vector3::one()) {
        // The dot is hidden or was caught in mid-tween, so it grows to full size from wherever it
        // is.
        dotTween_ = engine::Tween::Scale(dot, 1.0f, 0.5f)->SetEase(engine::Ease::OutBack)->SetUpdate(true);
    } else {
        // Already at full size, the dot pulses to 1.2 and back, 0.4 seconds in all.
        dotTween_ = engine::Tween::Scale(dot, 1.2f, 0.2f)->SetLoops(2, engine::LoopType::Yoyo)->SetUpdate(true);
    }
}

void MobileScreenshotBrowerButton::Reset() { rootTransform = dynamic_cast<engine::RectTransform*>(transform()); }

void MobileScreenshotBrowerButton::Reflect(engine::TypeInfo<MobileScreenshotBrowerButton>& t) {
    t.field("dotFlag", &MobileScreenshotBrowerButton::dotFlag)
        .field("targetElementCountText", &MobileScreenshotBrowerButton::targetElementCountText)
        .field("rootTransform", &MobileScreenshotBrowerButton::rootTransform)
        .method("ShowScreenshotBrowser", &MobileScreenshotBrowerButton::ShowScreenshotBrowser)
        .method("ShowScreenshotBrowserWithIndex", &MobileScreenshotBrowerButton::ShowScreenshotBrowserWithIndex)
        .method("Reset", &MobileScreenshotBrowerButton::Reset);
}

}  // namespace MobileScreenshot
