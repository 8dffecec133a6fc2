#pragma once
#include <string>

#include "engine/render/Texture2D.h"

namespace engine {

// A texture cameras draw into. It is a Texture2D so images and materials can show it; the
// backend keeps the drawn pixels on the graphics side, the CPU pixels stay as they were.
// Files: Resources/<path>.rt.json = {"width": 512, "height": 256, "depth": 24}.
class RenderTexture : public Texture2D {
public:
    RenderTexture(int width, int height, int depth = 24);

    int depth = 24;  // depth buffer bits: 0, 16 or 24

    // A new size; the drawn contents are dropped.
    bool Resize(int width, int height) { return Reinitialize(width, height); }
};

}  // namespace engine
