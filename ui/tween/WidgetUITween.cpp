/*
 * Plays, snaps and records the poses of one animated property per component, and lets callers
 * address components singly, by list or by name. Show and Hide set the state flags and start a
 * tween, while the Set methods jump to a pose without one. TweenOver closes a run: one-shot
 * callback, end event, root switching, then the chain. By-name calls walk totalTweenList, which
 * OnEnable and OnDisable maintain, so a disabled component can be reached by pointer or list but
 * not by name. Callbacks, listeners and root activation may destroy the component, which is why
 * several methods hold a Ref to themselves and test it after such steps.
 */
#include "ui/tween/WidgetUITween.h"

#include <algorithm>
#include <sstream>
#include <unordered_set>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/loop/GameLoop.h"
#include "engine/time/Time.h"
#include "engine/canvastween/CanvasTweens.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT_AS(Tolvane::Widget::UITween, "Tolvane.Widget.UITween")

namespace Tolvane::Widget {

using engine::Log;
using engine::Ref;

namespace {
// A world reset starts a new registry.
[[maybe_unused]] const int kRegistryReset = engine::GameLoop::AddResetHook([] { UITween::totalTweenList.clear(); });

// Shared null answer of the single-item statics: they log the current engine time and return
// without touching any component.
void NullItem() {
    std::ostringstream out;
    out << "Target Item is null. --> " << engine::Time::time();
    Log::Error(out.str());
}

// Entries of a caller's list in order; null entries are skipped.
void ForEachListed(const UITween::List& list, const std::function<void(UITween&)>& fn) {
    // The copy keeps the iteration valid when fn changes the caller's list, for instance when that
    // list is totalTweenList itself and a Show enables another component. Entries destroyed by an
    // earlier fn read as null by the time they are reached and are skipped.
    const UITween::List snapshot = list;
    for (const Ref<UITween>& entry : snapshot)
        if (UITween* t = entry.get()) fn(*t);
}
}  // namespace

// ---- lifecycle ----

void UITween::Awake() {
    isTweening = false;
    // Brings rootTarget in line with the flags the component starts with. With neither isShow nor
    // isHide set, the root keeps its state.
    SetActive();
}

// The search keeps a component from being entered twice. Since OnDisable takes it out, enabling it
// again puts it at the end of the order, not back in its old place.
void UITween::OnEnable() {
    if (std::find(totalTweenList.begin(), totalTweenList.end(), this) == totalTweenList.end())
        totalTweenList.emplace_back(this);
}

// Also sweeps out entries whose component is gone. Entries behind the removed ones move forward,
// and ForEachNamed has to cope with that when it happens in the middle of a walk.
void UITween::OnDisable() {
    std::erase_if(totalTweenList, [this](const Ref<UITween>& r) { return r.get() == this || !r; });
}

// autoPlay shows this component alone; autoPlayThisID goes through the registry and shows every
// enabled component with the same tweenName. The Ref is tested in between because the first Show
// can end in this component's destruction, after which tweenName must not be read.
void UITween::Start() {
    Ref<UITween> self(this);
    if (autoPlay) Show();
    if (self && autoPlayThisID) ShowTween(tweenName, true);
}

void UITween::OnDestroy() {
    // Only the last tween started; earlier ones and pending calls run out on their own.
    if (waitForDestroyTweener) waitForDestroyTweener->Kill();
    waitForDestroyTweener.reset();
}

// ---- kinds ----

bool UITween::CurrentProperty(Property& out) const {
    // The cast relies on Property using the same numbers as UITweenType, so a kind added or moved
    // in one enum needs the same change in the other. Values outside 0 to 7 return false and leave
    // out unset; StorePose then does nothing.
    const int v = static_cast<int>(tweenType);
    if (v < 0 || v > static_cast<int>(UITweenType::uiColorGradient)) return false;
    out = static_cast<Property>(v);
    return true;
}

// Answers for the three kinds this class animates itself; other kinds get false here. The getters
// look the component up on demand, so a piece added later is found.
bool UITween::HasOwnPiece(Property p) {
    switch (p) {
        case Property::CanvasGroupAlpha: return GetCanvasGroup() != nullptr;
        case Property::FillAmount: return GetUIImage() != nullptr;
        case Property::ColorGradient: return true;  // the position moves even with nothing to colour
        default: return false;
    }
}

// Writes at once, without a tween. With startAlpha 0, showTargetAlpha 1 and hideAlpha 0.2, the
// pose ShowTarget writes 1, ShowStart writes 0, and anything else falls through to the hide value
// of 0.2.
void UITween::WriteOwnPose(Property p, Pose pose) {
    auto pick = [pose](float start, float target, float hide) {
        return pose == Pose::ShowStart ? start : pose == Pose::ShowTarget ? target : hide;
    };
    switch (p) {
        case Property::CanvasGroupAlpha: AlphaValue(pick(startAlpha, showTargetAlpha, hideAlpha)); break;
        case Property::FillAmount: FillAmountValue(pick(startFillAmont, showTargetFillAmont, hideFillAmont)); break;
        case Property::ColorGradient:
            GradientValue(pick(showStartColorGradient, showTargetColorGradient, hideColorGradient));
            break;
        default: break;
    }
}

// Takes only a destination: ShowTarget picks the show value and any other pose the hide value, so
// ShowStart can't be used as a goal here. Kinds not handled here return a null handle.
engine::TweenHandle UITween::TweenOwnPose(Property p, Pose pose, float duration) {
    const bool target = pose == Pose::ShowTarget;
    switch (p) {
        case Property::CanvasGroupAlpha:
            return engine::CanvasTweens::Fade(GetCanvasGroup(), target ? showTargetAlpha : hideAlpha, duration);
        case Property::FillAmount:
            return engine::CanvasTweens::FillAmount(GetUIImage(), target ? showTargetFillAmont : hideFillAmont,
                                                    duration);
        case Property::ColorGradient: {
            // The two lambdas run for as long as the tween does, which may be longer than the
            // component lives. They therefore capture a Ref: once it is null, the getter gives 0
            // and the setter does nothing.
            Ref<UITween> self(this);
            return engine::Tween::To([self] { return self ? self->currentGradient : 0.0f; },
                                     [self](float v) {
                                         if (self) self->GradientValue(v);
                                     },
                                     target ? showTargetColorGradient : hideColorGradient, duration)
                ->SetTarget(this)
                ->SetId(static_cast<int64_t>(GetInstanceID()));
        }
        default: return nullptr;
    }
}

// The keys must match what TweenOwnPose animates. The gradient tween has no engine component of
// its own to be found by, so it carries this component as target and the instance id as id, and
// both are killed here.
void UITween::StopOwnTweens(Property p) {
    switch (p) {
        case Property::CanvasGroupAlpha: engine::Tween::Kill(GetCanvasGroup()); break;
        case Property::FillAmount: engine::Tween::Kill(GetUIImage()); break;
        case Property::ColorGradient:
            engine::Tween::Kill(this);
            engine::Tween::Kill(static_cast<int64_t>(GetInstanceID()));
            break;
        default: break;
    }
}

// Passes true, so components already in the wanted state play again instead of being skipped.
void UITween::PlayName(const std::string& name, bool show) {
    if (show) ShowTween(name, true);
    else HideTween(name, true);
}

// ---- instance operations ----

void UITween::Show() {
    // Activating the root can run other components' code, and that code may destroy this one.
    // After it no member may be touched until the Ref has been tested.
    Ref<UITween> self(this);
    if (engine::GameObject* root = rootTarget.get()) {
        root->SetActive(true);
        if (!self) return;
    }
    // The flags flip now, not when the delay has passed. A second ShowTween with ingorePreState
    // false therefore skips a component that is still waiting out showDelayTime.
    isShow = true;
    isHide = false;
    SendMessageLater("ZERUUIShow", showDelayTime);
    // The start event keeps real time even when the tween does not.
    Later(showDelayTime, [](UITweenCore& c) { static_cast<UITween&>(c).DoTweenStartEvent(); }, true);
    waitForDestroyTweener = PlayPose(true, !isRelated);
}

void UITween::Hide() {
    Ref<UITween> self(this);
    if (engine::GameObject* root = rootTarget.get()) {
        root->SetActive(true);  // the hide must be seen
        if (!self) return;
    }
    // Unlike Show, this schedules no start event. The root stays on while the hide plays, and gets
    // hideActive only when TweenOver calls SetActive.
    isShow = false;
    isHide = true;
    SendMessageLater("ZERUUIHide", hideDelayTime);
    waitForDestroyTweener = PlayPose(false, isHideFromTarget && !isRelated);
}

void UITween::SetShow() {
    Ref<UITween> self(this);
    // At its start pose a component counts as hidden, so a show that minds the state plays it.
    isShow = false;
    isHide = true;
    // Raised before the snap, so listeners still see the previous pose although the flags already
    // say hidden. A listener may destroy the component, hence the test that follows.
    DoTweenStartEvent();
    if (!self) return;
    SnapToPose(Pose::ShowStart);
    // Because isHide is set, the root gets hideActive, which is false by default: preparing a show
    // this way normally switches the root off, and Show turns it on again.
    SetActive();
}

// The finished shown state without a tween. It raises neither event and leaves OverCallBack armed.
void UITween::SetTarget() {
    isShow = true;
    isHide = false;
    SnapToPose(Pose::ShowTarget);
    SetActive();
}

void UITween::SetHide() {
    Ref<UITween> self(this);
    isShow = false;
    isHide = true;
    // The end event comes before the snap, so listeners see the pose that is about to be replaced.
    // OverCallBack is not run here; it stays armed for the next TweenOver.
    DoTweenOverEvent();
    if (!self) return;
    SnapToPose(Pose::Hide);
    SetActive();
}

void UITween::TweenOver() {
    Ref<UITween> self(this);
    if (OverCallBack) {
        // Taken out first: the callback may set the next one.
        std::function<void()> callback = std::move(OverCallBack);
        // A moved-from std::function has an unspecified state, so it is cleared explicitly.
        // Otherwise the test above could find it set on the next run, or a callback that arms
        // nothing new could leave a remnant behind.
        OverCallBack = nullptr;
        callback();
        if (!self) return;
    }
    DoTweenOverEvent();
    if (!self) return;
    // Cleared only after the callback and the end event, so GetIsTweening still reports this
    // component as running when they ask.
    isTweening = false;
    SetActive();
    if (!self) return;
    // The chain comes last, when the flag and the root have settled, so whatever it starts is not
    // overwritten by the steps above.
    RunChain();
}

void UITween::SetActive() {
    engine::GameObject* root = rootTarget.get();
    if (!root) return;
    // Switching the root on or off can destroy it, so the second call first tests this Ref. With
    // both flags set, hideActive is written last and wins; with neither set nothing is switched.
    Ref<engine::GameObject> keep(root);
    if (isShow) root->SetActive(showActive);
    if (keep && isHide) root->SetActive(hideActive);
}

// Each event has its own guard flag, so a start listener may still cause the end event, for
// example by calling SetHide.
void UITween::DoTweenStartEvent() { RaiseOnce(TweenStartEvent, raisingStartEvent_, "TweenStartEvent"); }
void UITween::DoTweenOverEvent() { RaiseOnce(TweenOverEvent, raisingOverEvent_, "TweenOverEvent"); }

void UITween::RaiseOnce(engine::Event<>& event, bool& raising, const char* what) {
    // A listener that snaps this tween again (SetShow from the start event, SetHide from the end
    // event) would raise the same event inside itself without end.
    if (raising) {
        // Only the nested event is dropped, not the operation that raised it. If a start listener
        // calls SetShow, the inner SetShow logs this warning, then goes on to snap the pose and
        // switch the root.
        Log::Warning(std::string(what) + " of '" + tweenName + "' raised again by its own listener; skipped", this);
        return;
    }
    Ref<UITween> self(this);
    raising = true;
    event.Invoke();
    // Reset through the Ref, because a listener may have destroyed the component and the flag with
    // it.
    if (self) raising = false;
}

// These five act on every registered component that shares tweenName, not just on this one. If
// this component is disabled, it is not among those reached, and an empty tweenName reaches none.
void UITween::ShowUIByName() { ShowTween(tweenName, true); }
void UITween::HideUIByName() { HideTween(tweenName, true); }
void UITween::SetUIShowByName() { SetTweenShow(tweenName); }
void UITween::SetUITargetByName() { SetTweenTarget(tweenName); }
void UITween::SetUIHideByName() { SetTweenHide(tweenName); }

void UITween::ShowAllThisName() {
    // This component's state decides for the whole name. Once it passes the test, all bearers
    // play, including those already shown.
    if (!isShow) ShowTween(tweenName, true);
}

void UITween::HideAllThisName() {
    if (!isHide) HideTween(tweenName, true);
}

void UITween::PerformOnHideTweens(std::function<void()> callBack) {
    if (callBack) {
        std::function<void()> before = std::move(OverCallBack);
        // Wraps the callback already set instead of replacing it, so repeated calls run in the
        // order they were made: after A and then B, the end of the hide runs A, then B. The whole
        // chain is armed before Hide starts, so it is in place however soon the hide ends.
        OverCallBack = [before = std::move(before), callBack = std::move(callBack)] {
            if (before) before();
            callBack();
        };
    }
    Hide();
}

// ---- pieces ----

engine::Image* UITween::GetUIImage() {
    // Looked up on first use and then cached. A missing image is searched for again on each call,
    // and a destroyed one reads as null and is looked up anew. The two getters below work the same
    // way.
    if (!_uiImage) _uiImage = GetComponent<engine::Image>();
    return _uiImage.get();
}

engine::CanvasGroup* UITween::GetCanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    return canvasGroup.get();
}

engine::SpriteRenderer* UITween::GetSpriteRender() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return spriteRenderer.get();
}

void UITween::CheckAndAddCanvasGroup() {
    // GetCanvasGroup also fills the cache when the object already has a group, so calling this
    // again adds no second one.
    if (!GetCanvasGroup()) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
}

// ---- live values ----

engine::Vector3 UITween::GetPositionValue() {
    // The flag selects local or anchored position for reading and writing alike. Stored poses
    // carry no mark of which one they hold, so changing the flag means storing them again.
    if (isTransfromPosition) return transform()->localPosition();
    engine::RectTransform* r = GetRectTrandform();
    return r ? r->anchoredPosition3D() : engine::Vector3::zero();
}

void UITween::GetPositionValue(const engine::Vector3& v) {
    if (isTransfromPosition) transform()->SetLocalPosition(v);
    else if (engine::RectTransform* r = GetRectTrandform()) r->SetAnchoredPosition3D(v);
}

engine::Vector3 UITween::GetRotationValue() { return transform()->localEulerAngles(); }
void UITween::GetRotationValue(const engine::Vector3& v) { transform()->SetLocalEulerAngles(v); }
engine::Vector3 UITween::GetScaleValue() { return transform()->localScale(); }
void UITween::GetScaleValue(const engine::Vector3& v) { transform()->SetLocalScale(v); }

engine::Vector2 UITween::GetUiRectSizeValue() {
    engine::RectTransform* r = GetRectTrandform();
    return r ? r->sizeDelta() : engine::Vector2::zero();
}

void UITween::GetUiRectSizeValue(const engine::Vector2& v) {
    if (engine::RectTransform* r = GetRectTrandform()) r->SetSizeDelta(v);
}

engine::Color UITween::GetColorValue() {
    // A missing renderer or graphic reads as transparent black, which can't be told from a real
    // colour of that value. StorePose therefore checks for the piece before it stores anything.
    if (isSprite) {
        engine::SpriteRenderer* s = GetSpriteRender();
        return s ? s->color() : engine::Color(0, 0, 0, 0);
    }
    engine::Graphic* g = GetImage();
    return g ? g->color() : engine::Color(0, 0, 0, 0);
}

void UITween::GetColorValue(const engine::Color& c) {
    if (isSprite) {
        if (engine::SpriteRenderer* s = GetSpriteRender()) s->SetColor(c);
    } else if (engine::Graphic* g = GetImage()) {
        g->SetColor(c);
    }
}

float UITween::AlphaValue() {
    engine::CanvasGroup* g = GetCanvasGroup();
    // Zero stands for both a missing group and a fully transparent one; callers who need the
    // difference must test GetCanvasGroup.
    return g ? g->alpha() : 0.0f;
}

void UITween::AlphaValue(float a) {
    if (engine::CanvasGroup* g = GetCanvasGroup()) g->SetAlpha(a);
}

float UITween::FillAmountValue() {
    engine::Image* i = GetUIImage();
    return i ? i->fillAmount() : 0.0f;
}

void UITween::FillAmountValue(float f) {
    if (engine::Image* i = GetUIImage()) i->SetFillAmount(f);
}

void UITween::GradientValue(float position) {
    // The position is kept even when there is nothing to colour, since the gradient tween reads
    // its progress from currentGradient.
    currentGradient = position;
    UpdateCurrentGradientColorValue();
}

void UITween::UpdateCurrentGradientColorValue() {
    // Leaves currentGradient as it is, so it can be called again to apply an edited colorGradient
    // at the same position.
    const engine::Color c = colorGradient.Evaluate(currentGradient);
    if (isSprite) {
        if (engine::SpriteRenderer* s = GetSpriteRender()) s->SetColor(c);
    } else if (engine::Graphic* g = GetImage()) {
        g->SetColor(c);
    }
}

// ---- authoring ----

void UITween::StorePose(Pose pose) {
    Property p;
    if (!CurrentProperty(p)) return;
    // The conditional yields a reference to one of the three fields, so the assignment lands in
    // the chosen one. The parameters are generic because the kinds store vectors, colours or
    // floats. With pose Hide and a live alpha of 0.4, only hideAlpha changes, to 0.4.
    auto store = [pose](auto& start, auto& target, auto& hide, const auto& value) {
        (pose == Pose::ShowStart ? start : pose == Pose::ShowTarget ? target : hide) = value;
    };
    switch (p) {
        case Property::Position:
            store(showStartPosition, showTargetPosition, hidePosition, GetPositionValue());
            break;
        case Property::Scale: store(showStartScale, showTargetScale, hideScale, GetScaleValue()); break;
        case Property::Rotate: store(showStartAngle, showTargetAngle, hideAngle, GetRotationValue()); break;
        case Property::RectSize: store(showStartSize, showTargetSize, hideSize, GetUiRectSizeValue()); break;
        case Property::Color:
            // Without the piece the stored colour is kept, instead of being overwritten by the
            // transparent black that GetColorValue would return.
            if (isSprite ? GetSpriteRender() != nullptr : GetImage() != nullptr)
                store(showStartColor, showTargetColor, hideColor, GetColorValue());
            break;
        case Property::CanvasGroupAlpha:
            // This kind creates its missing piece, so storing an alpha pose can add a component to
            // the object. The fill kind below only stores when an image is there.
            CheckAndAddCanvasGroup();
            store(startAlpha, showTargetAlpha, hideAlpha, AlphaValue());
            break;
        case Property::FillAmount:
            if (GetUIImage()) store(startFillAmont, showTargetFillAmont, hideFillAmont, FillAmountValue());
            break;
        case Property::ColorGradient:
            // Stores the position along the gradient, not the colour found there, so later edits
            // to colorGradient change what the pose looks like.
            store(showStartColorGradient, showTargetColorGradient, hideColorGradient, currentGradient);
            break;
    }
}

void UITween::UpdateShowStartValue() { StorePose(Pose::ShowStart); }
void UITween::UpdateTargetValue() { StorePose(Pose::ShowTarget); }
void UITween::UpdateHideValue() { StorePose(Pose::Hide); }

void UITween::UpdateShowStartValue(const List& list) {
    ForEachListed(list, [](UITween& t) { t.UpdateShowStartValue(); });
}
void UITween::UpdateTargetValue(const List& list) {
    ForEachListed(list, [](UITween& t) { t.UpdateTargetValue(); });
}
void UITween::UpdateHideValue(const List& list) {
    ForEachListed(list, [](UITween& t) { t.UpdateHideValue(); });
}
void UITween::UpdateCurrentGradientColorValue(const List& list) {
    ForEachListed(list, [](UITween& t) { t.UpdateCurrentGradientColorValue(); });
}

void UITween::PaterConfigureFromPrefabTween(UITween* target, UITween* prefab) {
    if (!target || !prefab) {
        Log::Error("PaterConfigureFromPrefabTween needs a target and a template tween");
        return;
    }
    if (target == prefab) return;
    // Settings and the position, angle, scale, size and colour poses; isHideFromTarget, the fill
    // and gradient values, the caches and the handler stay the target's own.
    const bool keepHideFromTarget = target->isHideFromTarget;
    target->tweenType = prefab->tweenType;
    target->tweenName = prefab->tweenName;
    target->showTime = prefab->showTime;
    target->hideTime = prefab->hideTime;
    target->showDelayTime = prefab->showDelayTime;
    target->hideDelayTime = prefab->hideDelayTime;
    target->showEase = prefab->showEase;
    target->useShowAnmation = prefab->useShowAnmation;
    target->useHideAnmation = prefab->useHideAnmation;
    target->showAnimationCurve = prefab->showAnimationCurve;
    target->hideAnimationgCurve = prefab->hideAnimationgCurve;
    target->hideEase = prefab->hideEase;
    target->ignoreTimeScale = prefab->ignoreTimeScale;
    target->showLoopTime = prefab->showLoopTime;
    target->showLoopType = prefab->showLoopType;
    target->hideLoopTime = prefab->hideLoopTime;
    target->hideLoopType = prefab->hideLoopType;
    target->autoPlay = prefab->autoPlay;
    target->autoPlayThisID = prefab->autoPlayThisID;
    target->isTweening = prefab->isTweening;
    target->isRelated = prefab->isRelated;
    target->isTransfromPosition = prefab->isTransfromPosition;
    target->isSprite = prefab->isSprite;
    // The state flags come along, but no pose is applied and no tween started. Later calls with
    // ingorePreState false are thus judged by the template's state until the target is shown,
    // hidden or set itself.
    target->isShow = prefab->isShow;
    target->isHide = prefab->isHide;
    target->useTweenOverCall = prefab->useTweenOverCall;
    target->ShowOverNextIDToPlayer = prefab->ShowOverNextIDToPlayer;
    target->HideOverNextIDToPlayer = prefab->HideOverNextIDToPlayer;
    target->ShowOverNextIDToPlayerDelay = prefab->ShowOverNextIDToPlayerDelay;
    target->HideOverNextIDToPlayerDelay = prefab->HideOverNextIDToPlayerDelay;
    target->showOverIsUseShow = prefab->showOverIsUseShow;
    target->HideOverIsUseShow = prefab->HideOverIsUseShow;
    target->isHideFromTarget = keepHideFromTarget;
    target->showStartPosition = prefab->showStartPosition;
    target->showTargetPosition = prefab->showTargetPosition;
    target->hidePosition = prefab->hidePosition;
    target->showStartAngle = prefab->showStartAngle;
    target->showTargetAngle = prefab->showTargetAngle;
    target->hideAngle = prefab->hideAngle;
    target->showStartScale = prefab->showStartScale;
    target->showTargetScale = prefab->showTargetScale;
    target->hideScale = prefab->hideScale;
    target->showStartSize = prefab->showStartSize;
    target->showTargetSize = prefab->showTargetSize;
    target->hideSize = prefab->hideSize;
    target->showStartColor = prefab->showStartColor;
    target->showTargetColor = prefab->showTargetColor;
    target->hideColor = prefab->hideColor;
    // The alpha poses are copied too, unlike the fill and gradient values.
    target->startAlpha = prefab->startAlpha;
    target->showTargetAlpha = prefab->showTargetAlpha;
    target->hideAlpha = prefab->hideAlpha;
    target->hideActive = prefab->hideActive;
    target->showActive = prefab->showActive;
    // Target and template now hold separate copies of the callback. Each runs its own once, at the
    // end of its own tween.
    target->OverCallBack = prefab->OverCallBack;
    // Events are values here: the target gets copies of the template's listeners.
    target->TweenStartEvent = prefab->TweenStartEvent;
    target->TweenOverEvent = prefab->TweenOverEvent;
    // A template that switches its own object gives a target that switches the target's own
    // object. Any other root is shared by both, and a template without a root clears the target's.
    engine::GameObject* root = prefab->rootTarget.get();
    if (!root) target->rootTarget = nullptr;
    else if (root == prefab->gameObject()) target->rootTarget = target->gameObject();
    else target->rootTarget = root;
}

// ---- static operations ----

// Walks the registry in order. A selected component's operation may enable components (they join
// the end and are reached in this call) or disable some (they leave); when entries before the
// current place leave, the walk starts over and skips what it has already seen, so nothing that
// is still registered is missed and nothing runs twice.
void UITween::ForEachNamed(const std::string& tweenId, const std::function<void(UITween&)>& fn) {
    // An empty name selects nothing, so unnamed components don't form a group.
    if (tweenId.empty()) return;
    std::unordered_set<uint64_t> seen;
    size_t i = 0;
    while (i < totalTweenList.size()) {
        UITween* t = totalTweenList[i].get();
        // Components are marked as seen even when their name doesn't match, so each is judged once
        // per call. Ids are remembered rather than addresses, because a new component can get the
        // address of a destroyed one.
        if (!t || !seen.insert(t->GetInstanceID()).second) {
            ++i;
            continue;
        }
        if (t->tweenName != tweenId) {
            ++i;
            continue;
        }
        fn(*t);
        // After fn, t may be gone, so it is only compared and not dereferenced. With A, B and C
        // all matching, suppose B's operation disables A while i is 1: the list becomes B, C and
        // slot 1 holds C. The walk restarts at 0, skips B as seen and runs C.
        if (i < totalTweenList.size() && totalTweenList[i].get() == t) ++i;
        else i = 0;
    }
}

void UITween::ShowTween(const std::string& id, bool ingorePreState) {
    ForEachNamed(id, [ingorePreState](UITween& t) {
        // The state is tested when the walk reaches the component, not beforehand, so one that an
        // earlier Show has already brought up is skipped.
        if (ingorePreState || !t.isShow) t.Show();
    });
}

void UITween::ShowTween(UITween* item, bool ingorePreState) {
    if (!item) return NullItem();
    if (ingorePreState || !item->isShow) item->Show();
}

void UITween::ShowTween(const std::vector<std::string>& names, bool ingorePreState) {
    // The copy protects the loop from callbacks that change the caller's vector while tweens are
    // being started.
    const std::vector<std::string> copy = names;
    for (const std::string& n : copy) ShowTween(n, ingorePreState);
}

void UITween::ShowTween(bool ingorePreState, const std::vector<std::string>& names) { ShowTween(names, ingorePreState); }

void UITween::ShowTween(const List& list, bool ingorePreState) {
    ForEachListed(list, [ingorePreState](UITween& t) {
        if (ingorePreState || !t.isShow) t.Show();
    });
}

void UITween::ShowTween(bool ingorePreState, const List& list) { ShowTween(list, ingorePreState); }

void UITween::HideTween(const std::string& id, bool ingorePreState) {
    ForEachNamed(id, [ingorePreState](UITween& t) {
        // Tests isHide rather than a negated isShow. A component with neither flag set passes this
        // filter as well as the one for showing.
        if (ingorePreState || !t.isHide) t.Hide();
    });
}

void UITween::HideTween(UITween* item, bool ingorePreState) {
    if (!item) return NullItem();
    if (ingorePreState || !item->isHide) item->Hide();
}

void UITween::HideTween(const std::vector<std::string>& names, bool ingorePreState) {
    const std::vector<std::string> copy = names;
    for (const std::string& n : copy) HideTween(n, ingorePreState);
}

void UITween::HideTween(bool ingorePreState, const std::vector<std::string>& names) { HideTween(names, ingorePreState); }

void UITween::HideTween(const List& list, bool ingorePreState) {
    ForEachListed(list, [ingorePreState](UITween& t) {
        if (ingorePreState || !t.isHide) t.Hide();
    });
}

void UITween::HideTween(bool ingorePreState, const List& list) { HideTween(list, ingorePreState); }

// Puts components at the pose a show starts from and marks them hidden. For the finished shown
// state use SetTweenTarget.
void UITween::SetTweenShow(const std::string& id) {
    ForEachNamed(id, [](UITween& t) { t.SetShow(); });
}
void UITween::SetTweenShow(UITween* item) {
    if (!item) return NullItem();
    item->SetShow();
}
void UITween::SetTweenShow(const std::vector<std::string>& names) {
    const std::vector<std::string> copy = names;
    for (const std::string& n : copy) SetTweenShow(n);
}
void UITween::SetTweenShow(const List& list) {
    ForEachListed(list, [](UITween& t) { t.SetShow(); });
}

void UITween::SetTweenTarget(const std::string& id) {
    ForEachNamed(id, [](UITween& t) { t.SetTarget(); });
}
void UITween::SetTweenTarget(UITween* item) {
    if (!item) return NullItem();
    item->SetTarget();
}
void UITween::SetTweenTarget(const std::vector<std::string>& names) {
    const std::vector<std::string> copy = names;
    for (const std::string& n : copy) SetTweenTarget(n);
}
void UITween::SetTweenTarget(const List& list) {
    ForEachListed(list, [](UITween& t) { t.SetTarget(); });
}

// Each component reached raises its TweenOverEvent, although no tween has run.
void UITween::SetTweenHide(const std::string& id) {
    ForEachNamed(id, [](UITween& t) { t.SetHide(); });
}
void UITween::SetTweenHide(UITween* item) {
    if (!item) return NullItem();
    item->SetHide();
}
void UITween::SetTweenHide(const std::vector<std::string>& names) {
    const std::vector<std::string> copy = names;
    for (const std::string& n : copy) SetTweenHide(n);
}
void UITween::SetTweenHide(const List& list) {
    ForEachListed(list, [](UITween& t) { t.SetHide(); });
}

bool UITween::GetIsTweening(const std::string& id) {
    // Only registered components count, so a tween on a disabled component is not reported. One
    // running bearer of the name is enough.
    if (id.empty()) return false;
    for (const Ref<UITween>& r : totalTweenList)
        if (r && r->tweenName == id && r->isTweening) return true;
    return false;
}

void UITween::ToggleToState(const std::string& name, bool showFlag, bool ingorePreState, bool withoutTween) {
    if (showFlag) {
        // The jump goes to the target pose, since SetTweenShow would leave the components at their
        // start pose and marked hidden. ingorePreState has no effect without a tween: every
        // component selected is set.
        if (withoutTween) SetTweenTarget(name);
        else ShowTween(name, ingorePreState);
    } else {
        if (withoutTween) SetTweenHide(name);
        else HideTween(name, ingorePreState);
    }
}

void UITween::ToggleToState(const List& list, bool showFlag, bool ingorePreState, bool withoutTween) {
    // Same choices as the by-name form, but the list also reaches disabled components, since the
    // registry is not consulted.
    if (showFlag) {
        if (withoutTween) SetTweenTarget(list);
        else ShowTween(list, ingorePreState);
    } else {
        if (withoutTween) SetTweenHide(list);
        else HideTween(list, ingorePreState);
    }
}

void UITween::ToggleToState(bool showFlag, bool ingorePreState, bool withoutTween, const List& list) {
    ToggleToState(list, showFlag, ingorePreState, withoutTween);
}

void UITween::Reflect(engine::TypeInfo<UITween>& t) {
    using Self = UITween;
    t.field("tweenType", &Self::tweenType);
    ReflectShared(t);
    // OverCallBack and the cached component references are not registered here.
    // PerformOnHideTweens is bound to a wrapper without arguments because the real one takes a
    // callback. The casts at the end pick the member overloads over the static ones that share
    // their names and take a list.
    t.field("isHideFromTarget", &Self::isHideFromTarget)
        .field("startAlpha", &Self::startAlpha)
        .field("showTargetAlpha", &Self::showTargetAlpha)
        .field("hideAlpha", &Self::hideAlpha)
        .field("startFillAmont", &Self::startFillAmont)
        .field("showTargetFillAmont", &Self::showTargetFillAmont)
        .field("hideFillAmont", &Self::hideFillAmont)
        .field("colorGradient", &Self::colorGradient)
        .field("currentGradient", &Self::currentGradient)
        .field("showStartColorGradient", &Self::showStartColorGradient)
        .field("showTargetColorGradient", &Self::showTargetColorGradient)
        .field("hideColorGradient", &Self::hideColorGradient)
        .field("hideActive", &Self::hideActive)
        .field("showActive", &Self::showActive)
        .field("rootTarget", &Self::rootTarget)
        .field("TweenStartEvent", &Self::TweenStartEvent)
        .field("TweenOverEvent", &Self::TweenOverEvent)
        .method("Show", &Self::Show)
        .method("Hide", &Self::Hide)
        .method("SetShow", &Self::SetShow)
        .method("SetTarget", &Self::SetTarget)
        .method("SetHide", &Self::SetHide)
        .method("SetActive", &Self::SetActive)
        .method("DoTweenStartEvent", &Self::DoTweenStartEvent)
        .method("DoTweenOverEvent", &Self::DoTweenOverEvent)
        .method("ShowUIByName", &Self::ShowUIByName)
        .method("HideUIByName", &Self::HideUIByName)
        .method("SetUIShowByName", &Self::SetUIShowByName)
        .method("SetUITargetByName", &Self::SetUITargetByName)
        .method("SetUIHideByName", &Self::SetUIHideByName)
        .method("ShowAllThisName", &Self::ShowAllThisName)
        .method("HideAllThisName", &Self::HideAllThisName)
        .method("PerformOnHideTweens", &Self::PerformOnHideTweensByName)
        .method("CheckAndAddCanvasGroup", &Self::CheckAndAddCanvasGroup)
        .method("UpdateShowStartValue", static_cast<void (Self::*)()>(&Self::UpdateShowStartValue))
        .method("UpdateTargetValue", static_cast<void (Self::*)()>(&Self::UpdateTargetValue))
        .method("UpdateHideValue", static_cast<void (Self::*)()>(&Self::UpdateHideValue))
        .method("UpdateCurrentGradientColorValue",
                static_cast<void (Self::*)()>(&Self::UpdateCurrentGradientColorValue));
}

}  // namespace Tolvane::Widget
