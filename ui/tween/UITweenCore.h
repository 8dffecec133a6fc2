#pragma once
// What the scene tween (UITween) and the widget tween (Tolvane::Widget::UITween) share: the
// stored poses, the tween made for a show or a hide, snapping to a pose, the delayed show/hide
// message and the chain to another tween name when a tween ends. Each component keeps its own
// Show/Hide/Set operations and its own way of finding components by name.
#include <functional>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace engine {
class RectTransform;
class Graphic;
class SpriteRenderer;
}  // namespace engine

class UITweenCore : public engine::Behaviour {
public:
    // The property a component animates; the numbers are those of both components' type lists.
    enum class Property { Position = 0, Scale, Rotate, RectSize, Color, CanvasGroupAlpha, FillAmount, ColorGradient };
    enum class Pose { ShowStart, ShowTarget, Hide };

    std::string tweenName;
    float showTime = 0.5f;
    float hideTime = 0.5f;
    float showDelayTime = 0;
    float hideDelayTime = 0;
    engine::Ease showEase = engine::Ease::Linear;
    bool useShowAnmation = false;
    bool useHideAnmation = false;
    engine::AnimationCurve showAnimationCurve;
    engine::AnimationCurve hideAnimationgCurve;
    engine::Ease hideEase = engine::Ease::Linear;
    bool ignoreTimeScale = true;
    int showLoopTime = 1;
    engine::LoopType showLoopType = engine::LoopType::Restart;
    int hideLoopTime = 1;
    engine::LoopType hideLoopType = engine::LoopType::Restart;
    bool autoPlay = false;
    bool autoPlayThisID = false;
    bool isTweening = false;
    bool isRelated = false;
    bool isTransfromPosition = false;
    bool isSprite = false;
    bool isShow = false;
    bool isHide = false;
    bool useTweenOverCall = false;
    std::string ShowOverNextIDToPlayer;
    std::string HideOverNextIDToPlayer;
    float ShowOverNextIDToPlayerDelay = 0;
    float HideOverNextIDToPlayerDelay = 0;
    bool showOverIsUseShow = true;
    bool HideOverIsUseShow = true;
    engine::Vector3 showStartPosition, showTargetPosition, hidePosition;
    engine::Vector3 showStartAngle, showTargetAngle, hideAngle;
    engine::Vector3 showStartScale, showTargetScale, hideScale;
    engine::Vector2 showStartSize, showTargetSize, hideSize;
    engine::Color showStartColor{0, 0, 0, 0}, showTargetColor{0, 0, 0, 0}, hideColor{0, 0, 0, 0};

    // The end handling of a show or hide tween.
    virtual void TweenOver() = 0;
    // Plays the name chained after a show / after a hide.
    void ShowOverPlayNextTween();
    void HideOverPlayNextTween();

    // The object's layout rectangle and canvas graphic, looked up once and kept.
    engine::RectTransform* GetRectTrandform();
    engine::Graphic* GetImage();

protected:
    // The property this component animates (its type field); false when the value is unknown.
    virtual bool CurrentProperty(Property& out) const = 0;
    // Shows or hides every component of `name` the way this component's kind reaches names.
    virtual void PlayName(const std::string& name, bool show) = 0;
    virtual engine::SpriteRenderer* SpriteTarget() = 0;
    // Kinds beyond the shared five (the widget tween's alpha, fill and gradient).
    virtual bool HasOwnPiece(Property) { return false; }
    virtual void WriteOwnPose(Property, Pose) {}
    virtual engine::TweenHandle TweenOwnPose(Property, Pose, float) { return nullptr; }
    virtual void StopOwnTweens(Property) {}

    // Snaps to `from` unless told not to, then tweens to `to` with the show or hide settings
    // and sets isTweening. Null when the object lacks what the kind animates (nothing changed).
    engine::TweenHandle PlayPose(bool show, bool writeFrom);
    // Stops the kind's tweens without completing them, writes the pose and clears isTweening.
    // False when the object lacks what the kind animates (nothing changed).
    bool SnapToPose(Pose pose);
    // Writes a pose into the live property (no tween is stopped).
    bool WritePose(Pose pose);
    // Sends `message` to the object after `delay`, in this component's time mode, if it still lives.
    void SendMessageLater(const std::string& message, float delay);
    // The chain step of the end handling (after the component's own steps).
    void RunChain();
    // Runs fn after `seconds` in this component's time mode while the component lives.
    void Later(float seconds, std::function<void(UITweenCore&)> fn, bool unscaled);

    // Registers the shared fields on a derived component's type.
    template <class T>
    static void ReflectShared(engine::TypeInfo<T>& t);

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Graphic> image;

private:
    // A base member becomes a member of T for the registry.
    template <class T, class V>
    static void AddField(engine::TypeInfo<T>& t, const char* name, V UITweenCore::*m) {
        t.field(name, static_cast<V T::*>(m));
    }
    bool HasPiece(Property p);
    void WarnMissing(Property p);
    bool warnedMissing_ = false;
};

template <class T>
void UITweenCore::ReflectShared(engine::TypeInfo<T>& t) {
    using C = UITweenCore;
    auto f = [&t](const char* name, auto m) { AddField(t, name, m); };
    f("tweenName", &C::tweenName);
    f("showTime", &C::showTime);
    f("hideTime", &C::hideTime);
    f("showDelayTime", &C::showDelayTime);
    f("hideDelayTime", &C::hideDelayTime);
    f("showEase", &C::showEase);
    f("useShowAnmation", &C::useShowAnmation);
    f("useHideAnmation", &C::useHideAnmation);
    f("showAnimationCurve", &C::showAnimationCurve);
    f("hideAnimationgCurve", &C::hideAnimationgCurve);
    f("hideEase", &C::hideEase);
    f("ignoreTimeScale", &C::ignoreTimeScale);
    f("showLoopTime", &C::showLoopTime);
    f("showLoopType", &C::showLoopType);
    f("hideLoopTime", &C::hideLoopTime);
    f("hideLoopType", &C::hideLoopType);
    f("autoPlay", &C::autoPlay);
    f("autoPlayThisID", &C::autoPlayThisID);
    f("isTweening", &C::isTweening);
    f("isRelated", &C::isRelated);
    f("isTransfromPosition", &C::isTransfromPosition);
    f("isSprite", &C::isSprite);
    f("isShow", &C::isShow);
    f("isHide", &C::isHide);
    f("useTweenOverCall", &C::useTweenOverCall);
    f("ShowOverNextIDToPlayer", &C::ShowOverNextIDToPlayer);
    f("HideOverNextIDToPlayer", &C::HideOverNextIDToPlayer);
    f("ShowOverNextIDToPlayerDelay", &C::ShowOverNextIDToPlayerDelay);
    f("HideOverNextIDToPlayerDelay", &C::HideOverNextIDToPlayerDelay);
    f("showOverIsUseShow", &C::showOverIsUseShow);
    f("HideOverIsUseShow", &C::HideOverIsUseShow);
    f("showStartPosition", &C::showStartPosition);
    f("showTargetPosition", &C::showTargetPosition);
    f("hidePosition", &C::hidePosition);
    f("showStartAngle", &C::showStartAngle);
    f("showTargetAngle", &C::showTargetAngle);
    f("hideAngle", &C::hideAngle);
    f("showStartScale", &C::showStartScale);
    f("showTargetScale", &C::showTargetScale);
    f("hideScale", &C::hideScale);
    f("showStartSize", &C::showStartSize);
    f("showTargetSize", &C::showTargetSize);
    f("hideSize", &C::hideSize);
    f("showStartColor", &C::showStartColor);
    f("showTargetColor", &C::showTargetColor);
    f("hideColor", &C::hideColor);
    t.method("TweenOver", static_cast<void (T::*)()>(&T::TweenOver))
        .method("ShowOverPlayNextTween", static_cast<void (T::*)()>(&C::ShowOverPlayNextTween))
        .method("HideOverPlayNextTween", static_cast<void (T::*)()>(&C::HideOverPlayNextTween));
}
