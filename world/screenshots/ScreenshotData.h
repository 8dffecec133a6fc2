#pragma once
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace MobileScreenshot {

class MobileScreenshotManager;

// One picture file and, once loaded, its texture and a sprite over it. Records are shared
// between the manager's list and the gallery pages, hence always held by shared_ptr.
class ScreenshotData {
public:
    ScreenshotData() = default;
    explicit ScreenshotData(std::string filePath) : path(std::move(filePath)) {}

    std::unique_ptr<engine::Texture2D> tex;
    std::unique_ptr<engine::Sprite> sprite;
    std::string path;

    // The shared record without a path.
    static const std::shared_ptr<ScreenshotData>& Empty();
    static bool IsNullOrEmpty(const ScreenshotData* record) { return !record || record->path.empty(); }
    static bool IsNullOrEmpty(const std::shared_ptr<ScreenshotData>& record) { return IsNullOrEmpty(record.get()); }
    // Records are the same picture when their paths are.
    static bool Same(const ScreenshotData* a, const ScreenshotData* b) { return a && b && a->path == b->path; }
    friend bool operator==(const ScreenshotData& a, const ScreenshotData& b) { return a.path == b.path; }

    // The part behind the last folder separator.
    std::string shotFileName() const;

    // The sprite, loading the file when the texture is missing; null when the file is gone or
    // cannot be decoded.
    engine::Sprite* Load(MobileScreenshotManager* manager);
    // Decodes a JPG or PNG file; the picture keeps its own size. Null, with a log line, on failure.
    static std::unique_ptr<engine::Texture2D> LoadTextureByIO(const std::string& path, engine::Vector2 size);
    // Lets go of sprite and texture.
    void Dispose();
};

}  // namespace MobileScreenshot
