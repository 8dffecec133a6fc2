/*
 * Adds a canvas-level filter to a graphic's own hit test. Hits runs the graphic's test first, then
 * looks up the hierarchy for the raycaster in charge and lets its Accepts decide; with none found,
 * the hit stands.
 */
#include "engine/canvas/GraphicRaycaster.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

bool GraphicRaycaster::Accepts(const Graphic& graphic, Vector2 screenPoint) const {
    if (!isActiveAndEnabled()) return false;
    // Screen canvases are seen along +z: a graphic whose front points away shows its back.
    if (ignoreReversedGraphics && Vector3::Dot(graphic.transform()->rotation() * Vector3::forward(),
                                               Vector3::forward()) <= 0)
        return false;
    // An unset objectInFront blocks nothing, and neither does a raycaster whose object has no
    // canvas.
    if (blockingObjects != BlockingObjects::None && objectInFront) {
        Canvas* canvas = gameObject()->GetComponent<Canvas>();
        Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        if (root && root->renderMode != RenderMode::ScreenSpaceOverlay &&
            objectInFront(*this, screenPoint, blockingObjects))
            return false;
    }
    return true;
}

bool GraphicRaycaster::Hits(const Graphic& graphic, Vector2 screenPoint) {
    if (!graphic.Raycast(screenPoint)) return false;
    for (Transform* t = graphic.transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // A nested canvas without a raycaster does not end the search: one on a canvas further up
        // then decides.
        if (!go->GetComponent<Canvas>()) continue;
        if (auto* caster = go->GetComponent<GraphicRaycaster>()) return caster->Accepts(graphic, screenPoint);
    }
    return true;
}

void GraphicRaycaster::OnEnable() { Canvas::MarkStructure(transform()); }

void GraphicRaycaster::OnDisable() { Canvas::MarkStructure(transform()); }

void GraphicRaycaster::Reflect(TypeInfo<GraphicRaycaster>& t) {
    t.field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics)
        .field("blockingObjects", &GraphicRaycaster::blockingObjects);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::GraphicRaycaster, "GraphicRaycaster")
