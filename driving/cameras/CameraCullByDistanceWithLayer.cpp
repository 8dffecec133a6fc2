/*
 * Moves per-layer draw distances between a stored list and the camera on the same object.
 * DefaultData and FreashData change only the list, so ApplyConfugration has to run after them
 * before the camera uses the new values.
 */
#include "driving/cameras/CameraCullByDistanceWithLayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/Camera.h"

ENGINE_COMPONENT(CameraCullByDistanceWithLayer)

void CameraCullByDistanceWithLayer::Reflect(engine::TypeInfo<CameraCullByDistanceWithLayer>& t) {
    t.field("layerName", &CameraCullByDistanceWithLayer::layerName)
        .field("cullDistance", &CameraCullByDistanceWithLayer::cullDistance)
        .method("ApplyConfugration", &CameraCullByDistanceWithLayer::ApplyConfugration)
        .method("DefaultData", &CameraCullByDistanceWithLayer::DefaultData)
        .method("FreashData", &CameraCullByDistanceWithLayer::FreashData);
}

namespace {
engine::Camera* CameraOf(engine::Component* self) {
    auto* camera = self->GetComponent<engine::Camera>();
    if (!camera) engine::Log::Warning("CameraCullByDistanceWithLayer: no camera on " + self->gameObject()->name, self);
    return camera;
}
}  // namespace

void CameraCullByDistanceWithLayer::ApplyConfugration() {
    engine::Camera* camera = CameraOf(this);
    if (!camera) return;
    // Clearing first keeps distances of an earlier call from surviving when the list is short:
    // with 5 entries, layers 5 to 31 end at 0. Entries past kLayers are not copied.
    camera->layerCullDistances.fill(0);
    std::copy_n(cullDistance.begin(), std::min<size_t>(cullDistance.size(), kLayers), camera->layerCullDistances.begin());
}

void CameraCullByDistanceWithLayer::DefaultData() {
    engine::Camera* camera = CameraOf(this);
    if (!camera) return;
    cullDistance.assign(kLayers, camera->farClipPlane);
}

void CameraCullByDistanceWithLayer::FreashData() {
    engine::Camera* camera = CameraOf(this);
    if (!camera) return;
    // Brings a list of another length to kLayers; added entries start at 0 and so receive the far
    // plane below.
    cullDistance.resize(kLayers, 0.0f);
    for (float& d : cullDistance)
        if (d <= 0) d = camera->farClipPlane;
}
