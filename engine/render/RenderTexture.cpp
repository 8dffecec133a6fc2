/*
 * Lets Resources load a RenderTexture from a small JSON file, through a loader registered at
 * startup that checks the size before it builds the texture.
 */
#include "engine/render/RenderTexture.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {
std::unique_ptr<Object> LoadRenderTextureFile(const std::filesystem::path& file, const std::string& path) {
    auto json = ReadJsonFile(file);
    if (!json || !json->is_object()) return nullptr;
    // A key left out takes its default, so {} makes a 256x256 texture with 24 depth bits.
    int w = json->value("width", 256), h = json->value("height", 256);
    if (w < 1 || h < 1 || w > Texture2D::kMaxSide || h > Texture2D::kMaxSide) {
        Log::Error("RenderTexture '" + path + "': refused size " + std::to_string(w) + "x" + std::to_string(h));
        return nullptr;
    }
    auto rt = std::make_unique<RenderTexture>(w, h, json->value("depth", 24));
    // The name is the last part of the path: "ui/minimap" gives "minimap", and a path without a
    // slash is kept whole.
    auto slash = path.find_last_of('/');
    rt->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return rt;
}
}  // namespace

ENGINE_STARTUP {
    Resources::RegisterLoader(typeid(RenderTexture), {".rt.json"}, LoadRenderTextureFile);
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture2D(width, height), depth(depthBits) {}

}  // namespace engine
