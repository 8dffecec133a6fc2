#pragma once
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {

// A rectangular clip without a graphic; padding (left, bottom, right, top) shrinks it.
class RectMask2D : public Behaviour {
public:
    Vector4 padding;
    bool IsRaycastLocationValid(Vector2 screenPoint) const;
    // Tell the canvas its layout or hits may differ.
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<RectMask2D>& t);
};

}  // namespace engine
