/*
 * Registers the vertical layout group with its base's reflected settings, adding none.
 */
#include "engine/canvas/VerticalLayoutGroup.h"

#include "engine/core/Registration.h"

namespace engine {

void VerticalLayoutGroup::Reflect(TypeInfo<VerticalLayoutGroup>& t) { t.base<HorizontalOrVerticalLayoutGroup>(); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::VerticalLayoutGroup, "VerticalLayoutGroup")
