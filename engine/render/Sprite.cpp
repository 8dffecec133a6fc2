/*
 * Builds sprites as checked rectangles of a texture, either one at a time or cut from a grid.
 * Sheet works out each cell and passes it to Create, which checks the rect and converts the pivot
 * to pixels for the constructor.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A pixelsPerUnit of zero or less becomes 100, so code that divides by it never meets zero.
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
    // A rect may touch the texture's far edges but not cross them; an empty one is refused.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > texture->width() ||
        rect.yMax() > texture->height()) {
        Log::Error("Sprite.Create: the rect lies outside the texture '" + texture->name + "'");
        return nullptr;
    }
    // Measured from the rect's own corner, not the texture's: 0.5 in a rect 64 wide gives 32.
    Vector2 pivotPixels(pivot.x * rect.width, pivot.y * rect.height);
    return std::make_unique<Sprite>(texture->name, texture, rect, pivotPixels, pixelsPerUnit, border);
}

std::vector<std::unique_ptr<Sprite>> Sprite::Sheet(Texture2D* texture, int columns, int rows, int count,
                                                   float pixelsPerUnit) {
    std::vector<std::unique_ptr<Sprite>> out;
    if (!texture || columns < 1 || rows < 1) return out;
    // Division rounds down, so leftover pixels at the right and bottom go unused: 100 pixels in 3
    // columns gives cells of 33.
    int cw = texture->width() / columns, ch = texture->height() / rows;
    if (cw < 1 || ch < 1) return out;
    int cells = columns * rows;
    // A negative count, the default, takes the whole grid.
    if (count >= 0 && count < cells) cells = count;
    for (int i = 0; i < cells; ++i) {
        // With 4 columns, i = 5 is column 1, row 1; in a texture 128 high with cells 32 high, its
        // bottom edge is at 128 - 2 * 32 = 64.
        int col = i % columns, row = i / columns;
        // Texture rows run upwards; sheets are read from the top.
        Rect r(static_cast<float>(col * cw), static_cast<float>(texture->height() - (row + 1) * ch), static_cast<float>(cw),
               static_cast<float>(ch));
        auto s = Create(texture, r, {0.5f, 0.5f}, pixelsPerUnit);
        if (!s) break;
        s->name = texture->name + "_" + std::to_string(i);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace engine
