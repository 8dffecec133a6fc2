/*
 * Start sets up the camera and publishes the canvas size in a static shared by all setters, which
 * the reset hook returns to zero.
 */
#include "driving/cameras/OrthoCameraSetter.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/FrameHooks.h"

ENGINE_COMPONENT(OrthoCameraSetter)

ENGINE_STARTUP {
    engine::FrameHooks::AddResetHook([] { OrthoCameraSetter::screenSize_ = engine::Vector2::zero(); });
}

void OrthoCameraSetter::Reflect(engine::TypeInfo<OrthoCameraSetter>& t) {
    t.field("camera", &OrthoCameraSetter::camera)
        .field("targetWidth", &OrthoCameraSetter::targetWidth)
        .field("targetHeight", &OrthoCameraSetter::targetHeight);
}

void OrthoCameraSetter::Start() {
    screenSize_ = engine::Vector2(static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    transform_ = transform();
    camera = GetComponent<engine::Camera>();
    if (camera) {
        camera->orthographic = true;
        camera->farClipPlane = 10000;
        // The orthographic size is half the visible height, so 768 gives 384.
        camera->orthographicSize = static_cast<float>(targetHeight) * 0.5f;
    } else {
        engine::Log::Warning("OrthoCameraSetter: no camera on " + gameObject()->name, this);
    }
    // Centring on half the canvas puts its lower-left corner at the origin: 1024 x 768 gives (512,
    // 384).
    transform()->SetPosition({targetWidth * 0.5f, targetHeight * 0.5f, -1500});
}
