/*
 * Keeps one list entry's on/off state in step with its check mark, and its label in step with its
 * object's name. SetIsOn and Toggle change _isOn and then go through ToggleEvent, which raises
 * toggleEvent and redraws the mark; SetToggleWithoutEvent only redraws. Entries are compared by
 * their text alone.
 */
#include "ui/dropdown/DropDownItemElement.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

std::string DropDownItemElement::text() const {
    engine::Text* t = elementText.get();
    return t ? t->text() : std::string();
}

// The object is renamed even when elementText is unset; text() then still returns "".
void DropDownItemElement::SetText(const std::string& value) {
    if (engine::Text* t = elementText.get()) t->SetText(value);
    gameObject()->name = value;
}

// Setting the state it already has raises nothing, so a listener that sets the same state again
// does not start a loop.
void DropDownItemElement::SetIsOn(bool flag) {
    if (flag == _isOn) return;
    _isOn = flag;
    ToggleEvent();
}

void DropDownItemElement::Toggle() {
    _isOn = !_isOn;
    ToggleEvent();
}

// Redraws even when the flag is unchanged, so it also brings a stale check mark back in line.
void DropDownItemElement::SetToggleWithoutEvent(bool flag) {
    _isOn = flag;
    UpdateState();
}

bool DropDownItemElement::Equals(const std::string& value) const { return text() == value; }

bool DropDownItemElement::Equals(const DropDownItemElement* element) const {
    return element && text() == element->text();
}

// Looked up on first use and kept; null when the transform is not a RectTransform, which size()
// turns into zero.
engine::RectTransform* DropDownItemElement::elementRect() {
    if (!_elementRect) _elementRect = dynamic_cast<engine::RectTransform*>(transform());
    return _elementRect.get();
}

engine::Vector2 DropDownItemElement::size() {
    engine::RectTransform* rect = elementRect();
    return rect ? rect->rect().size() : engine::Vector2::zero();
}

void DropDownItemElement::UpdateState() {
    if (engine::Image* check = checkImage.get()) check->SetEnabled(_isOn);
}

// Listeners run before the redraw, so a state they change is the one the check mark ends up
// showing.
void DropDownItemElement::ToggleEvent() {
    toggleEvent.Invoke();
    UpdateState();
}

void DropDownItemElement::Reflect(engine::TypeInfo<DropDownItemElement>& t) {
    t.field("checkImage", &DropDownItemElement::checkImage)
        .field("elementText", &DropDownItemElement::elementText)
        .field("_elementRect", &DropDownItemElement::_elementRect)
        .field("toggleEvent", &DropDownItemElement::toggleEvent)
        .field("_isOn", &DropDownItemElement::_isOn)
        .property("text", &DropDownItemElement::text, &DropDownItemElement::SetText)
        .method("Toggle", static_cast<void (DropDownItemElement::*)()>(&DropDownItemElement::Toggle))
        .method("SetToggleWithoutEvent", &DropDownItemElement::SetToggleWithoutEvent)
        .method("UpdateState", &DropDownItemElement::UpdateState)
        .method("ToggleEvent", &DropDownItemElement::ToggleEvent);
}

ENGINE_COMPONENT(DropDownItemElement)
