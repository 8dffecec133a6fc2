/*
 * Turns a click into a push or pop of the widget described by widgetData. Start hooks the click,
 * OnButtonClickWithDelay waits actionDelayTime, and OnButtonClick then chooses the direction from
 * what is on top at that moment. Update separately keeps the look of widgetStateItem in step with
 * the stack.
 */
#include "ui/widgets/WidgetButton.h"

#include "engine/canvas/Button.h"
#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"
#include "ui/animators/ThreeStateButton.h"
#include "ui/widgets/WidgetManager.h"

ENGINE_COMPONENT(WidgetButton)

using Tolvane::Widget::WidgetManager;

void WidgetButton::Awake() {
    // Built without an editor, the button on the same object is the one meant.
    if (!button) button = GetComponent<engine::Button>();
}

void WidgetButton::Start() {
    if (!button) return;
    engine::Ref<WidgetButton> self(this);
    // The listener holds a Ref, so a click that comes after this component is destroyed does
    // nothing.
    button->onClick.AddListener([self] {
        if (self) self->OnButtonClickWithDelay();
    });
}

void WidgetButton::Update() {
    // Asked every frame, so the look also follows pushes and pops made elsewhere.
    if (ThreeStateButton* state = widgetStateItem.get()) state->SetChoosed(CheckTopWidget(widgetData.id));
}

void WidgetButton::OnButtonClickWithDelay() {
    engine::Ref<WidgetButton> self(this);
    // Each click schedules its own call. With a delay of 0.3, clicks at 0 and 0.1 act at 0.3 and
    // 0.4, and the second one decides from the stack the first one left.
    engine::Tween::DelayedCall(
        actionDelayTime,
        [self] {
            if (self) self->OnButtonClick();
        },
        true);
}

void WidgetButton::OnButtonClick() {
    if (togglePushAndPopClick && CheckTopWidget(widgetData.id))
        OnPopClick();
    else
        OnPushClick();
}

void WidgetButton::OnPopClick() {
    WidgetManager* manager = WidgetManager::Instance();
    // Pops whatever is on top, not a given id. When widgetData.id is the current tab of a
    // composite, the whole composite leaves.
    if (manager && manager->nowStackSize() > 0) manager->Pop(true);
}

void WidgetButton::OnPushClick() { widgetData.Push(); }

bool WidgetButton::CheckTopWidget(Tolvane::Widget::WidgetName id) {
    WidgetManager* manager = WidgetManager::Instance();
    return manager && manager->CheckTopWidget(id);
}

void WidgetButton::Reflect(engine::TypeInfo<WidgetButton>& t) {
    t.field("togglePushAndPopClick", &WidgetButton::togglePushAndPopClick)
        .field("actionDelayTime", &WidgetButton::actionDelayTime)
        .field("button", &WidgetButton::button)
        .field("widgetStateItem", &WidgetButton::widgetStateItem)
        .field("widgetData", &WidgetButton::widgetData)
        .method("OnButtonClickWithDelay", &WidgetButton::OnButtonClickWithDelay)
        .method("OnButtonClick", &WidgetButton::OnButtonClick)
        .method("OnPopClick", &WidgetButton::OnPopClick)
        .method("OnPushClick", &WidgetButton::OnPushClick);
}
