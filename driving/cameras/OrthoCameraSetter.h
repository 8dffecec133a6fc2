#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"

// Turns the camera on its object into an orthographic view of a canvas of targetWidth x
// targetHeight world units whose lower-left corner is the world origin. The visible width
// follows the screen's aspect; the height is always targetHeight.
// Scene fields: targetWidth, targetHeight.
class OrthoCameraSetter : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;         // filled when it starts
    engine::Ref<engine::Transform> transform_;  // its own transform, filled when it starts
    // The canvas size, shared by all setters; set by the last one that started.
    static inline engine::Vector2 screenSize_;
    int targetWidth = 1024;
    int targetHeight = 768;

    // The canvas size of the last setter that started; (0, 0) before any did.
    static engine::Vector2 screenSize() { return screenSize_; }

    void Start() override;

    static void Reflect(engine::TypeInfo<OrthoCameraSetter>& t);
};
