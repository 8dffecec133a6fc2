#pragma once
#include "engine/canvas/Graphic.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A whole texture (or the uvRect part of it) on a canvas.
class RawImage : public Graphic {
public:
    Ref<Texture2D> texture;
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize() override;

    static void Reflect(TypeInfo<RawImage>& t);
};

}  // namespace engine
