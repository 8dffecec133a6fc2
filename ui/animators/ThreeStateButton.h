#pragma once
// Tab and menu button states: chosen (the "SelectedImage" child shows, the red point's image is
// off), and a red point ("RedPoint" child) that can be shown or hidden.
#include "engine/core/GameObject.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ThreeStateButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::Image> redPoint;
    engine::Ref<engine::GameObject> selectedObj;
    bool choosed = false;

    void SetChoosed(bool setChoosed);
    void SetResPoint(bool setEnable);
    // Like SetResPoint, but leaves the object alone when it is already so.
    void SetLight(bool isLight);
    // Editing aid: takes the button and the "RedPoint" and "SelectedImage" children.
    void Reset();

    static void Reflect(engine::TypeInfo<ThreeStateButton>& t);
};
