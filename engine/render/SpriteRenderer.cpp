#include "engine/render/SpriteRenderer.h"

#include "engine/core/Registration.h"

namespace engine {

void SpriteRenderer::Reflect(TypeInfo<SpriteRenderer>& t) {
    t.property(
         "sprite", [](const SpriteRenderer& r) { return Ref<Sprite>(r.sprite()); },
         [](SpriteRenderer& r, const Ref<Sprite>& s) { r.SetSprite(s.get()); })
        .property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("sortingLayerName", &SpriteRenderer::sortingLayerName);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::SpriteRenderer, "SpriteRenderer")
