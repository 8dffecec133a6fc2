/*
 * Turns a picture path into a texture and a sprite on demand and lets both go again. Load reuses
 * what the record holds and otherwise reads the file through LoadTextureByIO. Dispose keeps the
 * path, so a later Load can decode the file again.
 */
#include "world/screenshots/ScreenshotData.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "world/screenshots/MobileScreenshotManager.h"

namespace MobileScreenshot {

const std::shared_ptr<ScreenshotData>& ScreenshotData::Empty() {
    static const std::shared_ptr<ScreenshotData> empty = std::make_shared<ScreenshotData>();
    return empty;
}

std::string ScreenshotData::shotFileName() const {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

engine::Sprite* ScreenshotData::Load(MobileScreenshotManager* manager) {
    // The cached sprite counts only while it lies over the current texture; otherwise a new one is
    // made below.
    if (sprite && tex && sprite->texture() == tex.get()) return sprite.get();
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    if (!tex) {
        engine::Vector2 size = manager ? manager->screenshotTargetSize : engine::Vector2(1920, 1080);
        tex = LoadTextureByIO(path, size);
        if (!tex) return nullptr;
    }
    sprite = engine::Sprite::Create(tex.get(),
                                    engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                                    engine::Vector2(0.5f, 0.5f));
    if (sprite) sprite->name = shotFileName();
    return sprite.get();
}

std::unique_ptr<engine::Texture2D> ScreenshotData::LoadTextureByIO(const std::string& path, engine::Vector2 size) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that would not open leaves the stream failed but not at its end, and goes on as empty
    // bytes to the error below.
    if (!in.good() && !in.eof()) bytes.clear();
    auto tex = std::make_unique<engine::Texture2D>(static_cast<int>(size.x), static_cast<int>(size.y));
    if (bytes.empty() || !tex->LoadImage(bytes)) {
        engine::Log::Error("Screenshot: cannot read the picture " + path);
        return nullptr;
    }
    tex->name = path;
    return tex;
}

void ScreenshotData::Dispose() {
    // The sprite was built over tex, so it goes before the texture does.
    sprite.reset();
    tex.reset();
}

}  // namespace MobileScreenshot
