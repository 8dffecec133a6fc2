#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

// A fill level that moves towards its target in real time and drives an image fill, a
// sliding indicator and a turning indicator.
class ProcessBar : public engine::Behaviour {
public:
    float currentProces = -1;
    float targetProcess = 0;
    bool withoutTween = false;
    float tweenMoveSpeed = 100;
    float unit = 0.001f;
    engine::Ref<engine::Image> slotImage;
    engine::Ref<engine::Transform> positionIndicator;
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
    engine::Ref<engine::Transform> rotationIndicator;
    engine::Vector3 startEuler;
    engine::Vector3 endEuler;

    // The target becomes value rounded to a multiple of unit (halves to even).
    void Fill(float value);
    void FreshProcess();

    void Update() override;

    static void Reflect(engine::TypeInfo<ProcessBar>& t);
};
