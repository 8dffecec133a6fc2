/*
 * Sizes a graphic to the texture part it shows.
 */
#include "engine/canvas/RawImage.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"

namespace engine {

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture || !rt) return;
    // Joining the anchors makes the size delta the full size: a 512-wide texture with uvRect width
    // 0.5 gives 256.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(Vector2(texture->width() * uvRect.width, texture->height() * uvRect.height));
}

void RawImage::Reflect(TypeInfo<RawImage>& t) {
    t.base<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::RawImage, "RawImage")
