#pragma once
#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite in the world, sprite pixels / pixelsPerUnit units large around its pivot.
// Headless it only keeps its state.
class SpriteRenderer : public Renderer {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* s) { sprite_ = s; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    bool flipX = false;
    bool flipY = false;

    bool LocalBounds(Bounds& out) const override;

    static void Reflect(TypeInfo<SpriteRenderer>& t);

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::white();
};

}  // namespace engine
