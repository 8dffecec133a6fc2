#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

class CarControllerV2;
namespace engine {
class Rigidbody;
}

// Speed readout of a vehicle: the controller's own speed and limit beside the body's real
// speed in km/h, drawn top left by the immediate-mode GUI while showGUIInfo is on.
class RigidbodyInfos : public engine::Behaviour {
public:
    engine::Ref<CarControllerV2> targetCar;
    float controlv2Speed = 0;
    float controlv2MaxSpeed = 0;
    engine::Ref<engine::Rigidbody> targetRigidbody;
    float tempSpeed = 0;
    bool showGUIInfo = false;

    // Takes the controller and body on the same object.
    void Reset();
    void SetShowGUIInfo(bool flag) { showGUIInfo = flag; }
    void Update() override;
    void OnGUI() override;

    static void Reflect(engine::TypeInfo<RigidbodyInfos>& t);
};
