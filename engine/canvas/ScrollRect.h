#pragma once
#include <cstdint>
#include "engine/canvas/Event.h"
#include "engine/canvas/EventInterfaces.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

class RectTransform;
class Scrollbar;

// A view onto a larger content rect that the player drags. Elastic content can be pulled past
// its edges (with growing resistance) and springs back over `elasticity` seconds; with inertia
// it keeps gliding after a flick, slowing by decelerationRate per second. Motion runs on
// unscaled time, so it keeps moving while the game is paused.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

    Ref<RectTransform> content;
    // The visible area; its own rect when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    Event<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    // 0 shows the left (bottom) end of the content, 1 the right (top) end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(TypeInfo<ScrollRect>& t);

private:
    uint64_t contentLaidOutAt_ = 0;
    void UpdateBounds();
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(float value, int axis);
    float NormalizedOn(int axis) const;
    void UpdateScrollbars(Vector2 offset);
    void WireScrollbars();
    void UnwireScrollbars();

    Vector2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Bounds viewBounds_;
    Bounds contentBounds_;
    Bounds prevViewBounds_;
    Bounds prevContentBounds_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
    Ref<Scrollbar> wiredH_;
    Ref<Scrollbar> wiredV_;
    int listenerH_ = 0;
    int listenerV_ = 0;
    bool settingScrollbars_ = false;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::ScrollRect::MovementType, {"Unrestricted", engine::ScrollRect::MovementType::Unrestricted},
                  {"Elastic", engine::ScrollRect::MovementType::Elastic},
                  {"Clamped", engine::ScrollRect::MovementType::Clamped})
ENGINE_ENUM_NAMES(engine::ScrollRect::ScrollbarVisibility,
                  {"Permanent", engine::ScrollRect::ScrollbarVisibility::Permanent},
                  {"AutoHide", engine::ScrollRect::ScrollbarVisibility::AutoHide},
                  {"AutoHideAndExpandViewport", engine::ScrollRect::ScrollbarVisibility::AutoHideAndExpandViewport})
