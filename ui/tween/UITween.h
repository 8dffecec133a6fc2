#pragma once
// The scene show/hide tween most screens use. Components are addressed by tween name through
// the static operations, which search the loaded scenes on every call (active objects only), or
// through a caller's own array. A name reaches every component that bears it; "" is a name too.
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "ui/tween/UITweenCore.h"

class UITween : public UITweenCore {
public:
    enum class UITweenType { uiPosition = 0, uiScale = 1, uiRotate = 2, uiRectTransfrom = 3, uiColor = 4 };

    static inline bool ShowDebug = true;  // kept for the scenes; nothing reads it

    UITweenType tweenType = UITweenType::uiPosition;
    engine::Ref<UITween> saveInPlay;  // kept for the scenes; nothing reads it

    void Show();
    void Hide();
    void SetShow();
    void SetTarget();
    void SetHide();
    void TweenOver() override;

    void ShowUIByName();
    void HideUIByName();
    void ShowAllThisName();
    void HideAllThisName();

    // Looked up on every call; not kept.
    engine::SpriteRenderer* GetSpriteRender();

    // By name over the loaded scenes, or over `list` (every entry when ignoreName).
    static void ShowTween(const std::string& tweenId);
    static void ShowTween(const std::string& tweenId, const std::vector<engine::Ref<UITween>>& list, bool ignoreName);
    static void HideTween(const std::string& tweenId);
    static void HideTween(const std::string& tweenId, const std::vector<engine::Ref<UITween>>& list, bool ignoreName);
    static void SetTweenShow(const std::string& tweenId);
    static void SetTweenShow(const std::string& tweenId, const std::vector<engine::Ref<UITween>>& list,
                             bool ignoreName);
    static void SetTweenTarget(const std::string& tweenId);
    static void SetTweenTarget(const std::string& tweenId, const std::vector<engine::Ref<UITween>>& list,
                               bool ignoreName);
    static void SetTweenHide(const std::string& tweenId);
    static void SetTweenHide(const std::string& tweenId, const std::vector<engine::Ref<UITween>>& list,
                             bool ignoreName);
    static bool GetIsTweening(const std::string& tweenId);
    static bool GetIsTweening(const std::string& tweenId, const std::vector<engine::Ref<UITween>>& list,
                              bool ignoreName);

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeInfo<UITween>& t);

protected:
    bool CurrentProperty(Property& out) const override;
    void PlayName(const std::string& name, bool show) override;
    engine::SpriteRenderer* SpriteTarget() override { return GetSpriteRender(); }
};

// Holds a tween reference for the scenes.
class TweenSaver : public engine::Behaviour {
public:
    engine::Ref<UITween> tween;

    static void Reflect(engine::TypeInfo<TweenSaver>& t) { t.field("tween", &TweenSaver::tween); }
};

ENGINE_ENUM_NAMES(UITween::UITweenType, {"uiPosition", UITween::UITweenType::uiPosition},
                  {"uiScale", UITween::UITweenType::uiScale}, {"uiRotate", UITween::UITweenType::uiRotate},
                  {"uiRectTransfrom", UITween::UITweenType::uiRectTransfrom},
                  {"uiColor", UITween::UITweenType::uiColor})
