#pragma once
// Two images that follow a toggle: `on` while it is on, `off` while it is off.
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine

class ONOFF : public engine::Behaviour {
public:
    engine::Ref<engine::Image> on;
    engine::Ref<engine::Image> off;
    engine::Ref<engine::Toggle> toggle;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<ONOFF>& t);
};
