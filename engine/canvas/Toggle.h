#pragma once
#include "engine/canvas/Event.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch; its graphic (a check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> graphic;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Toggle>& t);

private:
    friend class ToggleGroup;
    // fromGroup: the group switches this one off, which its own rule would refuse.
    void Set(bool value, bool sendCallback, bool fromGroup = false);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Toggle::ToggleTransition, {"None", engine::Toggle::ToggleTransition::None},
                  {"Fade", engine::Toggle::ToggleTransition::Fade})
