#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {

class Texture2D;

// A rectangle of a texture drawn as one picture.
class Sprite : public Object {
public:
    // rect and pivot in texture pixels; border is left, bottom, right, top in pixels.
    Sprite(std::string name, Texture2D* texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit,
           Vector4 border = Vector4::zero());

    // pivot is normalised within rect (0.5, 0.5 is the centre). A null texture gives null.
    static std::unique_ptr<Sprite> Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit = 100,
                                          Vector4 border = Vector4::zero());

    // A sprite sheet: `count` cells of a columns x rows grid, read left to right from the top
    // row down, named "<texture name>_<i>". Fewer cells when the grid holds fewer; empty for a
    // null texture or an empty grid.
    static std::vector<std::unique_ptr<Sprite>> Sheet(Texture2D* texture, int columns, int rows, int count = -1,
                                                      float pixelsPerUnit = 100);

    std::string name;
    std::string GetName() const override { return name; }

    Texture2D* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    // In pixels from the rect's bottom-left corner.
    Vector2 pivot() const { return pivot_; }
    Vector4 border() const { return border_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    Vector4 border_;
};

}  // namespace engine
