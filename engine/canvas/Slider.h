/*
 * Declares a selectable control that holds a number, its range and its slide direction, and takes
 * presses and drags. Its setters are more than plain writes: those for range and value clamp again
 * and redraw, and can raise onValueChanged, while the one for direction only redraws. Private
 * state should therefore change through them.
 */
#pragma once
#include "engine/canvas/Event.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by dragging a handle; a fill rect grows with it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // The first two run along axis 0, the others along axis 1. RightToLeft and TopToBottom measure
    // from the far end.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Either rect may be empty; drawing skips it, and dragging needs a parent rect from at least
    // one of them.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float minValue() const { return minValue_; }
    void SetMinValue(float v);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool w);
    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }

    void OnEnable() override;

    static void Reflect(TypeInfo<Slider>& t);

private:
    float Clamped(float v) const;
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int axis() const;
    bool reversed() const;

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    // Set stores it already clamped; value() rounds it again on reading while wholeNumbers_ is on.
    float value_ = 0;
    Direction direction_ = Direction::LeftToRight;
    // Pointer position minus handle centre at the last press, in the handle's local units; zero
    // when the press missed the handle.
    Vector2 dragOffset_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Slider::Direction, {"LeftToRight", engine::Slider::Direction::LeftToRight},
                  {"RightToLeft", engine::Slider::Direction::RightToLeft},
                  {"BottomToTop", engine::Slider::Direction::BottomToTop},
                  {"TopToBottom", engine::Slider::Direction::TopToBottom})
