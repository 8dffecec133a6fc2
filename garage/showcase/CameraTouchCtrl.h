#pragma once
#include "core/bus/NotificationCenter.h"
#include "engine/core/GameObject.h"

// The showcase camera rig: the player turns it by dragging (the virtual axes "TX" and "TY")
// while the turntable under the display model spins by itself.
class CameraTouchCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lunPan;
    float speed = 0.5f;
    engine::Vector3 angle;
    engine::Vector3 nowAngle;
    engine::Vector3 oldAngle;
    engine::Vector2 verticalLimit{5, 80};
    engine::Vector2 horizontalAngleLimit{0, 360};
    float autoRotationSpeed = 3;
    float xInput = 0;

    void Start() override;
    void Update() override;
    void ResetCamera(NotificationCenter::Notification* n);

    static void Reflect(engine::TypeInfo<CameraTouchCtrl>& t);
};
