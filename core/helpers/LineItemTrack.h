#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

// Turns an item towards a target point and stretches it along one axis to reach it.
class LineItemTrack : public engine::Behaviour {
public:
    enum class LineAxis { X = 0, Y = 1, Z = 2 };

    LineAxis axis = LineAxis::Z;
    engine::Ref<engine::Transform> rootItem;
    engine::Ref<engine::Transform> targetDot;
    float unitLength = 1;  // the item's length at scale 1 along the axis, in its local units
    engine::Vector3 targetScale = engine::Vector3::one();

    void Update() override { FreshLine(); }
    // One pass: direction, then length. Does nothing until both transforms are set.
    void FreshLine();
    void SetDirection();
    void SetLengthScale();
    // Editing aid: the target's current distance becomes the unit length.
    void CaculateUnitLength();
    // Editing aid: the item becomes this object's transform.
    void Reset();

    // A wrong axis logs "Error Axis " and gives 0 or changes nothing.
    static float GetValue(const engine::Vector3& vector, LineAxis axis);
    static void SetValue(engine::Vector3& vector, LineAxis axis, float value);

    static void Reflect(engine::TypeInfo<LineItemTrack>& t);
};

ENGINE_ENUM_NAMES(LineItemTrack::LineAxis, {"X", LineItemTrack::LineAxis::X}, {"Y", LineItemTrack::LineAxis::Y},
                  {"Z", LineItemTrack::LineAxis::Z})
