#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite in the world. Headless it only keeps its state.
class SpriteRenderer : public Behaviour {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* s) { sprite_ = s; }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    static void Reflect(TypeInfo<SpriteRenderer>& t);

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::white();
};

}  // namespace engine
