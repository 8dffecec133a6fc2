#pragma once
#include "engine/core/Component.h"

namespace engine {

// Optional on a canvas: every enabled canvas is hit-tested, but a disabled raycaster
// takes its canvas out of pointer hits.
class GraphicRaycaster : public Behaviour {
public:
    bool ignoreReversedGraphics = true;
    static void Reflect(TypeInfo<GraphicRaycaster>& t);
};

}  // namespace engine
