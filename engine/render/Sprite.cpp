#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

Sprite::Sprite(std::string n, Texture2D* texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit, Vector4 border)
    : name(std::move(n)),
      texture_(texture),
      rect_(rect),
      pivot_(pivotPixels),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      border_(border) {}

std::unique_ptr<Sprite> Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
    if (!texture) {
        Log::Error("Sprite.Create: no texture");
        return nullptr;
    }
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height()) {
        Log::Error("Sprite.Create: the rect lies outside the texture '" + texture->name + "'");
        return nullptr;
    }
    Vector2 pivotPixels(pivot.x * rect.width, pivot.y * rect.height);
    return std::make_unique<Sprite>(texture->name, texture, rect, pivotPixels, pixelsPerUnit, border);
}

}  // namespace engine
