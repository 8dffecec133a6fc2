/*
 * Tracks pointer and selection flags for a control and fades its target graphic to the matching
 * tint. Event handlers change a flag and call RefreshState, which derives the state afresh and
 * acts only when it differs from the one last shown. LateUpdate covers changes that arrive without
 * an event. Enabling and disabling both drop the remembered state, so the next refresh applies its
 * tint again.
 */
#include "engine/canvas/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

void ColorBlock::Reflect(TypeInfo<ColorBlock>& t) {
    t.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier)
        .field("fadeDuration", &ColorBlock::fadeDuration);
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::GroupsAllowInteraction(gameObject()); }

// The order of the tests is the priority: a disabled control ignores its other flags, a press
// outranks selection, and selection outranks hover. A selected control under the pointer therefore
// shows as Selected.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

RectTransform* Selectable::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // Skipped while a selection change is already under way, so one change doesn't start another
    // inside it.
    if (!es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
}

void Selectable::RefreshState() {
    SelectionState s = currentSelectionState();
    // Without this return, repeated events in the same state would restart the fade.
    if (shownValid_ && s == shown_) return;
    // Recorded even when there is nothing to tint, so a graphic assigned later gets its colour at
    // the next state change or enable.
    shown_ = s;
    shownValid_ = true;
    Graphic* g = targetGraphic.get();
    if (transition != Transition::ColorTint || !g) return;
    Color tint = colors.normalColor;
    switch (s) {
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
        case SelectionState::Normal:
            break;
    }
    g->CrossFadeColor(tint * colors.colorMultiplier, colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != 0) return;
    if (IsInteractable()) Select();
    // Set even when the control can't be used; Disabled outranks it, and if the control becomes
    // usable during the press it shows as Pressed.
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != 0) return;
    pointerDown_ = false;
    RefreshState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    RefreshState();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    RefreshState();
}

void Selectable::Awake() {
    // Falls back to a graphic on the same object, keeping one that was already assigned.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    shownValid_ = false;
    RefreshState();
}

void Selectable::OnDisable() {
    // The release, exit or deselect may not reach a disabled control, so stale flags are cleared
    // here rather than kept for the next enable.
    pointerInside_ = pointerDown_ = hasSelection_ = false;
    shownValid_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->CrossFadeColor(Color::white(), 0, true, true);
}

// Catches changes made in code (interactable, canvas groups) without an event; events
// refresh the state themselves.
void Selectable::LateUpdate() {
    // Comparing the switch and the version number avoids working out the full state every frame
    // while neither has changed.
    uint64_t groups = CanvasGroup::InteractionVersion();
    if (shownValid_ && interactable == seenInteractable_ && groups == seenGroups_) return;
    seenInteractable_ = interactable;
    seenGroups_ = groups;
    RefreshState();
}

void Selectable::Reflect(TypeInfo<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic)
        .method("Select", &Selectable::Select);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Selectable, "Selectable")
