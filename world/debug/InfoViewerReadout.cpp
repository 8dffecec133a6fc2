/*
 * Copies the layout and colour viewers' latest values into two text elements, each pair skipped
 * while either of its references is unset.
 */
#include "world/debug/InfoViewerReadout.h"

#include <cstdio>

#include "engine/canvas/Text.h"
#include "engine/core/Registration.h"
#include "world/debug/ColorShow.h"
#include "world/debug/RectTransformInfoViewer.h"

// Runs in LateUpdate so that the viewers' Update has already refreshed the values. An anchor of
// (0.25, 0.5) and a 200 by 40 rect read "in parent (0.25, 0.50)  size 200 x 40".
void InfoViewerReadout::LateUpdate() {
    if (layout && layoutText) {
        const auto& v = layout->valueInfo;
        char buf[128];
        std::snprintf(buf, sizeof buf, "in parent (%.2f, %.2f)  size %.0f x %.0f", v.inParentAnchor.x, v.inParentAnchor.y,
                      v.rectSize.x, v.rectSize.y);
        layoutText->SetText(buf);
    }
    if (colour && colourText) colourText->SetText(colour->currentMax.value);
}

void InfoViewerReadout::Reflect(engine::TypeInfo<InfoViewerReadout>& t) {
    t.field("layout", &InfoViewerReadout::layout)
        .field("layoutText", &InfoViewerReadout::layoutText)
        .field("colour", &InfoViewerReadout::colour)
        .field("colourText", &InfoViewerReadout::colourText);
}

ENGINE_COMPONENT(InfoViewerReadout)
