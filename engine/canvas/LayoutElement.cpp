/*
 * Answers layout queries with the sizes set on the component, which LayoutUtility weighs against
 * other elements by priority. LayoutGroup reads ignoreLayout directly when it gathers its
 * children. Enabling or disabling marks the canvas structure, because both readers skip a disabled
 * element.
 */
#include "engine/canvas/LayoutElement.h"

#include "engine/canvas/Canvas.h"

#include "engine/core/Registration.h"

namespace engine {

float LayoutElement::LayoutValue(LayoutProperty property) const {
    switch (property) {
        case LayoutProperty::MinWidth:
            return minWidth;
        case LayoutProperty::PreferredWidth:
            return preferredWidth;
        case LayoutProperty::FlexibleWidth:
            return flexibleWidth;
        case LayoutProperty::MinHeight:
            return minHeight;
        case LayoutProperty::PreferredHeight:
            return preferredHeight;
        case LayoutProperty::FlexibleHeight:
            return flexibleHeight;
    }
    // Reached only for a value outside the six cases; negative means no answer, and
    // LayoutUtility::GetLayoutProperty passes over it.
    return -1;
}

void LayoutElement::OnEnable() { Canvas::MarkStructure(transform()); }

void LayoutElement::OnDisable() { Canvas::MarkStructure(transform()); }

void LayoutElement::Reflect(TypeInfo<LayoutElement>& t) {
    // These names are the reflected keys, so renaming one affects whatever looks fields up by
    // name.
    t.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidth)
        .field("minHeight", &LayoutElement::minHeight)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight)
        .field("flexibleWidth", &LayoutElement::flexibleWidth)
        .field("flexibleHeight", &LayoutElement::flexibleHeight)
        .field("layoutPriority", &LayoutElement::layoutPriority);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::LayoutElement, "LayoutElement")
