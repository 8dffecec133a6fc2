// Where the level rules meet the player vehicle, the follow camera and the physics world.
#include "driving/level/CarParkGameRule.h"
#include "driving/stunts/StuntUIControl.h"

using namespace engine;

Behaviour* CarParkGameRule::FindControllerOf(GameObject*) { return nullptr; }

Behaviour* CarParkGameRule::FindBlackboardOf(GameObject*) { return nullptr; }

void CarParkGameRule::HookWheelAlignment() {}

void CarParkGameRule::SetPlayerControl(bool flag) { playerControl = flag; }

float CarParkGameRule::VehicleFloat(const std::string& name, float fallback) const {
    if (stuntUIControl && name == "nosValue") return stuntUIControl->carNosValue();
    if (stuntUIControl && name == "MaxNosValue") return stuntUIControl->carMaxNosValue();
    return fallback;
}

bool CarParkGameRule::VehicleBool(const std::string&) const { return false; }

Transform* CarParkGameRule::CameraTarget() const { return cameraTarget.get(); }

void CarParkGameRule::SetCameraTarget(Transform* target) { cameraTarget = target; }

bool CarParkGameRule::ProbeGround(const Vector3&) const { return false; }

void CarParkGameRule::TipVehicleOver() {}
