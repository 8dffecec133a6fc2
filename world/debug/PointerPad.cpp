/*
 * Turns each press, release and drag event into a snapshot and, when a text is set, two lines
 * describing it.
 */
#include "world/debug/PointerPad.h"

#include <cstdio>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

void PointerPad::Take(const engine::PointerEventData& e) {
    // Taken before the text check, so value stays current even with no text to write to.
    value.SetData(e);
    if (!infoText) return;
    char buf[256];
    // snprintf cuts off anything past the buffer.
    std::snprintf(buf, sizeof buf, "pointer %d at (%.0f, %.0f) pressed at (%.0f, %.0f)\ndelta (%.0f, %.0f) %s%s clicks %d",
                  value.pointerId, value.position.x, value.position.y, value.pressPosition.x, value.pressPosition.y,
                  value.delta.x, value.delta.y, value.dragging ? "dragging" : "still",
                  value.IsPointerMoving ? ", moving" : "", value.clickCount);
    infoText->SetText(buf);
}

void PointerPad::Reflect(engine::TypeInfo<PointerPad>& t) { t.field("infoText", &PointerPad::infoText); }

ENGINE_COMPONENT(PointerPad)
