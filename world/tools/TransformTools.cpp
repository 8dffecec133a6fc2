/*
 * Implements small placement components that read a transform, work out a new value and write it
 * back, either when called or from Start and Update. Group centring, grid layout and the canvas
 * counter-move can run from Update, and the last two remember what they last saw so that an
 * unchanged scene costs no writes. Snapping and moving without children act only on a call. The
 * adjuster is shared: its random variant fills in the value and then runs it, and the pivot tool
 * configures one on its own object to do its moves.
 */
#include "world/tools/TransformTools.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace engine;

// ---- centre of a group ---------------------------------------------------------------------

void TransformCenterPositionTrack::Reset() { centerTransform = transform(); }

// One pass here gives the centre a value at start instead of leaving it to the first Update.
void TransformCenterPositionTrack::Start() {
    if (autoTrack) TrackCenterPosition();
}

void TransformCenterPositionTrack::Update() {
    if (autoTrack) TrackCenterPosition();
}

// Folds one point into a running bound, axis by axis. The compare function decides which bound it
// is: the smaller value builds the lower corner, the larger one the upper.
Vector3 TransformCenterPositionTrack::ClampPosition(const Vector3& current, const Vector3& p, const compareFunction& compare) {
    return Vector3(compare(current.x, p.x), compare(current.y, p.y), compare(current.z, p.z));
}

// Finds the middle of the box around the items, not their average: x values of 0, 1 and 10 give 5,
// however many items crowd one side.
void TransformCenterPositionTrack::TrackCenterPosition() {
    const float big = std::numeric_limits<float>::max();
    // The bounds start inside out, so the first item replaces both. The upper one needs -big,
    // since the smallest positive float would hide negative positions.
    Vector3 min(big, big, big), max(-big, -big, -big);
    bool any = false;
    auto lower = [](float a, float b) { return std::min(a, b); };
    auto higher = [](float a, float b) { return std::max(a, b); };
    // A listed transform that is gone is passed over.
    for (auto& item : itemList) {
        if (!item) continue;
        Vector3 p = item->position();
        min = ClampPosition(min, p, lower);
        max = ClampPosition(max, p, higher);
        any = true;
    }
    // Without this an empty list would sum big and -big to 0 and send the centre to the world
    // origin. Instead the last position stays.
    if (!any) return;
    position = (min + max) * 0.5f;
    // The field is filled even without a centre transform, so the component can serve as a plain
    // calculator.
    if (centerTransform) centerTransform->SetPosition(position);
}

void TransformCenterPositionTrack::Reflect(TypeInfo<TransformCenterPositionTrack>& t) {
    t.base<Behaviour>()
        .field("centerTransform", &TransformCenterPositionTrack::centerTransform)
        .field("position", &TransformCenterPositionTrack::position)
        .field("itemList", &TransformCenterPositionTrack::itemList)
        .field("autoTrack", &TransformCenterPositionTrack::autoTrack)
        .method("Reset", &TransformCenterPositionTrack::Reset)
        .method("TrackCenterPosition", &TransformCenterPositionTrack::TrackCenterPosition);
}

// ---- snapping ------------------------------------------------------------------------------

float SnapTransformValue::snapFloat(float value, float unit) {
    // Written as a negated test so that NaN is refused along with 0 and negatives, before the
    // division below.
    if (!(unit > 0)) return value;
    // Cuts toward zero, then the remainder decides. With unit 5, 8 gives base 5 and remainder 3,
    // above 2.5, so 10; 7.5 leaves exactly 2.5 and stays at 5. -8 mirrors this to -10.
    float base = std::trunc(value / unit) * unit;
    if (value - base > unit / 2) base += unit;
    // Cannot undo the step above: once a unit has been added, the remainder is negative but
    // smaller in size than half a unit.
    if (value - base < -unit / 2) base -= unit;
    return base;
}

// Each axis has its own unit, so one refused axis does not keep the other two from snapping.
Vector3 SnapTransformValue::snapVector3(const Vector3& v, const Vector3& unit) {
    return Vector3(snapFloat(v.x, unit.x), snapFloat(v.y, unit.y), snapFloat(v.z, unit.z));
}

namespace {
// A step of 0 (or less) on an axis leaves that axis as it is, with a line saying so.
void WarnRefusedUnits(const Vector3& unit, const char* what, const Object* context) {
    std::string axes;
    // The same test as in snapFloat, so the axes named are those it leaves alone. The two must
    // change together.
    for (int i = 0; i < 3; ++i)
        if (!(unit[i] > 0)) axes += "xyz"[i];
    // The letters are gathered first so that one call gives one line, such as "xz", rather than
    // one per axis.
    if (!axes.empty())
        Log::Warning(std::string("SnapTransformValue: no ") + what + " snapping on " + axes + ": the grid step must be above 0",
                     context);
}
}  // namespace

void SnapTransformValue::SnapLocalPosition() {
    // The warning does not stop the call; axes with a usable step are still snapped below.
    WarnRefusedUnits(localPositionSnapUnit, "position", gameObject());
    transform()->SetLocalPosition(snapVector3(transform()->localPosition(), localPositionSnapUnit));
}

void SnapTransformValue::SnapLocalRotaiton() {
    WarnRefusedUnits(localRotationSnapUnit, "rotation", gameObject());
    // The three angles are snapped separately and written back together. With a step of 10, 359
    // becomes 360, the same turn as 0.
    transform()->SetLocalEulerAngles(snapVector3(transform()->localEulerAngles(), localRotationSnapUnit));
}

void SnapTransformValue::SnapLocalScale() {
    WarnRefusedUnits(localScaleSnapUnit, "scale", gameObject());
    // A positive scale of half a step or less becomes 0 on that axis: 0.5 with a step of 1 gives
    // 0.
    transform()->SetLocalScale(snapVector3(transform()->localScale(), localScaleSnapUnit));
}

// The order is free, because each call reads and writes a different local property. Each checks
// its own unit, so up to three warnings can come from one call.
void SnapTransformValue::SnapValue() {
    SnapLocalPosition();
    SnapLocalRotaiton();
    SnapLocalScale();
}

void SnapTransformValue::Reflect(TypeInfo<SnapTransformValue>& t) {
    t.base<Behaviour>()
        .field("localPositionSnapUnit", &SnapTransformValue::localPositionSnapUnit)
        .field("localRotationSnapUnit", &SnapTransformValue::localRotationSnapUnit)
        .field("localScaleSnapUnit", &SnapTransformValue::localScaleSnapUnit)
        .method("SnapValue", &SnapTransformValue::SnapValue)
        .method("SnapLocalPosition", &SnapTransformValue::SnapLocalPosition)
        .method("SnapLocalRotaiton", &SnapTransformValue::SnapLocalRotaiton)
        .method("SnapLocalScale", &SnapTransformValue::SnapLocalScale);
}

// ---- grid layout ---------------------------------------------------------------------------

void GridSetPosition::Reset() { targetRoot = transform(); }

// The flag gates only this automatic path; a direct call to SortPosition lays out regardless.
void GridSetPosition::Update() {
    if (executeInEditModeFlag && CheckNeedSortPosition()) SortPosition();
}

int GridSetPosition::GetActiveCount(Transform* root) {
    if (!root) return 0;
    int n = 0;
    // The bool adds 1 or 0. Only the child's own active switch counts, the same test SortPosition
    // uses, so the two agree on who takes a cell.
    for (Transform* c : root->children()) n += c->gameObject()->activeSelf();
    return n;
}

// Compares the settings and the active count with those of the last layout. Child order,
// ignoreHeight and positions edited by hand take no part, so a change to these alone waits for the
// next SortPosition.
bool GridSetPosition::CheckNeedSortPosition() const {
    if (!targetRoot) return false;
    return startPosition != oldStartPosition || offset != oldOffset || columnCount != oldcolumnCount ||
           rowCount != oldRowCount || activeCount != GetActiveCount(targetRoot.get());
}

void GridSetPosition::SortPosition() {
    oldStartPosition = startPosition;
    oldOffset = offset;
    oldcolumnCount = columnCount;
    oldRowCount = rowCount;
    // Without a root this records 0, so assigning a root with active children later counts as a
    // change.
    activeCount = GetActiveCount(targetRoot.get());
    if (!targetRoot) return;
    // Recorded first, so a bad count is reported once rather than every frame.
    if (columnCount < 1 || rowCount < 1) {
        Log::Warning("GridSetPosition: column and row counts must be at least 1 (" + std::to_string(columnCount) + " x " +
                         std::to_string(rowCount) + "); nothing laid out",
                     gameObject());
        return;
    }
    // Counts placed children only. A skipped inactive child does not use up a cell, so the grid
    // has no gaps.
    int c = 0;
    const int perLayer = columnCount * rowCount;
    for (Transform* child : targetRoot->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        // Fills columns first, then rows, then layers. In a 5 x 5 grid c = 32 gives column 2, row
        // 7 / 5 = 1 and layer 1.
        const int column = c % columnCount, row = (c % perLayer) / columnCount, layer = c / perLayer;
        // Columns run along x, rows along z and layers along y. With an offset of (10, 0, 10) the
        // child at c = 32 lands 20 and 10 from the start in x and z, at the height of the first
        // layer.
        Vector3 p = startPosition + Vector3(offset.x * column, offset.y * layer, offset.z * row);
        // Takes the child's own height back, which drops both the start height and the layer step.
        if (ignoreHeight) p.y = child->localPosition().y;
        child->SetLocalPosition(p);
        ++c;
    }
}

void GridSetPosition::Reflect(TypeInfo<GridSetPosition>& t) {
    t.base<Behaviour>()
        .field("targetRoot", &GridSetPosition::targetRoot)
        .field("startPosition", &GridSetPosition::startPosition)
        .field("offset", &GridSetPosition::offset)
        .field("columnCount", &GridSetPosition::columnCount)
        .field("rowCount", &GridSetPosition::rowCount)
        .field("oldStartPosition", &GridSetPosition::oldStartPosition)
        .field("oldOffset", &GridSetPosition::oldOffset)
        .field("oldcolumnCount", &GridSetPosition::oldcolumnCount)
        .field("oldRowCount", &GridSetPosition::oldRowCount)
        .field("ignoreHeight", &GridSetPosition::ignoreHeight)
        .field("executeInEditModeFlag", &GridSetPosition::executeInEditModeFlag)
        .field("activeCount", &GridSetPosition::activeCount)
        .method("Reset", &GridSetPosition::Reset)
        .method("SortPosition", &GridSetPosition::SortPosition);
}

// ---- adjusting -----------------------------------------------------------------------------

Vector3 TransformAdjust::CurrentValue() const {
    Transform* t = transform();
    // Only World reads world values; Self and Local both give the local ones. They part ways in
    // Adjust, when adding.
    const bool world = targetSpace == TransformAdjustSpace::World;
    switch (targetProperties) {
        case TransformProperties::Position: return world ? t->position() : t->localPosition();
        case TransformProperties::Rotaition: return world ? t->eulerAngles() : t->localEulerAngles();
        // Scale is local whatever the space, matching SetCurrentValue.
        case TransformProperties::Scale: return t->localScale();
    }
    // Reached only if the property holds a number outside the enum.
    return Vector3::zero();
}

// Must pick the same space and property as CurrentValue, because Adjust reads through one and
// writes through the other.
void TransformAdjust::SetCurrentValue(const Vector3& v) {
    Transform* t = transform();
    const bool world = targetSpace == TransformAdjustSpace::World;
    switch (targetProperties) {
        case TransformProperties::Position: world ? t->SetPosition(v) : t->SetLocalPosition(v); break;
        case TransformProperties::Rotaition: world ? t->SetEulerAngles(v) : t->SetLocalEulerAngles(v); break;
        case TransformProperties::Scale: t->SetLocalScale(v); break;
    }
}

// Setting and multiplying work on the components directly. Adding has a second path, because a
// move along the object's own axes is not a sum of its stored components.
void TransformAdjust::Adjust() {
    switch (targetCaculation) {
        case TransformAdjustCalculation::SetValue: SetCurrentValue(adjustValue); return;
        // Works component by component, so a 0 in adjustValue wipes that axis: (2, 3, 4) by (1, 0,
        // 2) gives (2, 0, 8).
        case TransformAdjustCalculation::multiply: SetCurrentValue(Vector3::Scale(CurrentValue(), adjustValue)); return;
        case TransformAdjustCalculation::Addition: break;
        default: return;
    }
    // Local means plain addition to the stored local values. Scale always goes that way too,
    // having no counterpart to Translate or Rotate.
    const bool relative = targetSpace != TransformAdjustSpace::Local && targetProperties != TransformProperties::Scale;
    if (!relative) {
        SetCurrentValue(CurrentValue() + adjustValue);
        return;
    }
    // Local position and rotation have already returned, so whatever is not World here is treated
    // as Self.
    const Space space = targetSpace == TransformAdjustSpace::World ? Space::World : Space::Self;
    if (targetProperties == TransformProperties::Position) transform()->Translate(adjustValue, space);
    else transform()->Rotate(adjustValue, space);
}

void TransformAdjust::Reflect(TypeInfo<TransformAdjust>& t) {
    t.base<Behaviour>()
        .field("targetSpace", &TransformAdjust::targetSpace)
        .field("targetProperties", &TransformAdjust::targetProperties)
        .field("targetCaculation", &TransformAdjust::targetCaculation)
        .field("adjustValue", &TransformAdjust::adjustValue)
        .method("Adjust", &TransformAdjust::Adjust);
}

void TransformAdjustRandom::Start() { RandomValue(); }

// Overwrites the inherited adjustValue and then applies it with the inherited space, property and
// calculation. With Addition, repeated calls pile up.
void TransformAdjustRandom::RandomValue() {
    // Drawn in separate statements because C++ leaves the order of constructor arguments open;
    // this keeps the x, y, z draw order fixed.
    float x = Random::Range(randomStartValue.x, randomEndValue.x);
    float y = Random::Range(randomStartValue.y, randomEndValue.y);
    float z = Random::Range(randomStartValue.z, randomEndValue.z);
    adjustValue = Vector3(x, y, z);
    Adjust();
}

void TransformAdjustRandom::Reflect(TypeInfo<TransformAdjustRandom>& t) {
    t.base<TransformAdjust>()
        .field("randomStartValue", &TransformAdjustRandom::randomStartValue)
        .field("randomEndValue", &TransformAdjustRandom::randomEndValue)
        .method("RandomValue", &TransformAdjustRandom::RandomValue);
}

// ---- pivot to the ground -------------------------------------------------------------------

void PivotBottomOffset::CaculateOffset() {
    auto* filter = GetComponent<MeshFilter>();
    Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    // An empty mesh has to stop here, or low would keep its huge starting value. On this path
    // offset and lowest keep their earlier numbers.
    if (!mesh || mesh->vertexCount() == 0) {
        Log::Warning("PivotBottomOffset: " + gameObject()->name + " has no mesh to measure", gameObject());
        return;
    }
    float low = std::numeric_limits<float>::max();
    // Heights are taken as stored in the mesh, before the object's rotation and scale, so the
    // result fits an object with neither.
    for (const Vector3& v : mesh->vertices()) low = std::min(low, v.y);
    lowest = low;
    // At world height 5 with a lowest vertex of -1, offset is 6.
    offset = transform()->position().y - lowest;
}

void PivotBottomOffset::MoveTargetOffset(float targetOffset) {
    auto* adjust = GetComponent<TransformAdjust>();
    // Reuses an adjuster already on the object. One added here stays, and either way the settings
    // below remain on it afterwards.
    if (!adjust) adjust = gameObject()->AddComponent<TransformAdjust>();
    // World with Addition sends Adjust to Translate in world space; Self would move a tilted
    // object along its own up axis.
    adjust->targetSpace = TransformAdjust::TransformAdjustSpace::World;
    adjust->targetProperties = TransformAdjust::TransformProperties::Position;
    adjust->targetCaculation = TransformAdjust::TransformAdjustCalculation::Addition;
    adjust->adjustValue = Vector3::up() * targetOffset;
    adjust->Adjust();
}

// This and the next apply a stored number, so CaculateOffset has to run first, and each further
// call moves the object again.
void PivotBottomOffset::MoveOffset() { MoveTargetOffset(offset); }
void PivotBottomOffset::MoveLower() { MoveTargetOffset(lowest); }
// At height 5 with lowest -1 the move is -5 + 1 = -4, giving height 1 and a lowest point at 0. A
// second call then moves by 0.
void PivotBottomOffset::SetGroudPosition() { MoveTargetOffset(-transform()->position().y - lowest); }

void PivotBottomOffset::Reflect(TypeInfo<PivotBottomOffset>& t) {
    t.base<Behaviour>()
        .field("offset", &PivotBottomOffset::offset)
        .field("lowest", &PivotBottomOffset::lowest)
        .method("CaculateOffset", &PivotBottomOffset::CaculateOffset)
        .method("MoveOffset", &PivotBottomOffset::MoveOffset)
        .method("MoveLower", &PivotBottomOffset::MoveLower)
        .method("SetGroudPosition", &PivotBottomOffset::SetGroudPosition)
        .method("MoveTargetOffset", &PivotBottomOffset::MoveTargetOffset);
}

// ---- moving without the children -----------------------------------------------------------

void AnchorLocalPosition::Reset() { targetPosition = transform()->localPosition(); }

void AnchorLocalPosition::SetToTargetPositionWithoutChangeChildren() {
    Transform* t = transform();
    // Copied before the move, since the shift is measured from it.
    const Vector3 before = t->position();
    t->SetLocalPosition(targetPosition);
    // Measured in world space, so it is right even when a rotated or scaled parent turns the local
    // step into something else.
    const Vector3 moved = t->position() - before;
    // Children were carried along by the same shift, so taking it off puts them back: 5 carried to
    // 8 by a move of 3 returns to 5. Direct children are enough, as deeper ones follow them.
    for (Transform* child : t->children()) child->SetPosition(child->position() - moved);
}

void AnchorLocalPosition::SetToAnchorPositionWithoutChangeChildren() {
    // Replaces targetPosition with the current local position times the anchor: (2, 4, 6) by (0.5,
    // 1, 0) gives (1, 4, 0). Repeated calls compound, as each starts from the last result.
    targetPosition = Vector3::Scale(anchorValue, transform()->localPosition());
    SetToTargetPositionWithoutChangeChildren();
}

void AnchorLocalPosition::Reflect(TypeInfo<AnchorLocalPosition>& t) {
    t.base<Behaviour>()
        .field("anchorValue", &AnchorLocalPosition::anchorValue)
        .field("targetPosition", &AnchorLocalPosition::targetPosition)
        .method("Reset", &AnchorLocalPosition::Reset)
        .method("SetToAnchorPositionWithoutChangeChildren", &AnchorLocalPosition::SetToAnchorPositionWithoutChangeChildren)
        .method("SetToTargetPositionWithoutChangeChildren", &AnchorLocalPosition::SetToTargetPositionWithoutChangeChildren);
}

// ---- counter-move --------------------------------------------------------------------------

void RelativePositionMove::Start() {
    // Sets the baseline, so that the first Update does not take the element's whole position for a
    // move.
    if (MoveT) startPosition = MoveT->anchoredPosition();
}

void RelativePositionMove::Update() {
    if (!MoveT) return;
    const Vector2 now = MoveT->anchoredPosition();
    if (now == startPosition) return;
    // The difference is old minus new, so the other element goes the opposite way: a move from 10
    // to 13 shifts it by -3.
    if (relativeMoveT) relativeMoveT->SetAnchoredPosition(relativeMoveT->anchoredPosition() + (startPosition - now));
    // Advanced even without a second element, so movement made in its absence is not replayed once
    // one is assigned.
    startPosition = now;
}

void RelativePositionMove::Reflect(TypeInfo<RelativePositionMove>& t) {
    t.base<Behaviour>()
        .field("MoveT", &RelativePositionMove::MoveT)
        .field("relativeMoveT", &RelativePositionMove::relativeMoveT)
        .field("startPosition", &RelativePositionMove::startPosition);
}

// One entry for each component class above; a new component needs its own line here.
ENGINE_COMPONENT(TransformCenterPositionTrack)
ENGINE_COMPONENT(SnapTransformValue)
ENGINE_COMPONENT(GridSetPosition)
ENGINE_COMPONENT(TransformAdjust)
ENGINE_COMPONENT(TransformAdjustRandom)
ENGINE_COMPONENT(PivotBottomOffset)
ENGINE_COMPONENT(AnchorLocalPosition)
ENGINE_COMPONENT(RelativePositionMove)
