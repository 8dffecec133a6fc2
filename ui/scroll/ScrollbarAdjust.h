#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/input/PointerEvents.h"

namespace engine {
class RectTransform;
class ScrollRect;
class Scrollbar;
}  // namespace engine

// Swaps a scrollbar's handle for a copy it places itself, with a wider invisible touch area
// around the bar, and turns drags of that copy into scrollbar values.
class ScrollbarAdjust : public engine::Behaviour,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerDownHandler {
public:
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> scrollBarRect;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<engine::RectTransform> targetCloneHandle;
    engine::Vector2 targetAnchorPosition;
    engine::Ref<engine::RectTransform> expandArea;
    float expandScrollBarAreaValue = 1;
    bool drag = false;

    void CloneHandle();
    void SetExpandArea();
    void SetAnchor();
    void AdjustRect();
    void AdjustScrollValue();
    void ClampHandle();
    // The value for an offset from the bar's centre; 0.5 while the handle fills the whole bar.
    float OffsetValue(float offset, float length) const;
    float OffsetPercent() const;
    float MaxOffsetValue() const;
    void UpDateScrollRect() {}
    // Fills the scrollbar, its handle and its rect from this object where they are missing.
    void GetItems();

    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerDown(engine::PointerEventData& e) override;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<ScrollbarAdjust>& t);

private:
    bool Vertical() const;
    bool Reversed() const;
    // The copy, the scrollbar and the bar are all there; otherwise this switches itself off.
    bool Ready();
    void FollowPointer(const engine::PointerEventData& e);
};
