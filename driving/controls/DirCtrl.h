#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Image;
}
class AxisTouchButton;

// The forward/reverse switch over a touch button: it sets the value the button writes.
class DirCtrl : public engine::Behaviour {
public:
    engine::Ref<AxisTouchButton> button;
    engine::Ref<engine::Image> dButton;  // forward
    engine::Ref<engine::Image> rButton;  // reverse

    void Start() override { OnUp(); }
    void OnUp();
    void OnDown();

    static void Reflect(engine::TypeInfo<DirCtrl>& t);
};
