/*
 * Keeps an on/off state in step with a graphic's alpha and with the other toggles of a group.
 * Clicks and setters all reach Set, which may refuse the change, then stores it, informs the
 * group, fades the graphic and raises the event. Membership follows the enabled state.
 */
#include "engine/canvas/Toggle.h"

#include "engine/canvas/Graphic.h"
#include "engine/canvas/ToggleGroup.h"
#include "engine/core/Registration.h"

namespace engine {

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool sendCallback, bool fromGroup) {
    // Without a change there is no event and no call to the group.
    if (value == isOn_) return;
    ToggleGroup* g = group_.get();
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    // In a group that must keep one on, the one that is on stays on.
    if (!value && grouped && !fromGroup && !g->allowSwitchOff) return;
    // Stored before the group acts, so listeners of the toggles being switched off already see
    // this one on; their events come before its own.
    isOn_ = value;
    if (value && grouped) g->NotifyToggleOn(this, sendCallback);
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get())
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, toggleTransition == ToggleTransition::None ? 0.0f : 0.1f, true);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.get() == g) return;
    // Must leave the old group before group_ is overwritten. An inactive toggle only stores the
    // new group, and OnEnable registers it later.
    if (group_ && isActiveAndEnabled()) group_->UnregisterToggle(this);
    group_ = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        // Joining while on switches off the other members, with events.
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) group_->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (group_) group_->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Reflect(TypeInfo<Toggle>& t) {
    t.base<Selectable>()
        .property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify)
        .field("toggleTransition", &Toggle::toggleTransition)
        .field("graphic", &Toggle::graphic)
        .property(
            "group", [](const Toggle& tg) { return Ref<ToggleGroup>(tg.group()); },
            [](Toggle& tg, const Ref<ToggleGroup>& g) { tg.SetGroup(g.get()); })
        .field("onValueChanged", &Toggle::onValueChanged)
        .method("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Toggle, "Toggle")
