#pragma once
#include <string>

#include "engine/canvas/Event.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// One entry of a drop-down list (also its selection box): a text, a check mark and a toggle event.
class DropDownItemElement : public engine::Behaviour {
public:
    engine::Ref<engine::Image> checkImage;
    engine::Ref<engine::Text> elementText;
    engine::Ref<engine::RectTransform> _elementRect;
    engine::Event<> toggleEvent;
    bool _isOn = true;

    std::string text() const;
    // Also renames the element's object after the text.
    void SetText(const std::string& value);
    bool isOn() const { return _isOn; }
    // A change raises toggleEvent.
    void SetIsOn(bool flag);
    void Toggle();
    void Toggle(bool flag) { SetIsOn(flag); }
    void SetToggleWithoutEvent(bool flag);
    bool Equals(const std::string& value) const;
    bool Equals(const DropDownItemElement* element) const;
    engine::RectTransform* elementRect();
    engine::Vector2 size();
    void UpdateState();
    void ToggleEvent();

    static void Reflect(engine::TypeInfo<DropDownItemElement>& t);
};
