/*
 * Places the rig behind and above a target, while a child anchor carries the view's offsets and
 * the wall correction. The engine step selected by updateType runs UpdateCamera, which reads the
 * live fields. A view change copies a preset into those fields through Apply, either at once or,
 * with a fade, from sfdsave when FadeChange is called. The wall check at the end of one follow
 * step writes crossWallOffset, and the anchor takes it up in the next.
 */
#include "driving/cameras/SmoothFollow.h"

#include "core/flow/FadeEffect.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Registration.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"

ENGINE_COMPONENT(SmoothFollow)

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
const char* kMissingPreset = "没有这个名字的摄像头.";
}

void SmoothFollowData::Reflect(engine::TypeInfo<SmoothFollowData>& t) {
    t.field("name", &SmoothFollowData::name)
        .field("distance", &SmoothFollowData::distance)
        .field("height", &SmoothFollowData::height)
        .field("rotationDamping", &SmoothFollowData::rotationDamping)
        .field("heightDamping", &SmoothFollowData::heightDamping)
        .field("distanceScale", &SmoothFollowData::distanceScale)
        .field("angleOffset", &SmoothFollowData::angleOffset)
        .field("positionOffset", &SmoothFollowData::positionOffset)
        .field("rotationOffset", &SmoothFollowData::rotationOffset)
        .field("isDetectWall", &SmoothFollowData::isDetectWall)
        .field("cullLayer", &SmoothFollowData::cullLayer);
}

void SmoothFollow::Reflect(engine::TypeInfo<SmoothFollow>& t) {
    t.field("cameraName", &SmoothFollow::cameraName)
        .field("updateType", &SmoothFollow::updateType)
        .field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("heightDamping", &SmoothFollow::heightDamping)
        .field("distanceScale", &SmoothFollow::distanceScale)
        .field("angleOffset", &SmoothFollow::angleOffset)
        .field("positionOffset", &SmoothFollow::positionOffset)
        .field("rotationOffset", &SmoothFollow::rotationOffset)
        .field("isDetectWall", &SmoothFollow::isDetectWall)
        .field("cullLayer", &SmoothFollow::cullLayer)
        .field("crossWallOffset", &SmoothFollow::crossWallOffset)
        .field("cameraList", &SmoothFollow::cameraList)
        .field("AnchorPoint", &SmoothFollow::AnchorPoint)
        .method("ChangeCameraByName", &SmoothFollow::ChangeCameraByName)
        .method("FadeChange", &SmoothFollow::FadeChange)
        .method("UpdateCamera", &SmoothFollow::UpdateCamera);
}

// The result points into cameraList, so it must not be kept across a change to that list.
const SmoothFollowData* SmoothFollow::ReturnCamera(const std::string& name) const {
    for (const SmoothFollowData& d : cameraList)
        if (d.name == name) return &d;
    return nullptr;
}

void SmoothFollow::FreashCameraData(const std::string& name, const SmoothFollowData& newData) {
    SmoothFollowData copy = newData;  // newData may be one of the presets being replaced
    for (SmoothFollowData& d : cameraList)
        if (d.name == name) d = copy;
}

void SmoothFollow::Apply(const SmoothFollowData* data) {
    if (!data) {
        engine::Log::Warning(kMissingPreset, this);
        return;
    }
    SmoothFollowData d = *data;
    cameraName = d.name;
    distance = d.distance;
    height = d.height;
    heightDamping = d.heightDamping;
    rotationDamping = d.rotationDamping;
    distanceScale = d.distanceScale;
    angleOffset = d.angleOffset;
    positionOffset = d.positionOffset;
    rotationOffset = d.rotationOffset;
    isDetectWall = d.isDetectWall;
    cullLayer = d.cullLayer;
    // The old correction was measured against the previous view's offset, so it is dropped here
    // and the next wall check sets a new one.
    crossWallOffset = Vector3::zero();
}

void SmoothFollow::ChangeCameraByName(const std::string& name) { Apply(ReturnCamera(name)); }

void SmoothFollow::ChangeCameraByNameWithFade(const std::string& name, float ftime, float keeptime) {
    const SmoothFollowData* d = ReturnCamera(name);
    // A copy is kept, so later edits to the presets leave the waiting view as it was. An unknown
    // name leaves this empty; the fade is still requested, and FadeChange then only logs the
    // warning.
    sfdsave = d ? std::optional<SmoothFollowData>(*d) : std::nullopt;
    // The fade receives the method as a name, so renaming FadeChange means changing this string
    // too.
    FadeEffect::DoFade(ftime, gameObject(), "FadeChange", keeptime);
}

void SmoothFollow::FadeChange() { Apply(sfdsave ? &*sfdsave : nullptr); }

void SmoothFollow::Update() {
    if (updateType == SmoothFollowUpdateType::Update) UpdateCamera(false);
}
void SmoothFollow::LateUpdate() {
    if (updateType == SmoothFollowUpdateType::LateUpdate) UpdateCamera(false);
}
void SmoothFollow::FixedUpdate() {
    if (updateType == SmoothFollowUpdateType::FixedUpdate) UpdateCamera(false);
}

void SmoothFollow::UpdateCamera(bool ignoreTimedeltaTime) {
    Transform* t = target.get();
    if (!t) return;
    Transform* self = transform();
    float dt = engine::Time::deltaTime();
    Quaternion anchorRotation = Quaternion::Euler(rotationOffset);
    if (Transform* anchor = AnchorPoint.get()) {
        // The jump takes the plain offset without the wall correction, which belongs to the pose
        // of the previous step.
        if (ignoreTimedeltaTime) {
            anchor->SetLocalPosition(positionOffset);
            anchor->SetLocalRotation(anchorRotation);
        } else {
            // At a rate of 10 per second, a 0.02 s step closes 0.2 of the gap, so the anchor
            // glides to and from a wall.
            anchor->SetLocalPosition(Vector3::Lerp(anchor->localPosition(), positionOffset + crossWallOffset, dt * 10));
            anchor->SetLocalRotation(Quaternion::Lerp(anchor->localRotation(), anchorRotation, dt * 10));
        }
    } else {
        // The child found here is first moved on the next call; this step places only the rig.
        AnchorPoint = self->Find("AnchorPoint");
    }

    float wantedHeading = t->eulerAngles().y + angleOffset;
    float wantedHeight = t->position().y + height * distanceScale;
    float heading = wantedHeading, y = wantedHeight;
    if (!ignoreTimedeltaTime) {
        // LerpAngle goes the short way round: from 350 to 10 it turns 20 degrees through 0. A
        // rotationDamping of 0 keeps the rig's present heading.
        heading = engine::Mathf::LerpAngle(self->eulerAngles().y, wantedHeading, rotationDamping * dt);
        y = engine::Mathf::Lerp(self->position().y, wantedHeight, heightDamping * dt);
        // On a steep climb the eased height may lag behind; it never drops below half the
        // wanted height over the target, so the camera keeps looking down at it.
        y = engine::Mathf::Max(y, t->position().y + 0.5f * height * distanceScale);
    }
    // Only the heading enters, so the target's pitch and roll do not swing the camera. With
    // heading 0, distance 10 and distanceScale 1, the rig stands 10 units behind the target along
    // z, and its height is then replaced by y.
    Vector3 behind = Quaternion::Euler(0, heading, 0) * Vector3::forward();
    Vector3 p = t->position() - behind * distance * distanceScale;
    p.y = y;
    self->SetPosition(p);
    self->LookAt(t->position(), Vector3::up());

    if (isDetectWall) {
        Vector3 hit;
        if (WallHit(t->position(), self->position() + positionOffset, hit))
            crossWallOffset = self->InverseTransformPoint(hit) - positionOffset;
        else
            crossWallOffset = Vector3::zero();
    }
}

// On a miss, point is left untouched, so callers may read it only after a true result.
bool SmoothFollow::WallHit(const Vector3& from, const Vector3& to, Vector3& point) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Linecast(from, to, hit, cullLayer)) return false;
    point = hit.point;
    return true;
}
