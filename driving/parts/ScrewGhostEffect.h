#pragma once
// Spinning parts (wheels, rotors, pedal cranks) with their speed set as a share of a speed
// range, the trailing-copies and blur-disc look of a fast spin, and what drives them.
#include <vector>

#include "core/helpers/VectorAxis.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

class CarControllerV2;
class StuntAreaCheck;

class ScrewGhostEffect : public engine::Behaviour {
public:
    float speedScale = 1;
    float speedPercent = 0;
    engine::Vector2 rotationSpeedLimit{0, 360};
    VectorAxis::Axis rotaitonAxis = VectorAxis::Axis::Z;
    engine::Vector3 currentAngle;
    bool hasInited = false;

    engine::Transform* root();
    // Also takes the part's current local angles as the current angle.
    void SetRoot(engine::Transform* t);
    float speed() const;
    void SetSpeed(float value) { speedPercent = SpeedToPercent(value); }
    float SpeedToPercent(float value) const;
    float SpeedOffsetLength() const { return rotationSpeedLimit.y - rotationSpeedLimit.x; }
    float angle() const { return VectorAxis::GetValue(currentAngle, rotaitonAxis); }
    void SetAngle(float value);

    void OnEnable() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<ScrewGhostEffect>& t);

private:
    void SetRootRef(engine::Ref<engine::Transform> t) { SetRoot(t.get()); }
    engine::Ref<engine::Transform> root_;
};

class ScrewRotationGhostEffect : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sourceRotation;
    engine::Ref<ScrewGhostEffect> screwItem;
    engine::Vector2 rotationSpeedRange{1800, 3600};
    engine::Vector2 ghostCount{0, 5};
    int ghostFrameInterval = 3;
    float speedLimit = 3600;
    engine::Ref<ScrewGhostEffect> ghostEffectItemRoot;  // the blur disc, optional
    std::vector<engine::Ref<engine::GameObject>> ghostItems;     // newest first
    std::vector<engine::Ref<engine::GameObject>> oldGhostItems;  // hidden, for reuse
    std::vector<engine::Vector3> eulerFrames;                     // oldest first
    int targetGhostCount = 0;
    float currentSpeed = 0;
    bool inGhostEffectState = false;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<ScrewRotationGhostEffect>& t);

private:
    void UpdateGhosts();
};

// Spins a part with the wheel nearest to it.
class WheelColliderToScrewRotation : public engine::Behaviour {
public:
    engine::Ref<engine::WheelCollider> wheel;
    engine::Ref<ScrewGhostEffect> lightScrew;
    float rpmToRoationSpeedRatio = 2;
    std::vector<engine::Ref<engine::WheelCollider>> wheelColliderList;
    engine::Ref<engine::Rigidbody> targetRigidBody;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<WheelColliderToScrewRotation>& t);
};

// A bicycle's pedal crank: turns with the wheels, stands still in the brake pose while
// braking, flipping or in a stunt area, and comes to rest at the brake angle.
class BikePedal : public engine::Behaviour {
public:
    engine::Ref<CarControllerV2> targetCar;
    engine::Ref<engine::Blackboard> carBlackBoard;
    engine::Ref<StuntAreaCheck> stuntAreaCheck;
    engine::Ref<ScrewGhostEffect> pedalScrew;
    float rpmToRoationSpeedRatio = 2;
    float movePercentSpeed = 0.5f;
    float backwardSpeedPercent = 0.25f;
    float brakeStatePercent = 0.5f;
    float inSpeedRoadStatePercent = 1;
    float forwardStatePercent = 0.75f;
    bool keepSameRotationInBackwardFlip = true;
    bool keepSameRotationInForwardFlip = true;
    bool onlyKeepSameRotationInAirFlip = true;
    bool keepSameRotationInBrake = true;
    float sameRotationMaxOffet = 10;
    bool allowKeepInverseRoation = true;
    float brakeRoationValue = 0;
    float adjustSpeedPercentOffset = 0.1f;
    engine::Vector3 velocity;
    engine::Vector3 localVelocity;
    float airTime = 0;
    bool inStuntArea = false;
    bool inSpeedRoad = false;
    float handbrakeInput = 0, brakeInput = 0, gasInput = 0, rpm = 0, steerInput = 0;
    float targetPercent = 0;
    float targetRoationValue = 0;
    float targetAngleOffset = 0;

    void Reset();
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<BikePedal>& t);

private:
    bool Ready() const { return targetCar && carBlackBoard && pedalScrew; }
};
