#pragma once
#include <functional>
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace engine

// The side-view follow camera of a level. The rig stands on the target every frame; its child
// camera body (ccamera) eases toward one of the slot poses in cams, picked by the target's
// speed (slot 0 up to 2 units/s, 1 above, 2 above 30), by a camera zone the rig is inside
// (a trigger tagged "CAM" with a CameraTriggerInfo), or by the close-ups "ShakeCamera" and
// "DeathCamera", which follow the rider's body and hold their slot until autoChange is on again.
//
// Scene fields: ccamera (the body, a child of the rig, with a child "Camera" that shakes),
// cams (at least four slot transforms; only their local pose is used), changeSpeed,
// angleSpeed, autoChange, bodyDeathCameraIndex, expoloerCameraIndex. For zones the rig carries
// a trigger BoxCollider on a kinematic Rigidbody. Levels are seen from the side: vehicles drive
// along +z and the slots sit out on -x turned to look along +x ("localEulerAngles": [0, 90, 0]).
// The level rules set target (and clear or replace it in the end phases) and riderBody; the
// save-me respawn sets autoChange back on with slower changeSpeed and angleSpeed.
class Camera2d : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Rigidbody> _targetRigidbody;
    engine::Ref<engine::Transform> ccamera;
    std::vector<engine::Ref<engine::Transform>> cams;
    float changeSpeed = 10;  // position follow rate per second
    float angleSpeed = 100;  // rotation follow rate per second
    int nowIndex = 0;
    float yPositionOffset = 0;
    float xangleOffset = 0;
    bool autoChange = true;
    bool isInTriiger = false;
    engine::Ref<engine::Collider> camColliderTrigger;
    int bodyDeathCameraIndex = 0;
    int expoloerCameraIndex = 3;

    // Where the close-ups look: the rider's pelvis on the player vehicle. Set by the level
    // rules; unset or yielding null, a close-up keeps the current target.
    static inline std::function<engine::Transform*()> riderBody;

    // The target's rigid body, cached while the target stays the same object.
    engine::Rigidbody* targetRigidbody();

    // The per-frame follow; the stunt path mover also calls it right after moving the vehicle.
    void Update() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void ShakeCamera(NotificationCenter::Notification* notification);
    void DeathCamera(NotificationCenter::Notification* notification);

    // The slot the speed rule picks for a speed in units per second.
    static int SlotForSpeed(float speed);

    static void Reflect(engine::TypeInfo<Camera2d>& t);

private:
    void CloseUp(int slot);
    int reportedBadSlot_ = -1;
};

// A camera zone: a trigger tagged "CAM" that holds the level camera on slot `index` while the
// rig is inside. When the player enters, the zone's own audio source plays (under the sound switch).
class CameraTriggerInfo : public engine::Behaviour {
public:
    int index = 3;
    engine::Ref<engine::AudioSource> audioSource;

    void OnTriggerEnter(engine::Collider* other) override;

    static void Reflect(engine::TypeInfo<CameraTriggerInfo>& t);
};
