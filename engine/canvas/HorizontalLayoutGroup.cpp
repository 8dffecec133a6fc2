/*
 * Registers the row layout as a component; its reflected fields come from the base class.
 */
#include "engine/canvas/HorizontalLayoutGroup.h"

#include "engine/core/Registration.h"

namespace engine {

void HorizontalLayoutGroup::Reflect(TypeInfo<HorizontalLayoutGroup>& t) { t.base<HorizontalOrVerticalLayoutGroup>(); }

}  // namespace engine

ENGINE_COMPONENT_AS(engine::HorizontalLayoutGroup, "HorizontalLayoutGroup")
