/*
 * Awake, Start and SetTOGround all end in the GetGroundPosition that takes two flags. It hides the
 * object, gets a point through GroundPointWithOffset and the overloads down to the static ray
 * query, then moves the object and shows it again. If the collider that was hit belongs to another
 * SetGroundPosition, that one is grounded first and the point is worked out anew. All instances
 * share one stack of running calls, which ends such chains when they come back round.
 */
#include "world/tools/SetGroundPosition.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "world/tools/EditTime.h"

using namespace engine;

namespace {
// Objects being grounded right now: two grounded objects resting on each other ground each
// other once, not for ever.
std::vector<const SetGroundPosition*>& Grounding() {
    // Holds plain pointers without owning them; an entry lasts only as long as the call that
    // pushed it.
    static std::vector<const SetGroundPosition*> stack;
    return stack;
}
}  // namespace

// While the scene is edited only the designer's own call moves the object.
void SetGroundPosition::Awake() {
    if (setTOGroundInAwake && !EditTime::IsEditing()) GetGroundPosition(true, true);
}

// With both start flags set the object is grounded twice, this time from the position Awake gave
// it.
void SetGroundPosition::Start() {
    if (setTOGroundStart && !EditTime::IsEditing()) GetGroundPosition(true, true);
}

// Has no editing test, so this call also works while the scene is edited.
void SetGroundPosition::SetTOGround() { GetGroundPosition(true, true); }

Vector3 SetGroundPosition::GetGroundPosition(const Vector3& sourcePosition, float detectOffset, int layerMask,
                                             Vector3& normal, Collider*& hitCollider, GroundPositionType type) {
    Vector3 result = sourcePosition;
    normal = Vector3::zero();
    hitCollider = nullptr;
    // The lowest finite float, so the first counting hit is accepted at any height.
    float best = -3.4028235e38f;
    for (const RaycastHit& hit : Physics::RaycastAll(sourcePosition + Vector3::up() * detectOffset, Vector3::down(),
                                                     detectOffset * 2, layerMask, QueryTriggerInteraction::Collide)) {
        // The query is told to report triggers, so this test is what leaves them out.
        if (!hit.collider || hit.collider->isTrigger()) continue;
        const bool counts = type == GroundPositionType::Both ||
                            (type == GroundPositionType::Lower && hit.point.y <= sourcePosition.y) ||
                            (type == GroundPositionType::Higher && hit.point.y >= sourcePosition.y);
        // The choice does not depend on the order in which hits arrive, except that of two at
        // equal height the later one wins. A hit exactly at the source height counts for all three
        // types.
        if (!counts || hit.point.y < best) continue;
        best = hit.point.y;
        result = hit.point;
        normal = hit.normal;
        hitCollider = hit.collider;
    }
    return result;
}

Vector3 SetGroundPosition::GetGroundPosition(const Vector3& sourcePosition, float detectOffset, int layerMask,
                                             Collider*& hitCollider, GroundPositionType type) {
    Vector3 normal;
    return GetGroundPosition(sourcePosition, detectOffset, layerMask, normal, hitCollider, type);
}

Vector3 SetGroundPosition::GetGroundPosition(const Vector3& sourcePosition, Collider*& groundCollider,
                                             GroundPositionType type) {
    Vector3 normal;
    Vector3 point = GetGroundPosition(sourcePosition, static_cast<float>(groundDetectOffset), groundLayer.value, normal,
                                      groundCollider, type);
    // Without a ground there is no normal to stand the object up on.
    if (setUpDirection && normal != Vector3::zero()) {
        // Setting the rotation from the normal discards the old heading, so it is read first and
        // put back as a turn about the object's own up axis, which leaves that axis on the normal.
        // On flat ground a heading of 90 drops to 0 and is turned back by 90. This happens
        // whenever this overload runs, even if the caller only wants the point.
        Transform* t = transform();
        float heading = t->eulerAngles().y;
        t->SetRotation(Quaternion::FromToRotation(Vector3::up(), normal));
        float now = t->eulerAngles().y;
        t->Rotate(Vector3(0, heading - now, 0), Space::Self);
    }
    return point;
}

Vector3 SetGroundPosition::GetGroundPosition(const Vector3& sourcePosition, GroundPositionType type) {
    Collider* ignored = nullptr;
    return GetGroundPosition(sourcePosition, ignored, type);
}

Vector3 SetGroundPosition::GroundPointWithOffset(Collider*& hit) {
    return GetGroundPosition(transform()->position(), hit, positionType) + Vector3::up() * upOffset;
}

Vector3 SetGroundPosition::GetGroundPosition(bool actionFlag, bool hideSelf) {
    GameObject* go = gameObject();
    const bool wasActive = go->activeSelf();
    // The ray query does not exclude the object itself, so its own colliders are taken out of the
    // way by switching it off.
    if (hideSelf) go->SetActive(false);
    Grounding().push_back(this);
    Collider* hit = nullptr;
    groundPosiiton = GroundPointWithOffset(hit);
    if (checkGroudObject && hit) {
        // The collider may sit on a child, so the component is looked for up the hierarchy.
        auto* below = hit->gameObject()->GetComponentInParent<SetGroundPosition>(true);
        auto& stack = Grounding();
        // One that is already on the stack is being grounded further up the call chain and is left
        // alone; otherwise the calls would go round without end.
        if (below && below != this && std::find(stack.begin(), stack.end(), below) == stack.end()) {
            below->GetGroundPosition(true, true);
            // The object below may just have moved, so the first point can be out of date.
            groundPosiiton = GroundPointWithOffset(hit);
        }
    }
    Grounding().pop_back();
    if (actionFlag) transform()->SetPosition(groundPosiiton);
    // An object that was inactive before the call stays inactive.
    if (hideSelf && wasActive) go->SetActive(true);
    return groundPosiiton;
}

void SetGroundPosition::Reflect(TypeInfo<SetGroundPosition>& t) {
    t.base<Behaviour>()
        .field("groundLayer", &SetGroundPosition::groundLayer)
        .field("groundDetectOffset", &SetGroundPosition::groundDetectOffset)
        .field("upOffset", &SetGroundPosition::upOffset)
        .field("setTOGroundInAwake", &SetGroundPosition::setTOGroundInAwake)
        .field("setTOGroundStart", &SetGroundPosition::setTOGroundStart)
        .field("setUpDirection", &SetGroundPosition::setUpDirection)
        .field("groundPosiiton", &SetGroundPosition::groundPosiiton)
        .field("checkGroudObject", &SetGroundPosition::checkGroudObject)
        .field("positionType", &SetGroundPosition::positionType)
        .method("SetTOGround", &SetGroundPosition::SetTOGround);
}

ENGINE_COMPONENT(SetGroundPosition)
