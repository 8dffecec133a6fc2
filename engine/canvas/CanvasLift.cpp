/*
 * Finds the canvas that pop-up parts belong on, moves an element there or back without shifting it
 * on screen, and can stretch a rect over its parent. It keeps no state, so a caller that wants to
 * undo a move must remember the old parent and sibling index.
 */
#include "engine/canvas/CanvasLift.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Canvas* CanvasLift::RootCanvasOf(const GameObject* go) {
    if (!go) return nullptr;
    GameObject* root = go->transform()->root()->gameObject();
    // The root's own canvas wins even when inactive; only canvases below it must be active.
    if (Canvas* own = root->GetComponent<Canvas>()) return own;
    for (Canvas* c : root->GetComponentsInChildren<Canvas>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

bool CanvasLift::MoveKeepingPlace(Transform* t, Transform* parent, int siblingIndex) {
    if (!t || !parent) {
        Log::Error("CanvasLift: nothing to move or nowhere to put it");
        return false;
    }
    if (parent->IsChildOf(t)) {
        Log::Error("CanvasLift: '" + parent->gameObject()->name + "' lies inside '" + t->gameObject()->name +
                       "' and cannot hold it",
                   t->gameObject());
        return false;
    }
    // Under the same parent, only the sibling order changes.
    if (t->parent() != parent) t->SetParent(parent, true);
    if (siblingIndex < 0)
        t->SetAsLastSibling();
    else
        t->SetSiblingIndex(siblingIndex);
    return true;
}

void CanvasLift::StretchOverParent(RectTransform* rect) {
    if (!rect) return;
    rect->SetPlacement(Vector2::zero(), Vector2::one(), Vector2::zero(), Vector2::zero());
}

}  // namespace engine
