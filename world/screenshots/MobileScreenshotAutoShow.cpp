/*
 * Opens a panel for a freshly taken picture and closes it again by flight, slide or fade.
 * ShowWithCheck starts a showing, and saving or discarding then starts tweens whose last callback
 * goes through Finish to EndAnimation and Hide(true). In auto-hide mode Update does the same work
 * by countdown, starting the flight and fading the panel meanwhile. Callbacks carry the number of
 * the showing they began in, so a late one cannot close a newer picture. Hide(true) is where a
 * showing really ends: it deactivates the panel, restores time and unlocks the manager.
 */
#include "world/screenshots/MobileScreenshotAutoShow.h"

#include <algorithm>
#include <filesystem>

#include "core/time/TimeManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "world/screenshots/MobileScreenshotBrowerButton.h"
#include "world/screenshots/MobileScreenshotElement.h"
#include "world/screenshots/MobileScreenshotManager.h"

ENGINE_COMPONENT_AS(MobileScreenshot::MobileScreenshotAutoShow, "MobileScreenshot.MobileScreenshotAutoShow")

namespace MobileScreenshot {

using engine::Tween;
using engine::Vector3;

namespace {
// Length of the rectangle's diagonal, used to compare sizes whatever their proportions: 300 by 400
// gives 500. A null rectangle gives 0, which the caller must not divide by.
float Diagonal(engine::RectTransform* rt) {
    if (!rt) return 0;
    engine::Rect r = rt->rect();
    return std::sqrt(r.width * r.width + r.height * r.height);
}
}  // namespace

void MobileScreenshotAutoShow::Awake() { Remember(); }

// Records the rest pose and mask colour that EndAnimation puts back. It works only once, since a
// later call could record a pose in mid-flight. With autoHide the rest position is forced to zero
// and applied at once.
void MobileScreenshotAutoShow::Remember() {
    if (remembered_) return;
    remembered_ = true;
    if (animationRoot) {
        initLocalPosition = animationRoot->localPosition();
        initLocalScale = animationRoot->localScale();
        if (autoHide) {
            initLocalPosition = Vector3::zero();
            animationRoot->SetLocalPosition(initLocalPosition);
        }
    }
    if (bgMask) initBgMaskColor = bgMask->color();
}

bool MobileScreenshotAutoShow::ShowWithCheck(const std::shared_ptr<ScreenshotData>& record) {
    if (!browerButton) browerButton = MobileScreenshotBrowerButton::Instance();
    if (!enableAutoShow || ScreenshotData::IsNullOrEmpty(record)) return false;
    // Needed before the first tween moves anything, in case Awake has not run yet.
    Remember();
    if (animating_) {
        // The last picture is still flying out: land it now so the new one starts clean.
        if (animationRoot) Tween::Complete(animationRoot.get());
        // Fallback for when completing the tweens did not lead to EndAnimation; the picture is not
        // counted here. All of this comes before showing_ is raised, because the old callback
        // carries the old number and Finish would otherwise treat it as stale.
        if (animating_) EndAnimation(false);
    }
    open_ = true;
    int showing = ++showing_;
    if (delayShow > 0) {
        engine::Ref<MobileScreenshotAutoShow> self(this);
        Tween::DelayedCall(
            delayShow,
            [self, showing] {
                // A preview closed or shown again in the meantime is not opened by a stale call.
                if (self && self->open_ && self->showing_ == showing) self->gameObject()->SetActive(true);
            },
            true);
    } else {
        gameObject()->SetActive(true);
    }
    // The previous close left the alpha at 0, so it has to be raised for every showing.
    if (canvasGroup) canvasGroup->SetAlpha(1);
    if (showElement) showElement->Load(record);
    intervalLeft = autoHideShowDuration;
    if (autoHide) {
        // With the default duration of 2 the picture stays for 4 seconds before it saves itself.
        // The buttons are switched off on each showing because EndAnimation switches them back on.
        intervalLeft = 2 * autoHideShowDuration;
        for (auto& b : buttons)
            if (b) b->SetActive(false);
    }
    return true;
}

// Auto-hide runs in three stages, one per frame at most: count down, fade, close. When the
// countdown ends, Hide(false) starts the save flight, and the following frames fade the group
// while the root is still flying.
void MobileScreenshotAutoShow::Update() {
    if (setTimeScale) TimeManager::scale(0);
    if (!autoHide) return;
    float dt = engine::Time::unscaledDeltaTime();
    if (intervalLeft > 0) {
        intervalLeft -= dt;
        if (intervalLeft <= 0) Hide(false);
        return;
    }
    if (canvasGroup && canvasGroup->alpha() > 0) {
        // The step is capped at 0.02 seconds so a long frame cannot swallow the fade. With
        // hideTweenDuration 0.5 one frame takes off at most 2 * 0.02 = 0.04, so a full fade needs
        // about 25 frames or more.
        canvasGroup->SetAlpha(std::max(0.0f, canvasGroup->alpha() - (1 / hideTweenDuration) * std::clamp(dt, 0.0f, 0.02f)));
        return;
    }
    Hide(true);
}

// Writes no file itself; the gallery count rises when the flight ends.
void MobileScreenshotAutoShow::SaveCurrentScreenshot() { BeginSaveAnimation(); }

void MobileScreenshotAutoShow::DiscardCurrentScreenshot() {
    // Once a save or discard is under way, a second press must not delete the file.
    if (animating_) return;
    if (showElement && !ScreenshotData::IsNullOrEmpty(showElement->data)) {
        std::error_code ec;
        // A file that is already missing is not an error here. A real failure is logged and the
        // preview still closes.
        std::filesystem::remove(showElement->data->path, ec);
        if (ec) engine::Log::Error("Screenshot: cannot delete " + showElement->data->path + ": " + ec.message());
    }
    BeginHideAnimation(false);
}

// Plays the flight: shrink and turn for d1, pause 0.2 seconds, then move, shrink and spin for d3.
// With the defaults that is 0.4 + 0.2 + 0.75 = 1.35 seconds. Without a root, or with an animation
// already running, nothing starts.
void MobileScreenshotAutoShow::BeginSaveAnimation() {
    if (!animationRoot || animating_) return;
    animating_ = true;
    HideBgAndButtons();
    engine::RectTransform* root = animationRoot.get();
    MobileScreenshotBrowerButton* button = browerButton ? browerButton.get() : MobileScreenshotBrowerButton::Instance();
    float s = maxAnimationLocalScale;
    // Used when no active gallery button exists: the save marker, or the world origin without one.
    Vector3 target = animationSavePosition ? animationSavePosition->position() : Vector3::zero();
    if (button && button->gameObject()->activeInHierarchy()) {
        auto* buttonRect = button->rootTransform ? button->rootTransform.get()
                                                 : dynamic_cast<engine::RectTransform*>(button->transform());
        float own = Diagonal(root);
        // Shrinks the picture to about twice the button's size. A button diagonal of 100 and a
        // picture diagonal of 1600 give 0.125; a button of 300 would give 0.375 and is held at the
        // default limit of 0.25. The limit must not go below 0.01, since std::clamp needs ordered
        // bounds.
        s = own > 0 ? std::clamp(2 * Diagonal(buttonRect) / own, 0.01f, maxAnimationLocalScale) : maxAnimationLocalScale;
        target = button->transform()->position();
    }
    float d1 = saveAnimationDurationVector.x, d2 = saveAnimationDurationVector.y, d3 = saveAnimationDurationVector.z;
    float r1 = saveAnimationRotationValueVector.x, r2 = saveAnimationRotationValueVector.y,
          r3 = saveAnimationRotationValueVector.z;
    // Clears older tweens on the root first, so they do not compete with the new ones for its
    // position and scale.
    Tween::Kill(root);
    Tween::Scale(root, s, d1)->SetUpdate(true);
    Tween::LocalRotate(root, Vector3(0, 0, r1), d1, engine::RotateMode::LocalAxisAdd)->SetUpdate(true);
    if (animationSaveInitPosition) Tween::Move(root, animationSaveInitPosition->position(), d1)->SetUpdate(true);
    float later = d1 + 0.2f;
    Tween::Move(root, target, d3)->SetDelay(later)->SetEase(saveMoveTweenType)->SetUpdate(true);
    Tween::Scale(root, s * 0.125f, d3)->SetDelay(later)->SetEase(saveMoveTweenType)->SetUpdate(true);
    Tween::LocalRotate(root, Vector3(0, 0, r2), d2, engine::RotateMode::LocalAxisAdd)
        ->SetDelay(later)
        ->SetEase(saveMoveTweenType)
        ->SetUpdate(true);
    engine::Ref<MobileScreenshotAutoShow> self(this);
    int showing = showing_;
    // The last spin starts at later + d2 and lasts d3 - d2, so it ends together with the move: 0.6
    // + 0.25 + 0.5 = 1.35 with the defaults. That is why the completion callback hangs on this
    // tween, and why d3 should stay larger than d2.
    Tween::LocalRotate(root, Vector3(0, 0, r3), d3 - d2, engine::RotateMode::LocalAxisAdd)
        ->SetDelay(later + d2)
        ->SetEase(saveMoveTweenType)
        ->SetUpdate(true)
        ->OnComplete([self, showing] {
            if (self) self->Finish(true, showing);
        });
}

// Slides the root to the hide marker in half of autoHideShowDuration, 1 second by default. Without
// a marker the target is its present position, so the tween only delays the close. saveFlag
// decides whether the picture is counted at the end.
void MobileScreenshotAutoShow::BeginHideAnimation(bool saveFlag) {
    if (!animationRoot || animating_) return;
    animating_ = true;
    HideBgAndButtons();
    Vector3 target = animationHidePosition ? animationHidePosition->position() : animationRoot->position();
    engine::Ref<MobileScreenshotAutoShow> self(this);
    int showing = showing_;
    Tween::Kill(animationRoot.get());
    Tween::Move(animationRoot.get(), target, autoHideShowDuration * 0.5f)
        ->SetUpdate(true)
        ->OnComplete([self, saveFlag, showing] {
            if (self) self->Finish(saveFlag, showing);
        });
}

void MobileScreenshotAutoShow::HideBgAndButtons() {
    if (engine::Image* bg = bgMask.get()) {
        engine::Ref<engine::Image> ref(bg);
        // The mask is captured as a Ref and tested on each call because it may be gone before the
        // tween ends. SetTarget ties the tween to the image, which lets EndAnimation kill it by
        // that pointer.
        Tween::To([ref] { return ref ? ref->color().a : 0.0f; },
                  [ref](float a) {
                      if (!ref) return;
                      engine::Color c = ref->color();
                      c.a = a;
                      ref->SetColor(c);
                  },
                  0.0f, autoHideShowDuration * 0.25f)
            ->SetTarget(bg)
            ->SetUpdate(true);
    }
    for (auto& b : buttons)
        if (b) b->SetActive(false);
}

// Compares the number captured at the start of the animation with the current one. A flight begun
// in showing 3 that lands during showing 4 still adds its picture but does not touch the panel.
void MobileScreenshotAutoShow::Finish(bool addElementFlag, int showing) {
    if (showing != showing_) {
        // A newer picture is on show: count this one, leave the new one alone.
        if (addElementFlag) MobileScreenshotBrowerButton::AddElementCount(1);
        return;
    }
    EndAnimation(addElementFlag);
}

void MobileScreenshotAutoShow::EndAnimation(bool addElementFlag) {
    engine::Log::Info("EndShowAnimation");
    animating_ = false;
    if (addElementFlag) MobileScreenshotBrowerButton::AddElementCount(1);
    // Closing comes before the reset below, so the jump back to the rest pose is not seen. If the
    // auto-hide fade has already closed the panel, this call does nothing.
    Hide(true);
    for (auto& b : buttons)
        if (b) b->SetActive(true);
    if (bgMask) {
        // A mask fade still running would overwrite the restored colour.
        Tween::Kill(bgMask.get());
        bgMask->SetColor(initBgMaskColor);
    }
    if (animationRoot) {
        Tween::Kill(animationRoot.get());
        animationRoot->SetLocalPosition(initLocalPosition);
        animationRoot->SetLocalScale(initLocalScale);
        animationRoot->SetLocalRotation(engine::Quaternion::identity());
    }
}

// With false this is only a request: auto-hide starts the save flight, otherwise just the
// countdown is zeroed. With true the panel closes at once.
void MobileScreenshotAutoShow::Hide(bool withoutTween) {
    if (!withoutTween) {
        if (autoHide) BeginSaveAnimation();
        else intervalLeft = 0;
        return;
    }
    // The close runs once per showing: the auto-hide fade and the end of the flight both ask.
    if (!open_) return;
    open_ = false;
    if (canvasGroup) canvasGroup->SetAlpha(0);
    gameObject()->SetActive(false);
    if (setTimeScale) TimeManager::scale(1);
    // This class releases the manager's lock only here, so each way of closing a preview has to
    // end in Hide(true).
    if (MobileScreenshotManager* m = MobileScreenshotManager::_instance.get()) m->UnlockScreenshotProcess();
}

void MobileScreenshotAutoShow::Reset() { gameObject()->name = "MobileScreenshotAutoShow"; }

// Exposes the settings and the button handlers by name. Run-time state such as intervalLeft and
// the remembered pose is left out.
void MobileScreenshotAutoShow::Reflect(engine::TypeInfo<MobileScreenshotAutoShow>& t) {
    t.field("enableAutoShow", &MobileScreenshotAutoShow::enableAutoShow)
        .field("autoHideShowDuration", &MobileScreenshotAutoShow::autoHideShowDuration)
        .field("showElement", &MobileScreenshotAutoShow::showElement)
        .field("hideTweenDuration", &MobileScreenshotAutoShow::hideTweenDuration)
        .field("canvasGroup", &MobileScreenshotAutoShow::canvasGroup)
        .field("delayShow", &MobileScreenshotAutoShow::delayShow)
        .field("autoHide", &MobileScreenshotAutoShow::autoHide)
        .field("setTimeScale", &MobileScreenshotAutoShow::setTimeScale)
        .field("browerButton", &MobileScreenshotAutoShow::browerButton)
        .field("maxAnimationLocalScale", &MobileScreenshotAutoShow::maxAnimationLocalScale)
        .field("animationRoot", &MobileScreenshotAutoShow::animationRoot)
        .field("animationHidePosition", &MobileScreenshotAutoShow::animationHidePosition)
        .field("animationSavePosition", &MobileScreenshotAutoShow::animationSavePosition)
        .field("animationSaveInitPosition", &MobileScreenshotAutoShow::animationSaveInitPosition)
        .field("buttons", &MobileScreenshotAutoShow::buttons)
        .field("bgMask", &MobileScreenshotAutoShow::bgMask)
        .field("saveAnimationDurationVector", &MobileScreenshotAutoShow::saveAnimationDurationVector)
        .field("saveAnimationRotationValueVector", &MobileScreenshotAutoShow::saveAnimationRotationValueVector)
        .field("saveMoveTweenType", &MobileScreenshotAutoShow::saveMoveTweenType)
        .method("SaveCurrentScreenshot", &MobileScreenshotAutoShow::SaveCurrentScreenshot)
        .method("DiscardCurrentScreenshot", &MobileScreenshotAutoShow::DiscardCurrentScreenshot)
        .method("Reset", &MobileScreenshotAutoShow::Reset);
}

}  // namespace MobileScreenshot
