#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

// A drop shadow behind a graphic; headless it only keeps its settings.
class Shadow : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    // Tell the canvas what draws may differ.
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeInfo<Shadow>& t);
};

}  // namespace engine
