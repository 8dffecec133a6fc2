#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

// Clips the elements below it to its own rect; outside it they are not hit by the pointer.
class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    bool IsRaycastLocationValid(Vector2 screenPoint) const;
    // Tell the canvas its layout or hits may differ.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Mask>& t);
};

}  // namespace engine
