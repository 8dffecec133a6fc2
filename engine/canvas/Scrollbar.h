/*
 * Declares a bar whose handle shows both a value and a size. Setters and pointer events change the
 * private state, and UpdateVisuals turns that state into handle anchors. Press and hover tinting
 * comes from the Selectable base.
 */
#pragma once
#include "engine/canvas/Event.h"
#include "engine/canvas/Selectable.h"

namespace engine {

class RectTransform;

// A handle that slides along a bar: value 0..1 is the handle's place, size 0..1 its share of
// the bar. The handle's anchors are set from both.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    // The first end named is where value 0 lies.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Slides within its own parent, which acts as the bar. Without it the value can still be set,
    // but nothing is drawn from it.
    Ref<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const;
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    // Clamps to 0..1 and moves the handle's edges, leaving the value alone and calling no
    // listeners.
    void SetSize(float s);
    // 0 or 1: continuous; otherwise the value snaps to that many steps.
    int numberOfSteps() const { return numberOfSteps_; }
    void SetNumberOfSteps(int n);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    bool UsesDragThreshold() const override { return false; }

    void OnEnable() override;

    static void Reflect(TypeInfo<Scrollbar>& t);

private:
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    int axis() const;
    bool reversed() const;
    RectTransform* Container() const;

    // Clamped but not snapped, so going back to continuous restores the finer value.
    float value_ = 0;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    // Pointer position minus handle centre at the last press on the handle; zero when the press
    // missed it. It keeps the handle from jumping under the pointer when a drag begins.
    Vector2 dragOffset_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Scrollbar::Direction, {"LeftToRight", engine::Scrollbar::Direction::LeftToRight},
                  {"RightToLeft", engine::Scrollbar::Direction::RightToLeft},
                  {"BottomToTop", engine::Scrollbar::Direction::BottomToTop},
                  {"TopToBottom", engine::Scrollbar::Direction::TopToBottom})
