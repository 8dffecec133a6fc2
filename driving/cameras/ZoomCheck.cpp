/*
 * Keeps a running count by adding one on each pointer press and subtracting one on each release.
 */
#include "driving/cameras/ZoomCheck.h"

#include "engine/core/Registration.h"

ENGINE_COMPONENT(ZoomCheck)

void ZoomCheck::Reflect(engine::TypeInfo<ZoomCheck>& t) { t.field("TouchCount", &ZoomCheck::TouchCount); }

void ZoomCheck::OnPointerDown(engine::PointerEventData&) { ++TouchCount; }
void ZoomCheck::OnPointerUp(engine::PointerEventData&) { --TouchCount; }
