#pragma once
#include "engine/core/GameObject.h"
#include "ui/widgets/WidgetPushData.h"

namespace engine {
class Button;
}
class ThreeStateButton;

// A menu button for one widget: pushes it, or pops it when it is already on top.
class WidgetButton : public engine::Behaviour {
public:
    bool togglePushAndPopClick = true;
    // Unscaled seconds between the press and the push or pop.
    float actionDelayTime = 0;
    engine::Ref<engine::Button> button;
    // Shows chosen while the widget is on top.
    engine::Ref<ThreeStateButton> widgetStateItem;
    Tolvane::Widget::WidgetPushData widgetData;

    void OnButtonClickWithDelay();
    void OnButtonClick();
    void OnPopClick();
    void OnPushClick();
    // True also for the current tab of a composite on top; false without a widget manager.
    static bool CheckTopWidget(Tolvane::Widget::WidgetName id);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<WidgetButton>& t);
};
