#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/input/PointerEvents.h"
#include "world/debug/PointerEventDataValue.h"

namespace engine {
class Text;
}

// A pad on the info viewers' screen that hands its pointer events to a snapshot and shows it.
class PointerPad : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
public:
    engine::Ref<engine::Text> infoText;
    PointerEventDataValue value;

    void OnPointerDown(engine::PointerEventData& e) override { Take(e); }
    void OnPointerUp(engine::PointerEventData& e) override { Take(e); }
    void OnDrag(engine::PointerEventData& e) override { Take(e); }
    static void Reflect(engine::TypeInfo<PointerPad>& t);

private:
    void Take(const engine::PointerEventData& e);
};
