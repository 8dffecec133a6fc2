#pragma once
#include "engine/core/GameObject.h"

// A view of the showcase: when enabled, the main camera glides to this view's local position.
class ShowCarCameraInfo : public engine::Behaviour {
public:
    engine::Vector3 targetPosition;
    float time = 1.5f;

    void OnEnable() override;
    void ReadTargetCamera();
    void SetTargetCamera();

    static void Reflect(engine::TypeInfo<ShowCarCameraInfo>& t);
};
