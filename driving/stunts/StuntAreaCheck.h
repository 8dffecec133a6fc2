#pragma once
#include "driving/cameras/Camera2d.h"
#include "engine/core/GameObject.h"

class StuntUIControl;

// The vehicle's stunt-area check. The level wires it to the camera and the stunt controller;
// the areas and the ride along a ramp's path come with the stunt game.
class StuntAreaCheck : public engine::Behaviour {
public:
    engine::Ref<Camera2d> followCamera;
    engine::Ref<StuntUIControl> stuntUiControl;
    bool usePhysicControls = true;
    float moveSpeed = 0;
    int wheelAxisRefreshes = 0;

    // Joins the car controller's wheel-alignment callback.
    void RefreshWheelAxisForwards() { ++wheelAxisRefreshes; }

    static void Reflect(engine::TypeInfo<StuntAreaCheck>& t);
};
