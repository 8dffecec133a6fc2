/*
 * Turns a component's stored poses into a tween or an immediate snap, and handles what follows
 * when the tween ends. CurrentProperty picks the animated property, HasPiece checks that the
 * object can carry it, and then PlayPose or SnapToPose acts on it; kinds outside the shared five
 * go to the derived class's hooks. A finished tween calls the virtual TweenOver, from which
 * RunChain may play another tween name, at once or after a delay. Callbacks that run later hold a
 * Ref instead of a raw pointer, because the component may be destroyed before they fire.
 */
#include "ui/tween/UITweenCore.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/tween/Tween.h"

using engine::Log;
using engine::TweenHandle;

namespace {
// Used for the warning text only. Scale and Rotate need no case, as HasPiece never refuses them.
const char* PieceName(UITweenCore::Property p, bool isSprite) {
    switch (p) {
        case UITweenCore::Property::Position:
        case UITweenCore::Property::RectSize: return "RectTransform";
        case UITweenCore::Property::Color:
        case UITweenCore::Property::ColorGradient: return isSprite ? "SpriteRenderer" : "Graphic";
        case UITweenCore::Property::CanvasGroupAlpha: return "CanvasGroup";
        case UITweenCore::Property::FillAmount: return "Image";
        default: return "piece";
    }
}
}  // namespace

engine::RectTransform* UITweenCore::GetRectTrandform() {
    // A failed cast is not remembered: on an object with a plain transform the lookup is repeated
    // at each call.
    if (!rectTransform) rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return rectTransform.get();
}

engine::Graphic* UITweenCore::GetImage() {
    if (!image) image = GetComponent<engine::Graphic>();
    return image.get();
}

bool UITweenCore::HasPiece(Property p) {
    switch (p) {
        // With isTransfromPosition the plain local position is used, so no layout rectangle is
        // required.
        case Property::Position: return isTransfromPosition || GetRectTrandform();
        case Property::Scale:
        case Property::Rotate: return true;
        case Property::RectSize: return GetRectTrandform() != nullptr;
        case Property::Color: return isSprite ? SpriteTarget() != nullptr : GetImage() != nullptr;
        default: return HasOwnPiece(p);
    }
}

void UITweenCore::WarnMissing(Property p) {
    // Once per component: by-name calls would repeat it at every button press.
    if (warnedMissing_) return;
    // Set for the component's lifetime, so a later warning about another property is dropped too.
    warnedMissing_ = true;
    Log::Warning(GetTypeName() + " '" + tweenName + "' on '" + gameObject()->name + "' has no " +
                     PieceName(p, isSprite) + " to animate; it is skipped",
                 this);
}

bool UITweenCore::WritePose(Pose pose) {
    Property p;
    if (!CurrentProperty(p) || !HasPiece(p)) return false;
    // Generic because the poses come as Vector3, Vector2 and Color; one lambda picks from all
    // three.
    auto pick = [pose](const auto& start, const auto& target, const auto& hide) {
        return pose == Pose::ShowStart ? start : pose == Pose::ShowTarget ? target : hide;
    };
    switch (p) {
        case Property::Position: {
            engine::Vector3 v = pick(showStartPosition, showTargetPosition, hidePosition);
            // The same stored vector is read as a local position or as an anchored one, depending
            // on the flag. PlayPose makes the same choice, so the snap and the tween stay in one
            // coordinate system.
            if (isTransfromPosition) transform()->SetLocalPosition(v);
            else GetRectTrandform()->SetAnchoredPosition3D(v);
            break;
        }
        case Property::Scale: transform()->SetLocalScale(pick(showStartScale, showTargetScale, hideScale)); break;
        case Property::Rotate:
            transform()->SetLocalEulerAngles(pick(showStartAngle, showTargetAngle, hideAngle));
            break;
        case Property::RectSize: GetRectTrandform()->SetSizeDelta(pick(showStartSize, showTargetSize, hideSize)); break;
        case Property::Color: {
            engine::Color c = pick(showStartColor, showTargetColor, hideColor);
            if (isSprite) SpriteTarget()->SetColor(c);
            else GetImage()->SetColor(c);
            break;
        }
        default: WriteOwnPose(p, pose); break;
    }
    return true;
}

// Checks come first, so an unknown type or a missing piece changes nothing on the object. The from
// pose is written at once, ahead of the delay: with a showDelayTime of 0.3 the object waits those
// 0.3 seconds in its start pose.
TweenHandle UITweenCore::PlayPose(bool show, bool writeFrom) {
    Property p;
    if (!CurrentProperty(p)) {
        Log::Warning(GetTypeName() + " '" + tweenName + "' has an unknown tween type; nothing is animated", this);
        return nullptr;
    }
    if (!HasPiece(p)) {
        WarnMissing(p);
        return nullptr;
    }
    // A hide begins from the shown pose, a show from its start pose.
    if (writeFrom) WritePose(show ? Pose::ShowStart : Pose::ShowTarget);
    // Read only by TweenOwnPose; the shared kinds choose their end value from show directly.
    const Pose to = show ? Pose::ShowTarget : Pose::Hide;
    const float duration = show ? showTime : hideTime;
    TweenHandle h;
    switch (p) {
        case Property::Position: {
            const engine::Vector3 v = show ? showTargetPosition : hidePosition;
            h = isTransfromPosition ? engine::Tween::LocalMove(transform(), v, duration)
                                    : engine::CanvasTweens::AnchorPos3D(GetRectTrandform(), v, duration);
            break;
        }
        case Property::Scale: h = engine::Tween::Scale(transform(), show ? showTargetScale : hideScale, duration); break;
        case Property::Rotate:
            h = engine::Tween::LocalRotate(transform(), show ? showTargetAngle : hideAngle, duration,
                                           engine::RotateMode::Fast);
            break;
        case Property::RectSize:
            h = engine::CanvasTweens::SizeDelta(GetRectTrandform(), show ? showTargetSize : hideSize, duration);
            break;
        case Property::Color: {
            const engine::Color c = show ? showTargetColor : hideColor;
            h = isSprite ? engine::CanvasTweens::ColorTo(SpriteTarget(), c, duration)
                         : engine::CanvasTweens::ColorTo(GetImage(), c, duration);
            break;
        }
        default: h = TweenOwnPose(p, to, duration); break;
    }
    // Leaves before isTweening is set. Without a live tween there would be no completion to clear
    // the flag again.
    if (!h || !h->IsActive()) return nullptr;
    engine::Ref<UITweenCore> self(this);
    h->SetDelay(show ? showDelayTime : hideDelayTime)
        ->SetLoops(show ? showLoopTime : hideLoopTime, show ? showLoopType : hideLoopType)
        ->SetUpdate(ignoreTimeScale)
        ->SetRelative(isRelated)
        ->OnComplete([self] {
            if (UITweenCore* c = self.get()) c->TweenOver();
        });
    // True from here on, so the delay before the motion also counts as tweening.
    isTweening = true;
    const bool useCurve = show ? useShowAnmation : useHideAnmation;
    if (useCurve) h->SetEase(show ? showAnimationCurve : hideAnimationgCurve);
    else h->SetEase(show ? showEase : hideEase);
    return h;
}

// The order matters: a tween still running would overwrite the pose on its next step, so it is
// stopped first. A stopped tween does not complete, so TweenOver and its chain do not run and
// isTweening is cleared by hand.
bool UITweenCore::SnapToPose(Pose pose) {
    Property p;
    if (!CurrentProperty(p)) return false;
    if (!HasPiece(p)) {
        WarnMissing(p);
        return false;
    }
    switch (p) {
        case Property::Position:
        case Property::Scale:
        // Tweens are stopped by target, not by kind, so those sharing this transform as their
        // target stop together.
        case Property::Rotate: engine::Tween::Kill(transform()); break;
        case Property::RectSize: engine::Tween::Kill(GetRectTrandform()); break;
        case Property::Color:
            if (isSprite) engine::Tween::Kill(SpriteTarget());
            else engine::Tween::Kill(GetImage());
            break;
        default: StopOwnTweens(p); break;
    }
    WritePose(pose);
    isTweening = false;
    return true;
}

// The live component is handed to fn as an argument, so callers need not capture a pointer that
// could dangle.
void UITweenCore::Later(float seconds, std::function<void(UITweenCore&)> fn, bool unscaled) {
    engine::Ref<UITweenCore> self(this);
    engine::Tween::DelayedCall(
        seconds,
        [self, fn = std::move(fn)] {
            // A component destroyed meanwhile gets nothing.
            if (UITweenCore* c = self.get()) fn(*c);
        },
        unscaled);
}

void UITweenCore::SendMessageLater(const std::string& message, float delay) {
    Later(
        delay,
        [message](UITweenCore& c) {
            // An object with no handler for the message is acceptable, so none is required.
            c.gameObject()->SendMessage(message, {}, engine::SendMessageOptions::DontRequireReceiver);
        },
        ignoreTimeScale);
}

void UITweenCore::RunChain() {
    // A chained name alone does nothing; this switch must be on as well.
    if (!useTweenOverCall) return;
    engine::Ref<UITweenCore> self(this);
    // The state as the tween ends decides both chains. Read afresh after the show chain, a
    // component that chains a hide of its own name would run its hide chain too, and a blink
    // (show -> hide itself -> show itself) would double its tweens every cycle.
    const bool shown = isShow;
    const bool hidden = isHide;
    if (shown && !ShowOverNextIDToPlayer.empty()) {
        // A delay of exactly 0 plays the next name inside the completion callback. Other values go
        // through Later, which drops the call if this component dies first.
        if (ShowOverNextIDToPlayerDelay == 0) ShowOverPlayNextTween();
        else Later(ShowOverNextIDToPlayerDelay, [](UITweenCore& c) { c.ShowOverPlayNextTween(); }, ignoreTimeScale);
    }
    // The show chain can destroy this component, and the lines below read its members.
    if (!self) return;
    if (hidden && !HideOverNextIDToPlayer.empty()) {
        if (HideOverNextIDToPlayerDelay == 0) HideOverPlayNextTween();
        else Later(HideOverNextIDToPlayerDelay, [](UITweenCore& c) { c.HideOverPlayNextTween(); }, ignoreTimeScale);
    }
}

void UITweenCore::ShowOverPlayNextTween() {
    const std::string name = ShowOverNextIDToPlayer;  // the walk may outlive this component
    // The flag selects what happens to the chained name: true shows it, false hides it.
    PlayName(name, showOverIsUseShow);
}

void UITweenCore::HideOverPlayNextTween() {
    // Copied because PlayName takes a reference, and the member string would vanish with the
    // component.
    const std::string name = HideOverNextIDToPlayer;
    PlayName(name, HideOverIsUseShow);
}
