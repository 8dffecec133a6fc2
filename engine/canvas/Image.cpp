/*
 * Keeps the sprites and fill amount of a canvas image and reports its preferred size to layout.
 * Changing either sprite marks the layout, because that size is read from the override sprite or,
 * without one, the plain sprite. SetNativeSize and LayoutValue both divide sprite pixels by
 * pixelsPerUnit to get canvas units.
 */
#include "engine/canvas/Image.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetSprite(Sprite* s) {
    // Setting the same sprite again causes no new layout.
    if (sprite_.get() == s) return;
    sprite_ = s;
    Canvas::MarkLayout(transform());
}

void Image::SetOverrideSprite(Sprite* s) {
    if (overrideSprite_.get() == s) return;
    overrideSprite_ = s;
    Canvas::MarkLayout(transform());
}

// A sprite of 200 pixels per unit on a canvas with reference 100 gives 2, so 400 pixels become 200
// units. A missing sprite or canvas, or a reference of zero or less, falls back to 100 for its
// part.
float Image::pixelsPerUnit() const {
    float spritePixels = overrideSprite() ? overrideSprite()->pixelsPerUnit() : 100.0f;
    Canvas* c = canvas();
    float reference = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100.0f;
    return spritePixels / reference;
}

void Image::SetNativeSize() {
    Sprite* s = overrideSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    float ppu = pixelsPerUnit();
    // With the anchors closed, the size delta is the full size and no longer depends on the
    // parent's.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(s->rect().width / ppu, s->rect().height / ppu));
}

float Image::LayoutValue(LayoutProperty property) const {
    Sprite* s = overrideSprite();
    // Sliced and tiled images prefer only the room of their borders: 10 on the left and 10 on the
    // right ask for a width of 20 at a ratio of 1.
    bool borderOnly = type == Type::Sliced || type == Type::Tiled;
    switch (property) {
        case LayoutProperty::MinWidth:
        case LayoutProperty::MinHeight:
            return 0;
        case LayoutProperty::PreferredWidth:
            if (!s) return 0;
            return (borderOnly ? s->border().x + s->border().z : s->rect().width) / pixelsPerUnit();
        case LayoutProperty::PreferredHeight:
            if (!s) return 0;
            return (borderOnly ? s->border().y + s->border().w : s->rect().height) / pixelsPerUnit();
        case LayoutProperty::FlexibleWidth:
        case LayoutProperty::FlexibleHeight:
            return -1;
    }
    return -1;
}

void Image::Reflect(TypeInfo<Image>& t) {
    t.base<Graphic>()
        .property(
            "sprite", [](const Image& i) { return Ref<Sprite>(i.sprite()); },
            [](Image& i, const Ref<Sprite>& s) { i.SetSprite(s.get()); })
        // "type" names the component in scene files.
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("fillCenter", &Image::fillCenter)
        .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .field("preserveAspect", &Image::preserveAspect)
        .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Image, "Image")
