#pragma once
// A canvas control that shows or hides every widget tween of the names it lists, on a click, a
// release or a press.
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"

namespace Tolvane::Widget {

class UITBtnTrigger : public engine::Behaviour,
                      public engine::IPointerClickHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerDownHandler {
public:
    enum class UITweenButtonEventType { OnClick = 0, OnUp = 1, OnDown = 2 };

    UITweenButtonEventType type = UITweenButtonEventType::OnClick;
    bool useShow = true;
    std::vector<std::string> ids{std::string()};

    // ShowTween (or HideTween) of every name in ids, in order, minding no state.
    void Trigger();

    void OnPointerClick(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeInfo<UITBtnTrigger>& t);
};

}  // namespace Tolvane::Widget

ENGINE_ENUM_NAMES(Tolvane::Widget::UITBtnTrigger::UITweenButtonEventType,
                  {"OnClick", Tolvane::Widget::UITBtnTrigger::UITweenButtonEventType::OnClick},
                  {"OnUp", Tolvane::Widget::UITBtnTrigger::UITweenButtonEventType::OnUp},
                  {"OnDown", Tolvane::Widget::UITBtnTrigger::UITweenButtonEventType::OnDown})
