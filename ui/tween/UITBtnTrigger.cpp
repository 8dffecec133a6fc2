#include "ui/tween/UITBtnTrigger.h"

#include "engine/core/Registration.h"
#include "ui/tween/WidgetUITween.h"

ENGINE_COMPONENT_AS(Tolvane::Widget::UITBtnTrigger, "Tolvane.Widget.UITBtnTrigger")

namespace Tolvane::Widget {

void UITBtnTrigger::Trigger() {
    // A shown tween may switch objects, this one included: walk a copy.
    const std::vector<std::string> names = ids;
    const bool show = useShow;
    for (const std::string& name : names) {
        if (show) UITween::ShowTween(name, true);
        else UITween::HideTween(name, true);
    }
}

void UITBtnTrigger::OnPointerClick(engine::PointerEventData&) {
    if (type == UITweenButtonEventType::OnClick) Trigger();
}

void UITBtnTrigger::OnPointerUp(engine::PointerEventData&) {
    if (type == UITweenButtonEventType::OnUp) Trigger();
}

void UITBtnTrigger::OnPointerDown(engine::PointerEventData&) {
    if (type == UITweenButtonEventType::OnDown) Trigger();
}

void UITBtnTrigger::Reflect(engine::TypeInfo<UITBtnTrigger>& t) {
    // "type" names the component in scene files, so the field is stored as "eventType".
    t.field("eventType", &UITBtnTrigger::type)
        .field("useShow", &UITBtnTrigger::useShow)
        .field("ids", &UITBtnTrigger::ids)
        .method("Trigger", &UITBtnTrigger::Trigger);
}

}  // namespace Tolvane::Widget
