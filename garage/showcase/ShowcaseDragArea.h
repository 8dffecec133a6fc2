#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"

// The touch area behind the garage's controls: a drag on it feeds the virtual axes the showcase
// camera reads ("TX" across, "TY" up), in screen widths per second scaled by `sensitivity`.
class ShowcaseDragArea : public engine::Behaviour,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    std::string horizontalAxis = "TX";
    std::string verticalAxis = "TY";
    float sensitivity = 300;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<ShowcaseDragArea>& t);

private:
    engine::Vector2 moved_;
    bool dragging_ = false;
};
