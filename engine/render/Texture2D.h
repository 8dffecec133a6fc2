#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };
enum class FilterMode { Point, Bilinear, Trilinear };

// An RGBA8 picture kept in memory. Pixel (0, 0) is the bottom-left corner, rows run upwards.
// Headless nothing is uploaded; Apply only marks the pixels as handed over.
class Texture2D : public Object {
public:
    // Sizes below 1 become 1. New pixels are transparent black.
    Texture2D(int width, int height);

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    std::string GetName() const override { return name; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Coordinates outside the picture follow wrapMode.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    std::vector<Color> GetPixels() const;
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Out-of-range coordinates are ignored.
    void SetPixel(int x, int y, const Color& c);
    // The list must hold width * height pixels, bottom row first; otherwise nothing changes.
    bool SetPixels(const std::vector<Color>& pixels);
    bool SetPixels32(const std::vector<Color32>& pixels);
    // Hands the pixels to the renderer (counted headless).
    void Apply() { ++applyCount_; }
    int applyCount() const { return applyCount_; }
    // New size; the pixels become transparent black.
    bool Reinitialize(int width, int height);

    // Decodes a PNG or JPG file's bytes and takes its size. A broken picture, another format,
    // or one with more than maxPixels pixels (read from its header, before decoding) is refused
    // with a log line and the texture stays as it was.
    static constexpr size_t kDefaultMaxPixels = size_t{4096} * 4096;
    bool LoadImage(const std::vector<uint8_t>& bytes, size_t maxPixels = kDefaultMaxPixels);
    bool LoadImage(const uint8_t* bytes, size_t size, size_t maxPixels = kDefaultMaxPixels);

    enum class ImageFormat { Unknown, Png, Jpeg };
    // The format the first bytes announce.
    static ImageFormat FormatOf(const uint8_t* bytes, size_t size);
    // A PNG's or JPEG's size from its header alone, before deciding to decode it.
    static bool ImageSize(const uint8_t* bytes, size_t size, int& width, int& height);
    // Empty on failure.
    std::vector<uint8_t> EncodeToPNG() const;
    std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

    // The largest side LoadImage takes.
    static constexpr int kMaxSide = 16384;

private:
    size_t Index(int x, int y) const;
    int width_;
    int height_;
    std::vector<Color32> pixels_;
    int applyCount_ = 0;
};

}  // namespace engine
