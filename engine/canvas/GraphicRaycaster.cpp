#include "engine/canvas/GraphicRaycaster.h"

#include "engine/core/Registration.h"

namespace engine {

void GraphicRaycaster::Reflect(TypeInfo<GraphicRaycaster>& t) {
    t.field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::GraphicRaycaster, "GraphicRaycaster")
