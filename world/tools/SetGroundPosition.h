#pragma once
// Puts an object on the ground below (or above) it, by one downward ray that sees every hit.
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
}

class SetGroundPosition : public engine::Behaviour {
public:
    enum class GroundPositionType : int32_t { Higher = 0, Lower = 1, Both = 2 };

    engine::LayerMask groundLayer;
    int groundDetectOffset = 1;
    float upOffset = 0.05f;
    bool setTOGroundInAwake = false;
    bool setTOGroundStart = false;
    bool setUpDirection = false;
    engine::Vector3 groundPosiiton;
    bool checkGroudObject = false;
    GroundPositionType positionType = GroundPositionType::Both;

    void Awake() override;
    void Start() override;

    void SetTOGround();
    engine::Vector3 GetGroundPosition(bool actionFlag, bool hideSelf);
    engine::Vector3 GetGroundPosition(const engine::Vector3& sourcePosition, GroundPositionType targetPositionType);
    engine::Vector3 GetGroundPosition(const engine::Vector3& sourcePosition, engine::Collider*& groundCollider,
                                      GroundPositionType targetPositionType);
    // The highest counting hit of a ray from detectOffset above the point to as far below it;
    // the point itself when nothing counts. Trigger volumes never count.
    static engine::Vector3 GetGroundPosition(const engine::Vector3& sourcePosition, float detectOffset, int layerMask,
                                             engine::Collider*& hitCollider, GroundPositionType targetPositionType);
    static engine::Vector3 GetGroundPosition(const engine::Vector3& sourcePosition, float detectOffset, int layerMask,
                                             engine::Vector3& normal, engine::Collider*& hitCollider,
                                             GroundPositionType targetPositionType);

    static void Reflect(engine::TypeInfo<SetGroundPosition>& t);

private:
    engine::Vector3 GroundPointWithOffset(engine::Collider*& hit);
};

ENGINE_ENUM_NAMES(SetGroundPosition::GroundPositionType, {"Higher", SetGroundPosition::GroundPositionType::Higher},
                  {"Lower", SetGroundPosition::GroundPositionType::Lower}, {"Both", SetGroundPosition::GroundPositionType::Both})
