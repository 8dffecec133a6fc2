/*
 * Poses a rider's pelvis on a moving vehicle, leaning it by steering input and by sudden changes
 * in velocity. Each frame the change in the vehicle's local velocity pushes an offset and tips the
 * lean backward, and both then ease back. The lean blends between a normal, a forward and a
 * backward pose, the offset is added on top, and the pelvis moves toward the result at a limited
 * speed. Start must record the first velocity before Update compares against it.
 */
#include "driving/stunts/StuntMan.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/graph/Blackboard.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using namespace engine;

void StuntManPerformanceConfigure::Reflect(TypeInfo<StuntManPerformanceConfigure>& t) {
    t.field("positionLerpSpeed", &StuntManPerformanceConfigure::positionLerpSpeed)
        .field("rotationLerpSpeed", &StuntManPerformanceConfigure::rotationLerpSpeed)
        .field("collisionForwardRatio", &StuntManPerformanceConfigure::collisionForwardRatio)
        .field("collisionMinRelativeVelocity", &StuntManPerformanceConfigure::collisionMinRelativeVelocity)
        .field("collisionForwardMoveBackSpeed", &StuntManPerformanceConfigure::collisionForwardMoveBackSpeed)
        .field("collisionForwardMaxDistance", &StuntManPerformanceConfigure::collisionForwardMaxDistance)
        .field("collisionUpMaxDistance", &StuntManPerformanceConfigure::collisionUpMaxDistance)
        .field("angleInputDirMoveSpeed", &StuntManPerformanceConfigure::angleInputDirMoveSpeed);
}

ENGINE_COMPONENT(StuntManPerformanceConfigure)

namespace {
// One shared instance, built on first use, supplies the type's default values to riders without a
// configure of their own.
const StuntManPerformanceConfigure& Defaults() {
    static StuntManPerformanceConfigure d;
    return d;
}
}  // namespace

float StuntMan::positionLerpSpeed() const {
    return (collisionConfigure ? *collisionConfigure : Defaults()).positionLerpSpeed;
}
float StuntMan::rotationLerpSpeed() const {
    return (collisionConfigure ? *collisionConfigure : Defaults()).rotationLerpSpeed;
}
float StuntMan::angleInputDirMoveSpeed() const {
    return (collisionConfigure ? *collisionConfigure : Defaults()).angleInputDirMoveSpeed;
}

void StuntMan::Start() {
    // References set beforehand win; only empty ones are looked up among the parents.
    if (!targetRigidBody) targetRigidBody = GetComponentInParent<Rigidbody>();
    if (!carBlackBoard) carBlackBoard = GetComponentInParent<Blackboard>();
    // Without this first sample, a rider starting on a vehicle already moving at 20 would read the
    // whole 20 as a jolt on the first Update.
    if (targetRigidBody) preVelocity = targetRigidBody->transform()->InverseTransformDirection(targetRigidBody->velocity());
}

void StuntMan::Update() {
    Rigidbody* body = targetRigidBody.get();
    if (!body || !pelvisPosition || !normalPosition) return;
    const StuntManPerformanceConfigure& cfg = collisionConfigure ? *collisionConfigure : Defaults();
    float dt = Time::deltaTime();
    Transform* car = body->transform();
    localVelocity = car->InverseTransformDirection(body->velocity());
    // Taken in the vehicle's own axes, so slowing from 20 to 15 along z gives (0, 0, -5) and a
    // jolt of 5. Turning shows up as a change too, even at constant speed.
    springVector = localVelocity - preVelocity;
    float jolt = springVector.magnitude();
    // Smaller changes are ignored as ordinary driving. With a ratio of 0.5 and a frame of 0.02,
    // that jolt of 5 shifts the offset by 0.05 against z.
    if (collisionForward && jolt >= cfg.collisionMinRelativeVelocity) {
        collisionForward->SetLocalPosition(collisionForward->localPosition() + springVector * cfg.collisionForwardRatio * dt);
        // Tips toward backward whatever the direction of the jolt, and faster for a harder one.
        // The ratio's sign only steers the offset above, so its absolute value is used here to
        // keep the step positive.
        angleInputDir = Mathf::MoveTowards(angleInputDir, -1,
                                           cfg.angleInputDirMoveSpeed * dt * jolt * std::fabs(cfg.collisionForwardRatio));
    }
    // Stored on quiet frames as well, so the next difference spans a single frame.
    preVelocity = localVelocity;
    if (collisionForward)
        collisionForward->SetLocalPosition(
            Vector3::MoveTowards(collisionForward->localPosition(), Vector3::zero(), cfg.collisionForwardMoveBackSpeed * dt));
    float steer = carBlackBoard ? carBlackBoard->GetValue<float>("Save XAs", 0.0f) : 0.0f;
    // Also the way back from a jolt: the lean returns to the steering value, or to 0 without a
    // blackboard, at the configured speed.
    angleInputDir = Mathf::MoveTowards(angleInputDir, steer, cfg.angleInputDirMoveSpeed * dt);

    Transform* normal = normalPosition.get();
    // Positions blend in world space but rotations in local space, matching how each is written to
    // the pelvis below. A factor of 0 gives the normal pose and 1 the full lean.
    auto lean = [&](Transform* toward, float f) {
        pelvisTargetPosition = Vector3::Lerp(normal->position(), toward->position(), f);
        pelvisTargetSeperatedRotation = Quaternion::Slerp(normal->localRotation(), toward->localRotation(), f);
    };
    // A lean whose pose transform is missing falls through to the normal pose. Only the backward
    // lean adds pitch: at -0.5 it is half of backwardPelvisDegree.
    if (angleInputDir > 0 && forwardPosition) {
        lean(forwardPosition.get(), angleInputDir);
        if (!useSeperatedRotation) pelvisTargetRotation.x = 0;
    } else if (angleInputDir < 0 && backwardPosition) {
        lean(backwardPosition.get(), -angleInputDir);
        if (!useSeperatedRotation) pelvisTargetRotation.x = Mathf::Lerp(0, backwardPelvisDegree, -angleInputDir);
    } else {
        pelvisTargetPosition = normal->position();
        pelvisTargetSeperatedRotation = normal->localRotation();
        if (!useSeperatedRotation) pelvisTargetRotation.x = 0;
    }
    // Limits z and y but not x, keeping the sign: with a limit of 0.3, -0.5 becomes -0.3. The
    // limited value is written back so that repeated jolts cannot build up beyond it, then turned
    // into world space and added after the lean has set the target.
    if (collisionForward) {
        Vector3 p = collisionForward->localPosition();
        if (std::fabs(p.z) > cfg.collisionForwardMaxDistance) p.z = std::copysign(cfg.collisionForwardMaxDistance, p.z);
        if (std::fabs(p.y) > cfg.collisionUpMaxDistance) p.y = std::copysign(cfg.collisionUpMaxDistance, p.y);
        collisionForward->SetLocalPosition(p);
        collisionForwardLocalPosition = p;
        pelvisTargetPosition += car->TransformDirection(p);
    }
    pelvisPosition->SetPosition(Vector3::MoveTowards(pelvisPosition->position(), pelvisTargetPosition, cfg.positionLerpSpeed * dt));
    // The separate rotation is applied at once, its smoothness coming from the gradual change of
    // angleInputDir. The other branch adds the base angles and turns toward the sum at a limited
    // rate.
    if (useSeperatedRotation) {
        pelvisPosition->SetLocalRotation(pelvisTargetSeperatedRotation);
    } else {
        Vector3 base = pelvisTargetBaseRotation ? pelvisTargetBaseRotation->localEulerAngles() : Vector3::zero();
        Quaternion to = Quaternion::Euler(pelvisTargetRotation + base);
        pelvisPosition->SetLocalRotation(
            Quaternion::RotateTowards(pelvisPosition->localRotation(), to, cfg.rotationLerpSpeed * dt));
    }
}

void StuntMan::Reflect(TypeInfo<StuntMan>& t) {
    t.field("backwardPelvisDegree", &StuntMan::backwardPelvisDegree)
        .field("useSeperatedRotation", &StuntMan::useSeperatedRotation)
        .field("pelvisTargetRotation", &StuntMan::pelvisTargetRotation)
        .field("pelvisTargetBaseRotation", &StuntMan::pelvisTargetBaseRotation)
        .field("pelvisPosition", &StuntMan::pelvisPosition)
        .field("normalPosition", &StuntMan::normalPosition)
        .field("forwardPosition", &StuntMan::forwardPosition)
        .field("backwardPosition", &StuntMan::backwardPosition)
        .field("collisionForward", &StuntMan::collisionForward)
        .field("targetRigidBody", &StuntMan::targetRigidBody)
        .field("collisionConfigure", &StuntMan::collisionConfigure)
        .field("carBlackBoard", &StuntMan::carBlackBoard)
        .field("dollPelvis", &StuntMan::dollPelvis)
        .field("angleInputDir", &StuntMan::angleInputDir);
}

ENGINE_COMPONENT(StuntMan)
