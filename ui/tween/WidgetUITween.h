#pragma once
// The widget library's show/hide tween. Enabled components sit in one registry, in the order
// they were enabled; the by-name operations walk it, so a name reaches every enabled component
// that bears it. Beyond the animation a component can switch a root object with its shown or
// hidden state, raise start and end events and run a one-shot end callback.
#include <functional>
#include <string>
#include <vector>

#include "engine/canvas/Event.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Gradient.h"
#include "ui/tween/UITweenCore.h"

namespace engine {
class Image;
class CanvasGroup;
}  // namespace engine

namespace Tolvane::Widget {

class UITween : public UITweenCore {
public:
    enum class UITweenType {
        uiPosition = 0,
        uiScale = 1,
        uiRotate = 2,
        uiRectTransfrom = 3,
        uiColor = 4,
        CanvasGroupAlpha = 5,
        FillAmount = 6,
        uiColorGradient = 7,
    };
    using List = std::vector<engine::Ref<UITween>>;

    UITweenType tweenType = UITweenType::uiPosition;
    bool isHideFromTarget = true;
    float startAlpha = 0, showTargetAlpha = 0, hideAlpha = 0;
    float startFillAmont = 0, showTargetFillAmont = 0, hideFillAmont = 0;
    engine::Gradient colorGradient;
    float currentGradient = 0;
    float showStartColorGradient = 0, showTargetColorGradient = 0, hideColorGradient = 0;
    bool hideActive = false;
    bool showActive = true;
    engine::Ref<engine::GameObject> rootTarget;
    // One-shot: run and cleared at the end of the next show or hide tween.
    std::function<void()> OverCallBack;
    engine::Event<> TweenStartEvent;
    engine::Event<> TweenOverEvent;

    // Every enabled widget tween, in the order they were enabled.
    static inline List totalTweenList;

    void Show();
    void Hide();
    void SetShow();
    void SetTarget();
    void SetHide();
    void TweenOver() override;
    // rootTarget follows the state: showActive when shown, hideActive when hidden.
    void SetActive();
    void DoTweenStartEvent();
    void DoTweenOverEvent();

    void ShowUIByName();
    void HideUIByName();
    void SetUIShowByName();
    void SetUITargetByName();
    void SetUIHideByName();
    void ShowAllThisName();
    void HideAllThisName();
    // Plays Hide(); a given callback runs when that hide ends (after any OverCallBack set before).
    void PerformOnHideTweens(std::function<void()> callBack = nullptr);
    UITween* GetTweenHandler() const { return m_handler.get(); }

    engine::Image* GetUIImage();
    engine::CanvasGroup* GetCanvasGroup();
    engine::SpriteRenderer* GetSpriteRender();
    void CheckAndAddCanvasGroup();

    // The live property values; the one-argument forms write. Missing pieces read as zero.
    engine::Vector3 GetPositionValue();
    void GetPositionValue(const engine::Vector3& v);
    engine::Vector3 GetRotationValue();
    void GetRotationValue(const engine::Vector3& v);
    engine::Vector3 GetScaleValue();
    void GetScaleValue(const engine::Vector3& v);
    engine::Vector2 GetUiRectSizeValue();
    void GetUiRectSizeValue(const engine::Vector2& v);
    engine::Color GetColorValue();
    void GetColorValue(const engine::Color& c);
    engine::Color uIComponentColor() { return GetColorValue(); }
    void uIComponentColor(const engine::Color& c) { GetColorValue(c); }
    float AlphaValue();
    void AlphaValue(float a);
    float FillAmountValue();
    void FillAmountValue(float f);
    void GradientValue(float position);
    void UpdateCurrentGradientColorValue();

    // Authoring: store the live value of the kind's property as a pose.
    void UpdateShowStartValue();
    void UpdateTargetValue();
    void UpdateHideValue();
    static void UpdateShowStartValue(const List& list);
    static void UpdateTargetValue(const List& list);
    static void UpdateHideValue(const List& list);
    static void UpdateCurrentGradientColorValue(const List& list);
    // Copies a template tween's settings onto target (see the .cpp for what is left out).
    static void PaterConfigureFromPrefabTween(UITween* target, UITween* prefab);

    // ---- by name, one item, names, tweens ----
    // Shows each selected component not shown yet, or each one when ingorePreState.
    static void ShowTween(const std::string& tweenId, bool ingorePreState = true);
    static void ShowTween(UITween* item, bool ingorePreState = true);
    static void ShowTween(const std::vector<std::string>& names, bool ingorePreState = true);
    static void ShowTween(bool ingorePreState, const std::vector<std::string>& names);
    static void ShowTween(const List& list, bool ingorePreState = true);
    static void ShowTween(bool ingorePreState, const List& list);
    static void HideTween(const std::string& tweenId, bool ingorePreState = true);
    static void HideTween(UITween* item, bool ingorePreState = true);
    static void HideTween(const std::vector<std::string>& names, bool ingorePreState = true);
    static void HideTween(bool ingorePreState, const std::vector<std::string>& names);
    static void HideTween(const List& list, bool ingorePreState = true);
    static void HideTween(bool ingorePreState, const List& list);
    static void SetTweenShow(const std::string& tweenId);
    static void SetTweenShow(UITween* item);
    static void SetTweenShow(const std::vector<std::string>& names);
    static void SetTweenShow(const List& list);
    static void SetTweenTarget(const std::string& tweenId);
    static void SetTweenTarget(UITween* item);
    static void SetTweenTarget(const std::vector<std::string>& names);
    static void SetTweenTarget(const List& list);
    static void SetTweenHide(const std::string& tweenId);
    static void SetTweenHide(UITween* item);
    static void SetTweenHide(const std::vector<std::string>& names);
    static void SetTweenHide(const List& list);
    static bool GetIsTweening(const std::string& tweenId);
    static void ToggleToState(const std::string& tweenName, bool showFlag, bool ingorePreState = true,
                              bool withoutTween = false);
    static void ToggleToState(const List& list, bool showFlag, bool ingorePreState = true, bool withoutTween = false);
    static void ToggleToState(bool showFlag, bool ingorePreState, bool withoutTween, const List& list);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeInfo<UITween>& t);

protected:
    bool CurrentProperty(Property& out) const override;
    void PlayName(const std::string& name, bool show) override;
    engine::SpriteRenderer* SpriteTarget() override { return GetSpriteRender(); }
    bool HasOwnPiece(Property p) override;
    void WriteOwnPose(Property p, Pose pose) override;
    engine::TweenHandle TweenOwnPose(Property p, Pose pose, float duration) override;
    void StopOwnTweens(Property p) override;

private:
    // Runs fn on every registered component named tweenId (see the .cpp for the walk).
    static void ForEachNamed(const std::string& tweenId, const std::function<void(UITween&)>& fn);
    void PerformOnHideTweensByName() { PerformOnHideTweens(); }
    void StorePose(Pose pose);
    void RaiseOnce(engine::Event<>& event, bool& raising, const char* what);

    engine::Ref<UITween> m_handler;
    engine::TweenHandle waitForDestroyTweener;
    engine::Ref<engine::Image> _uiImage;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool raisingStartEvent_ = false;
    bool raisingOverEvent_ = false;
};

}  // namespace Tolvane::Widget

ENGINE_ENUM_NAMES(Tolvane::Widget::UITween::UITweenType,
                  {"uiPosition", Tolvane::Widget::UITween::UITweenType::uiPosition},
                  {"uiScale", Tolvane::Widget::UITween::UITweenType::uiScale},
                  {"uiRotate", Tolvane::Widget::UITween::UITweenType::uiRotate},
                  {"uiRectTransfrom", Tolvane::Widget::UITween::UITweenType::uiRectTransfrom},
                  {"uiColor", Tolvane::Widget::UITween::UITweenType::uiColor},
                  {"CanvasGroupAlpha", Tolvane::Widget::UITween::UITweenType::CanvasGroupAlpha},
                  {"FillAmount", Tolvane::Widget::UITween::UITweenType::FillAmount},
                  {"uiColorGradient", Tolvane::Widget::UITween::UITweenType::uiColorGradient})
