#pragma once
#include <string>

#include "engine/canvas/Event.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvents.h"

// An on-screen control of the virtual input layer: while a finger holds it, the virtual axis
// axisName reads axisValue; on release it reads 0 again. onPress and onRelease let a scene hang
// other controls (the throttle pedal) on the same touch.
class AxisTouchButton : public engine::Behaviour,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
public:
    std::string axisName;  // empty: the button writes no axis of its own
    float axisValue = 1;
    engine::Event<> onPress;
    engine::Event<> onRelease;
    bool pressed = false;

    // Changes the value; a held button writes the new one at once.
    void SetAxisValue(float value);
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<AxisTouchButton>& t);
};
