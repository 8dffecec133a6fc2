#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float, bool, bool useAlpha) {
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float, bool) { fadeAlpha_ = alpha; }

Color Graphic::drawnColor() const {
    Color c = color_ * tint_;
    c.a *= fadeAlpha_ * CanvasGroup::GroupAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!isActiveAndEnabled() || !raycastTarget) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint)) return false;
    bool groupsDone = false;
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stopGroups = false;
        for (auto& c : t->gameObject()->components()) {
            Component* comp = c.get();
            if (auto* m = dynamic_cast<Mask*>(comp)) {
                if (!m->IsRaycastLocationValid(screenPoint)) return false;
            } else if (auto* m2 = dynamic_cast<RectMask2D*>(comp)) {
                if (!m2->IsRaycastLocationValid(screenPoint)) return false;
            } else if (auto* g = dynamic_cast<CanvasGroup*>(comp); g && !groupsDone && g->enabled()) {
                if (!g->blocksRaycasts) return false;
                stopGroups = stopGroups || g->ignoreParentGroups;
            }
        }
        groupsDone = groupsDone || stopGroups;
    }
    return true;
}

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

void Graphic::Reflect(TypeInfo<Graphic>& t) {
    t.property("color", &Graphic::color, &Graphic::SetColor).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Graphic, "Graphic")
