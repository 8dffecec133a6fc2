/*
 * Declares eight placement components whose inputs and results are public fields, so a value
 * worked out by one call is there for the next. That matters most where calls build on each other:
 * the pivot tool measures before it moves, and the grid compares its settings with a stored copy.
 * The adjuster is the shared part, extended by the random variant and driven by the pivot tool.
 * Only the centring, grid, random and counter-move classes override Start or Update; the others
 * wait to be called.
 */
#pragma once
// Placement tools: centring on a group, snapping to a grid, laying children out in rows and
// columns, fixed or random adjustments, the mesh's lowest point to the ground, moving without
// the children, and one canvas element moved against another.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
// Used only through Ref here; the source file includes the full type.
class RectTransform;
}

class TransformCenterPositionTrack : public engine::Behaviour {
public:
    using compareFunction = std::function<float(float a, float b)>;
    // Where the centre is written. Reset points it at this object's own transform; left empty, the
    // centre is only stored in position.
    engine::Ref<engine::Transform> centerTransform;
    // A result in world space, overwritten by each pass that finds at least one item.
    engine::Vector3 position;
    std::vector<engine::Ref<engine::Transform>> itemList;
    bool autoTrack = true;

    void Reset();
    void Start() override;
    void Update() override;
    void TrackCenterPosition();
    static engine::Vector3 ClampPosition(const engine::Vector3& current, const engine::Vector3& position,
                                         const compareFunction& compare);
    static void Reflect(engine::TypeInfo<TransformCenterPositionTrack>& t);
};

class SnapTransformValue : public engine::Behaviour {
public:
    // A separate step for each axis. 0 or less leaves that axis unsnapped and is reported with a
    // warning.
    engine::Vector3 localPositionSnapUnit, localRotationSnapUnit, localScaleSnapUnit;

    void SnapValue();
    void SnapLocalPosition();
    void SnapLocalRotaiton();
    void SnapLocalScale();
    static engine::Vector3 snapVector3(const engine::Vector3& targetValue, const engine::Vector3& snapVector3Unit);
    // To the nearest multiple of the unit; halves go toward zero on both sides of zero. A unit of
    // 0 or less is refused: the value stays.
    static float snapFloat(float targetValue, float snapFloatUnit);
    static void Reflect(engine::TypeInfo<SnapTransformValue>& t);
};

class GridSetPosition : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> targetRoot;
    engine::Vector3 startPosition;
    // The y part is the step between layers, so at 0 a full grid's extra children fall on the same
    // spots as the first layer.
    engine::Vector3 offset{10, 0, 10};
    int columnCount = 5;
    int rowCount = 5;
    // From here to oldRowCount is the copy SortPosition takes of its settings, for
    // CheckNeedSortPosition to compare against.
    engine::Vector3 oldStartPosition;
    engine::Vector3 oldOffset;
    // Starts at 0, which no usable column count equals, so the first check asks for a layout even
    // with default settings.
    int oldcolumnCount = 0;
    int oldRowCount = 5;
    bool ignoreHeight = false;
    bool executeInEditModeFlag = false;
    // The number of active children at the last SortPosition, not a live count.
    int activeCount = 0;

    void Reset();
    void Update() override;
    bool CheckNeedSortPosition() const;
    void SortPosition();
    static int GetActiveCount(engine::Transform* root);
    static void Reflect(engine::TypeInfo<GridSetPosition>& t);
};

class TransformAdjust : public engine::Behaviour {
public:
    // Self and Local differ only when adding to position or rotation: Self moves or turns about
    // the object's own axes, Local adds to the stored local numbers. For setting and multiplying
    // they are the same.
    enum class TransformAdjustSpace : int32_t { World, Self, Local };
    enum class TransformProperties : int32_t { Position, Rotaition, Scale };
    enum class TransformAdjustCalculation : int32_t { Addition, multiply, SetValue };

    TransformAdjustSpace targetSpace = TransformAdjustSpace::Self;
    TransformProperties targetProperties = TransformProperties::Position;
    TransformAdjustCalculation targetCaculation = TransformAdjustCalculation::Addition;
    // Its meaning follows targetCaculation: the amount to add, the factor for each axis, or the
    // new value itself.
    engine::Vector3 adjustValue;

    engine::Vector3 CurrentValue() const;
    void SetCurrentValue(const engine::Vector3& value);
    void Adjust();
    static void Reflect(engine::TypeInfo<TransformAdjust>& t);
};

// The inherited adjustValue is only a scratch result here, replaced on each draw, first of all in
// Start.
class TransformAdjustRandom : public TransformAdjust {
public:
    engine::Vector3 randomStartValue, randomEndValue;
    void Start() override;
    void RandomValue();
    static void Reflect(engine::TypeInfo<TransformAdjustRandom>& t);
};

class PivotBottomOffset : public engine::Behaviour {
public:
    // This and lowest are filled by CaculateOffset and are not kept up to date when the object
    // moves.
    float offset = 0;
    float lowest = 0;
    void CaculateOffset();
    void MoveOffset();
    void MoveLower();
    void SetGroudPosition();
    void MoveTargetOffset(float targetOffset);
    static void Reflect(engine::TypeInfo<PivotBottomOffset>& t);
};

class AnchorLocalPosition : public engine::Behaviour {
public:
    // A factor for each axis of the current local position: 1 keeps the axis and 0 brings it to
    // the parent's origin.
    engine::Vector3 anchorValue{1, 1, 1};
    engine::Vector3 targetPosition;
    void Reset();
    void SetToAnchorPositionWithoutChangeChildren();
    void SetToTargetPositionWithoutChangeChildren();
    static void Reflect(engine::TypeInfo<AnchorLocalPosition>& t);
};

class RelativePositionMove : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> MoveT;
    engine::Ref<engine::RectTransform> relativeMoveT;
    // Holds the last position seen, not just the one at start; Update moves it on after each
    // change.
    engine::Vector2 startPosition;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<RelativePositionMove>& t);
};

// The strings keep the enumerators' exact spelling, Rotaition and multiply included, so a rename
// has to be made in both places.
ENGINE_ENUM_NAMES(TransformAdjust::TransformAdjustSpace, {"World", TransformAdjust::TransformAdjustSpace::World},
                  {"Self", TransformAdjust::TransformAdjustSpace::Self}, {"Local", TransformAdjust::TransformAdjustSpace::Local})
ENGINE_ENUM_NAMES(TransformAdjust::TransformProperties, {"Position", TransformAdjust::TransformProperties::Position},
                  {"Rotaition", TransformAdjust::TransformProperties::Rotaition},
                  {"Scale", TransformAdjust::TransformProperties::Scale})
ENGINE_ENUM_NAMES(TransformAdjust::TransformAdjustCalculation, {"Addition", TransformAdjust::TransformAdjustCalculation::Addition},
                  {"multiply", TransformAdjust::TransformAdjustCalculation::multiply},
                  {"SetValue", TransformAdjust::TransformAdjustCalculation::SetValue})
