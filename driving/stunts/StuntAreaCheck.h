#pragma once
#include <string>
#include <vector>

#include "driving/cameras/Camera2d.h"
#include "driving/graph/CarState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
class StuntUIControl;
class StuntTrigger;

// On the player vehicle: notices stunt ramps, the ground and stunt speed roads in its trigger
// volume, hands ramp entries to the stunt controller, keeps the vehicle upright and calm in stunt
// time, pays the landing nitro or kills the vehicle landing mid-stunt, and refreshes the visual
// wheel parts after the controller aligned its wheels.
class StuntAreaCheck : public engine::Behaviour {
public:
    std::string groundLayer = "Default";
    std::string targetTag = "StuntArea";
    std::string targetComponentName;
    engine::Ref<StuntUIControl> stuntUiControl;
    bool hasAddNosOff = true;
    std::vector<Car::CarState> carStates{Car::CarState::Ground};
    engine::Ref<engine::Rigidbody> targetRigidbody;
    engine::Ref<StuntTrigger> currentStuntTrigger;
    std::vector<float> nosRequire;
    std::vector<float> speedRequire;
    float speedDecreaseSpeed = 9.81f;
    float minMoveSpeed = 6;
    float moveSpeed = 0;
    float positionMoveSpeed = 0;
    engine::Vector3 oldVelocity;
    float outSideStuntTirggerSpeedScale = 0.5f;
    float rotationSpeed = 300;
    engine::Ref<Camera2d> followCamera;
    bool useStaticPoint = false;
    int inAdjustDirectionState = 0;
    float adjustDirectionInput = 0.5f;
    float angleVelocitySpeedBackZero = 10;
    float autoAdjustRotaionUpAngle = 45;
    bool autoAdjustInStuntSkillState = true;
    bool deathHitGroudWhileInSkillState = true;
    Car::CarState deathHitGroudtargetCarState = Car::CarState::Ground;
    float autoAdjustRotaionUpAngleStuntAngle = 10;
    bool playIdleWhenHitGroudInSkillState = false;
    std::vector<engine::Ref<engine::Behaviour>> transformTrack, wheelAxisForwars, lineAxisItems;
    std::vector<engine::Ref<engine::Collider>> triggerInList;
    // The ramp areas counted in with the stunt controller; only their exits count out.
    std::vector<engine::Ref<engine::Collider>> countedAreas;
    bool usePhysicControls = true;
    int wheelAxisRefreshes = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void RefreshWheelAxisForwards();
    void GetWheelAxisForwars();
    bool TriggerCondition(engine::Collider* other, StuntTrigger*& trigger) const;
    void SetUserCarEnableState(bool flag);
    void SetSkillFailDeath();
    void CheckMyCarState();
    // Whether the rider is performing a stunt.
    bool InSkill() const;

    static void Reflect(engine::TypeInfo<StuntAreaCheck>& t);

private:
    bool haveCarState_ = false;
};

// A flight path of a ramp: points in the ramp's space, joined by straight pieces.
struct StuntPath {
    std::vector<engine::Vector3> points;
    static void Reflect(engine::TypeInfo<StuntPath>& t);
};

// On each stunt ramp's trigger: offers flight paths, picks one by nitro and speed when a stunt
// starts, and can carry the vehicle along it instead of letting physics fly it.
class StuntTrigger : public engine::Behaviour {
public:
    std::vector<StuntPath> paths;
    int targetIndex = -1;
    float currentDistance = 0;
    engine::Ref<StuntAreaCheck> targetAreaCheck;
    float nowTf = 0;
    bool followPathRotation = false;
    static inline engine::Ref<engine::Transform> tempForward;
    bool usePhysicControls = true;

    void Start() override;
    void Update() override;
    void CheckPath(StuntAreaCheck* areaCheck);
    // Whether this ramp is carrying that vehicle along its path now (physics not flying it).
    bool Carries(const StuntAreaCheck* areaCheck) const;
    // Game seconds the ride along the chosen path takes from the vehicle's speed now (the
    // speed decays as the ride does); 0 when this ramp carries nothing.
    float RideTime(const StuntAreaCheck* areaCheck) const;

    // Path i in world space: its length, the point and the direction at a distance along it.
    float PathLength(int i) const;
    engine::Vector3 PointAt(int i, float distance, engine::Vector3* direction) const;

    static void Reflect(engine::TypeInfo<StuntTrigger>& t);
};
