#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"

// An orbit view: dragging the mouse turns it (X yaw, Y pitch, degrees), the wheel scales it.
// Put it on a pivot whose child holds the camera; scaling the pivot moves the camera in or out.
// Scene fields: X, Y, Speed, MaxY, MinY.
class CameraRotation : public engine::Behaviour {
public:
    float X = 0;
    float Y = 0;
    float Speed = 0.2f;  // degrees per pixel of drag
    float MaxY = 60;
    float MinY = -10;

    // Yaw about the world's vertical after pitch about the local horizontal.
    static engine::Quaternion Orbit(float x, float y);

    void Start() override;
    // Reads this frame's drag and wheel in GUI terms: drags count pixels right and down,
    // the wheel counts steps toward the player.
    void OnGUI() override;
    // One drag by (dx, dy) GUI pixels; the wheel by (sx, sy) steps. Scripts can call these too.
    void Drag(float dx, float dy);
    void Wheel(float sx, float sy);

    static void Reflect(engine::TypeInfo<CameraRotation>& t);

private:
    engine::Vector2 lastPointer_;
    bool havePointer_ = false;
};
