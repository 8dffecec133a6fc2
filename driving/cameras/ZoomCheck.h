/*
 * Joins a scene component with the engine's pointer press and release interfaces, so that both
 * events change one public counter.
 */
#pragma once
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"

// Counts the fingers held on its screen element.
class ZoomCheck : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    int TouchCount = 0;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    static void Reflect(engine::TypeInfo<ZoomCheck>& t);
};
