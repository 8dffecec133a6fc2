#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "ui/widgets/IWidget.h"
#include "ui/widgets/WidgetEvent.h"
#include "ui/widgets/WidgetName.h"

namespace engine {
class CanvasGroup;
}

namespace Tolvane::Widget {

class UITween;

// Base of every panel the widget stack opens: plays its own tween and its extra tweens, switches
// its object on and off and makes itself clickable.
class Widget : public engine::Behaviour, public IWidget {
public:
    WidgetEvent OnShow;
    WidgetEvent OnHide;
    // Nothing reads it.
    bool isHiding = false;

    WidgetName Id() const override { return m_id; }
    void SetId(WidgetName id) override { m_id = id; }
    bool IsActive() const override { return m_isActive; }
    void SetIsActive(bool value) override { m_isActive = value; }
    bool IsPoolOnLoad() const override { return m_isPool; }
    void SetIsPoolOnLoad(bool value) override { m_isPool = value; }
    bool IsDialogWidget() const { return m_isDialog; }
    void SetIsDialogWidget(bool value) { m_isDialog = value; }

    // The widget tween on this object (looked up and kept while unset).
    UITween* UITweens();
    // The canvas group on this object; null, with a red line, when it has none.
    engine::CanvasGroup* CanvasGroup();
    const std::vector<engine::Ref<UITween>>& ExtraTweens() const { return uiTweenList; }

    // Called by the stack after placing the widget, before Show.
    void Init() override {}
    void Show(bool IsPlayTween = true) final;
    void Hide(bool IsPlayTween = true) final;
    void SetShow() { Show(false); }
    void SetHide() { Hide(false); }
    void UpdateWidget() override {}
    // Destroys the widget's object.
    void DestroyWidget() override;

    // The creation hook.
    void Awake() override;

    static void Reflect(engine::TypeInfo<Widget>& t);

private:
    WidgetName m_id = WidgetName::TopBar;
    bool m_isActive = false;
    bool m_isPool = false;
    bool m_isDialog = false;
    engine::Ref<UITween> m_tween;
    std::vector<engine::Ref<UITween>> uiTweenList;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;
};

}  // namespace Tolvane::Widget
