/*
 * Marks the canvas structure as changed at the shadow's own transform whenever the shadow is
 * enabled or disabled, and registers its settings by name for reflection.
 */
#include "engine/canvas/Shadow.h"

#include "engine/canvas/Canvas.h"
#include "engine/core/Registration.h"

namespace engine {

void Shadow::OnEnable() { Canvas::MarkStructure(transform()); }

void Shadow::OnDisable() { Canvas::MarkStructure(transform()); }

void Shadow::Reflect(TypeInfo<Shadow>& t) {
    t.field("effectColor", &Shadow::effectColor)
        .field("effectDistance", &Shadow::effectDistance)
        .field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Shadow, "Shadow")
