/*
 * Each Update puts the rig on the target, eases the child camera body toward the slot that
 * nowIndex names, and then lets the target's speed choose the index for the next call. Camera
 * zones suspend that speed rule through isInTriiger, and the two bus notifications suspend it
 * through autoChange by way of CloseUp, which also moves the target to the rider. These paths meet
 * in nowIndex, where the last write counts. The notifications can arrive only after Start has
 * registered the observer.
 */
#include "driving/cameras/Camera2d.h"

#include <string>

#include "core/bus/NotificationNames.h"
#include "core/sound/SoundSetting.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(Camera2d)
ENGINE_COMPONENT(CameraTriggerInfo)

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void Camera2d::Reflect(engine::TypeInfo<Camera2d>& t) {
    t.field("target", &Camera2d::target)
        .field("ccamera", &Camera2d::ccamera)
        .field("cams", &Camera2d::cams)
        .field("changeSpeed", &Camera2d::changeSpeed)
        .field("angleSpeed", &Camera2d::angleSpeed)
        .field("nowIndex", &Camera2d::nowIndex)
        .field("yPositionOffset", &Camera2d::yPositionOffset)
        .field("xangleOffset", &Camera2d::xangleOffset)
        .field("autoChange", &Camera2d::autoChange)
        .field("isInTriiger", &Camera2d::isInTriiger)
        .field("bodyDeathCameraIndex", &Camera2d::bodyDeathCameraIndex)
        .field("expoloerCameraIndex", &Camera2d::expoloerCameraIndex)
        .method("ShakeCamera", &Camera2d::ShakeCamera)
        .method("DeathCamera", &Camera2d::DeathCamera);
}

// The cached body counts only while it sits on the target's own object, so a new target on another
// object leads to a fresh lookup. A target without a rigid body is searched again on each call.
engine::Rigidbody* Camera2d::targetRigidbody() {
    Transform* t = target.get();
    if (!t) {
        _targetRigidbody = nullptr;
        return nullptr;
    }
    if (_targetRigidbody && _targetRigidbody->gameObject() == t->gameObject()) return _targetRigidbody.get();
    _targetRigidbody = t->GetComponent<engine::Rigidbody>();
    return _targetRigidbody.get();
}

// The comparisons are strict and run from the top down: exactly 30 gives slot 1 and exactly 2
// gives slot 0.
int Camera2d::SlotForSpeed(float speed) {
    if (speed > 30) return 2;
    if (speed > 2) return 1;
    return 0;
}

void Camera2d::Start() {
    NotificationCenter* bus = NotificationCenter::DefaultCenter();
    bus->AddObserver(this, NotificationNames::ShakeCamera);
    bus->AddObserver(this, NotificationNames::DeathCamera);
}

void Camera2d::Update() {
    Transform* t = target.get();
    if (!t) return;
    transform()->SetPosition(t->position());

    float dt = engine::Time::deltaTime();
    Transform* body = ccamera.get();
    // An index outside cams or an empty entry becomes null here, and the body then keeps its pose.
    Transform* slot = nowIndex >= 0 && nowIndex < static_cast<int>(cams.size()) ? cams[nowIndex].get() : nullptr;
    if (body && slot) {
        reportedBadSlot_ = -1;
        // The step is a share of the remaining gap: changeSpeed 10 with a 0.02 s frame covers 0.2
        // of it, so the body slows as it nears the slot.
        body->SetLocalPosition(Vector3::Lerp(body->localPosition(), slot->localPosition(), changeSpeed * dt));
        // The rig never turns, so the slot's local rotation is written as the body's world one.
        body->SetRotation(Quaternion::Lerp(body->localRotation(), slot->localRotation(), angleSpeed * dt));
    } else if (body && reportedBadSlot_ != nowIndex) {
        // Remembering the index keeps the warning from repeating each frame while the same slot
        // stays selected; a frame with a usable slot resets it.
        reportedBadSlot_ = nowIndex;
        engine::Log::Warning("Camera2d has no camera slot " + std::to_string(nowIndex) + " of " +
                                 std::to_string(cams.size()) + "; the camera stays where it is",
                             this);
    }

    if (isInTriiger || !autoChange) return;
    if (engine::Rigidbody* rb = targetRigidbody()) nowIndex = SlotForSpeed(rb->velocity().magnitude());
}

void Camera2d::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("CAM")) return;
    auto* info = other->GetComponent<CameraTriggerInfo>();
    if (!info) return;
    camColliderTrigger = other;
    isInTriiger = true;
    nowIndex = info->index;
}

void Camera2d::OnTriggerExit(engine::Collider* other) {
    if (!other || !other->CompareTag("CAM")) return;
    // With overlapping zones only the one entered last ends the hold: entering A, then B, then
    // leaving A keeps the slot of B.
    if (other == camColliderTrigger.get()) isInTriiger = false;
}

void Camera2d::CloseUp(int slot) {
    // With this left on, Update would overwrite the close-up slot from the target's speed.
    autoChange = false;
    changeSpeed = 10;
    angleSpeed = 1000;
    nowIndex = slot;
    Transform* pelvis = riderBody ? riderBody() : nullptr;
    if (pelvis) target = pelvis;
    else engine::Log::Warning("Camera2d: no rider to follow for the close-up", this);
}

void Camera2d::ShakeCamera(NotificationCenter::Notification*) {
    // The shake goes to a child of the body because Update rewrites the body's own pose each
    // frame.
    Transform* shaker = ccamera ? ccamera->Find("Camera") : nullptr;
    if (shaker) engine::Tween::ShakePosition(shaker, 2, 1, 20, 90, false);
    CloseUp(expoloerCameraIndex);
}

void Camera2d::DeathCamera(NotificationCenter::Notification*) { CloseUp(bodyDeathCameraIndex); }

void CameraTriggerInfo::Reflect(engine::TypeInfo<CameraTriggerInfo>& t) {
    t.field("index", &CameraTriggerInfo::index).field("audioSource", &CameraTriggerInfo::audioSource);
}

void CameraTriggerInfo::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Player")) return;
    audioSource = GetComponent<engine::AudioSource>();
    if (!audioSource) return;
    SoundSetting::AdditionSoundAudio(audioSource.get(), false);
    // Entering again while the sound still plays does not restart it.
    if (!audioSource->isPlaying()) audioSource->Play();
}
