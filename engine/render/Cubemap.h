#pragma once
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class TextureFormat { RGB24, RGBA32, ARGB32 };

// Six square faces a camera draws into (Camera::RenderToCubemap) and materials sample by the
// direction of a reflected view ray. Like a render texture it is a Texture2D so a material can
// hold it under any texture name; the drawn faces live on the graphics side.
class Cubemap : public Texture2D {
public:
    Cubemap(int size, TextureFormat format, bool mipmap = false)
        : Texture2D(size, size), format(format), mipmap(mipmap) {}

    const TextureFormat format;
    const bool mipmap;
    int size() const { return width(); }
    // Times a camera drew all six faces into it (headless too).
    int renderCount = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::TextureFormat, {"RGB24", engine::TextureFormat::RGB24},
                  {"RGBA32", engine::TextureFormat::RGBA32}, {"ARGB32", engine::TextureFormat::ARGB32})
