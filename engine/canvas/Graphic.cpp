/*
 * Keeps the colour state of a canvas graphic and answers whether a screen point hits it. The base
 * colour, the tint and the fade alpha are stored apart; each cross-fade writes one of them, at
 * once or through a tween, and drawnColor multiplies them on demand. Hit testing starts with the
 * graphic's own switches and rect, then walks up the parents for masks and groups. Enabling or
 * disabling marks the canvas structure.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/RectTransformUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/tween/Tween.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Without useAlpha the tint keeps the alpha it has now, so only red, green and blue move.
    Color end = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
    // The running fade is stopped before either way out below, or it would go on overwriting the
    // new tint.
    if (tintFade_) tintFade_->Kill();
    tintFade_ = nullptr;
    // A fade to the tint already shown would hold it still: no tween for it (a button enabled
    // in its normal state).
    if (duration <= 0 || tint_ == end) {
        tint_ = end;
        return;
    }
    Ref<Graphic> self(this);
    tintFade_ = Tween::To([self] { return self ? self->tint_ : Color::white(); },
                          [self](Color c) {
                              if (self) self->tint_ = c;
                          },
                          end, duration);
    tintFade_->SetEase(Ease::Linear);
    tintFade_->SetUpdate(ignoreTimeScale);
}

// Can run beside a colour fade, since it drives fadeAlpha_ and not the tint's alpha.
void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (alphaFade_) alphaFade_->Kill();
    alphaFade_ = nullptr;
    if (duration <= 0) {
        fadeAlpha_ = alpha;
        return;
    }
    Ref<Graphic> self(this);
    alphaFade_ = Tween::To([self] { return self ? self->fadeAlpha_ : 1.0f; },
                           [self](float a) {
                               if (self) self->fadeAlpha_ = a;
                           },
                           alpha, duration);
    alphaFade_->SetEase(Ease::Linear);
    alphaFade_->SetUpdate(ignoreTimeScale);
}

Color Graphic::drawnColor() const {
    Color c = color_ * tint_;
    // With colour alpha 1, tint alpha 0.5, fade 0.5 and group alpha 0.8, the drawn alpha is 0.2.
    c.a *= fadeAlpha_ * CanvasGroup::GroupAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!isActiveAndEnabled() || !raycastTarget) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint)) return false;
    bool groupsDone = false;
    // Starts at the graphic's own object, so masks and groups there count too. Masks are asked all
    // the way to the root, even after a group has ended the group checks.
    for (Transform* t = transform(); t; t = t->parent()) {
        bool stopGroups = false;
        for (auto& c : t->gameObject()->components()) {
            Component* comp = c.get();
            if (auto* m = ComponentCast<Mask>(comp)) {
                if (!m->IsRaycastLocationValid(screenPoint)) return false;
            } else if (auto* m2 = ComponentCast<RectMask2D>(comp)) {
                if (!m2->IsRaycastLocationValid(screenPoint)) return false;
            } else if (auto* g = ComponentCast<CanvasGroup>(comp); g && !groupsDone && g->enabled()) {
                if (!g->blocksRaycasts) return false;
                stopGroups = stopGroups || g->ignoreParentGroups;
            }
        }
        // Taken over only after the object's components are done, so other groups on the same
        // object still count, whatever their order.
        groupsDone = groupsDone || stopGroups;
    }
    return true;
}

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

void Graphic::OnEnable() { Canvas::MarkStructure(transform()); }

void Graphic::OnDisable() { Canvas::MarkStructure(transform()); }

void Graphic::Reflect(TypeInfo<Graphic>& t) {
    t.property("color", &Graphic::color, &Graphic::SetColor).field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Graphic, "Graphic")
