/*
 * Gives the renderer base the sprite's box in local units, which its visibility test relies on,
 * and exposes the sprite's settings to reflection.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registration.h"

namespace engine {

bool SpriteRenderer::LocalBounds(Bounds& out) const {
    Sprite* s = sprite();
    // Without a sprite there is nothing to see, so the base counts the renderer as invisible.
    if (!s) return false;
    float ppu = s->pixelsPerUnit();
    Rect r = s->rect();
    Vector2 pivot = s->pivot();
    // The box centre relative to the pivot: 64 pixels wide, pivot at 16 and 32 pixels per unit
    // gives (32 - 16) / 32 = 0.5, or -0.5 when flipped.
    float cx = (r.width * 0.5f - pivot.x) / ppu;
    float cy = (r.height * 0.5f - pivot.y) / ppu;
    // A flipped sprite mirrors around its pivot.
    if (flipX) cx = -cx;
    if (flipY) cy = -cy;
    out = Bounds(Vector3(cx, cy, 0), Vector3(r.width / ppu, r.height / ppu, 0));
    return true;
}

void SpriteRenderer::Reflect(TypeInfo<SpriteRenderer>& t) {
    t.base<Renderer>()
        .property(
            "sprite", [](const SpriteRenderer& r) { return Ref<Sprite>(r.sprite()); },
            [](SpriteRenderer& r, const Ref<Sprite>& s) { r.SetSprite(s.get()); })
        .property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::SpriteRenderer, "SpriteRenderer")
