/*
 * Holds one camera position of the showcase and glides the main camera to it on enabling; without
 * a main camera nothing happens.
 */
#include "garage/showcase/ShowCarCameraInfo.h"

#include "engine/core/Registration.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
Transform* MainCamera() {
    Camera* cam = Camera::main();
    return cam ? cam->transform() : nullptr;
}
}  // namespace

void ShowCarCameraInfo::OnEnable() {
    if (Transform* cam = MainCamera()) Tween::LocalMove(cam, targetPosition, time);
}

// Overwrites the stored position with the camera's present one, in its parent's space.
// SetTargetCamera does the reverse, at once and without a glide.
void ShowCarCameraInfo::ReadTargetCamera() {
    if (Transform* cam = MainCamera()) targetPosition = cam->localPosition();
}

void ShowCarCameraInfo::SetTargetCamera() {
    if (Transform* cam = MainCamera()) cam->SetLocalPosition(targetPosition);
}

void ShowCarCameraInfo::Reflect(TypeInfo<ShowCarCameraInfo>& t) {
    t.field("targetPosition", &ShowCarCameraInfo::targetPosition)
        .field("time", &ShowCarCameraInfo::time)
        .method("ReadTargetCamera", &ShowCarCameraInfo::ReadTargetCamera)
        .method("SetTargetCamera", &ShowCarCameraInfo::SetTargetCamera);
}

ENGINE_COMPONENT(ShowCarCameraInfo)
