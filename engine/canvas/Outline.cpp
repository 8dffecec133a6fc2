/*
 * Registers a component whose reflected fields come from its Shadow base.
 */
#include "engine/canvas/Outline.h"

#include "engine/core/Registration.h"

namespace engine {

void Outline::Reflect(TypeInfo<Outline>& t) { t.base<Shadow>(); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Outline, "Outline")
