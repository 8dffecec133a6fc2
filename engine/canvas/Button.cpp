/*
 * Turns a click with button 0, or a call from code, into onClick; both go through Press, which
 * does nothing while disabled or not interactable.
 */
#include "engine/canvas/Button.h"

#include "engine/core/Registration.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::Reflect(TypeInfo<Button>& t) {
    t.base<Selectable>().field("onClick", &Button::onClick).method("Press", &Button::Press);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Button, "Button")
