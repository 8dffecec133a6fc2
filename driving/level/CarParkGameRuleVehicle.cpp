// Where the level rules meet the player vehicle, the follow camera and the physics world.
#include "driving/level/CarParkGameRule.h"
#include "driving/stunts/StuntAreaCheck.h"
#include "driving/stunts/StuntUIControl.h"
#include "driving/vehicles/CarControllerV2.h"
#include "engine/graph/Blackboard.h"
#include "engine/graph/GraphOwner.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

CarControllerV2* CarParkGameRule::FindControllerOf(GameObject* car) {
    return car ? car->GetComponentInChildren<CarControllerV2>(true) : nullptr;
}

Blackboard* CarParkGameRule::FindBlackboardOf(GameObject* car) {
    return car ? car->GetComponentInChildren<Blackboard>(true) : nullptr;
}

// One failed graph owner anywhere below the car, inactive ones included, is enough. A null car
// also gives false, so false alone does not prove there is a car.
bool CarParkGameRule::GraphRefused(GameObject* car) {
    if (!car) return false;
    for (GraphOwner* owner : car->GetComponentsInChildren<GraphOwner>(true))
        if (owner->failed()) return true;
    return false;
}

void CarParkGameRule::HookWheelAlignment() {
    if (!userCar || !stuntAreaCheck) return;
    // The callback stays with the vehicle and may outlive the check, so it holds a Ref and tests
    // it on each call.
    Ref<StuntAreaCheck> check = stuntAreaCheck;
    userCar->wheelAlignCallBack.Add([check] {
        if (check) check->RefreshWheelAxisForwards();
    });
}

void CarParkGameRule::SetPlayerControl(bool flag) {
    playerControl = flag;
    // Without a vehicle the flag is still kept in playerControl, but this call reaches no
    // controller.
    if (userCar) userCar->canControl = flag;
}

float CarParkGameRule::VehicleFloat(const std::string& name, float fallback) const {
    // An existing blackboard settles the answer; the HUD's two values are consulted only when
    // there is no blackboard at all.
    if (carBlackBoard) return carBlackBoard->GetValue<float>(name, fallback);
    if (stuntUIControl && name == "nosValue") return stuntUIControl->carNosValue();
    if (stuntUIControl && name == "MaxNosValue") return stuntUIControl->carMaxNosValue();
    return fallback;
}

bool CarParkGameRule::VehicleBool(const std::string& name) const {
    return carBlackBoard && carBlackBoard->GetValue<bool>(name, false);
}

Transform* CarParkGameRule::CameraTarget() const { return followCamera ? followCamera->target.get() : nullptr; }

void CarParkGameRule::SetCameraTarget(Transform* target) {
    if (followCamera) followCamera->target = target;
}

bool CarParkGameRule::ProbeGround(const Vector3& from) const {
    // The vehicle's own body is no ground: upside down in the air its roof lies under the foot.
    Rigidbody* own = player ? player->GetComponent<Rigidbody>() : nullptr;
    // Every hit within 0.4 below the point is looked at, since the nearest may be the vehicle
    // itself with real ground behind it. Without a rigidbody to exclude, any hit counts.
    for (const RaycastHit& hit : Physics::RaycastAll(from, Vector3(0, -1, 0), 0.4f, Physics::DefaultRaycastLayers))
        if (!own || hit.rigidbody() != own) return true;
    return false;
}

void CarParkGameRule::TipVehicleOver() {
    // A centre of mass 5 units up makes the body top-heavy, so it topples.
    if (auto* body = player ? player->GetComponent<Rigidbody>() : nullptr) body->SetCenterOfMass(Vector3(0, 5, 0));
}
