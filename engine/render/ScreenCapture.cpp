/*
 * Takes RGB pixels from the render backend and turns them into textures, PNG bytes or files.
 * CaptureScreenshot runs the whole chain: read the frame, scale it, build a texture, take its RGB
 * back out, encode and write. Rows stay bottom first until EncodeRGBToPNG flips them. When the
 * backend is absent or fails, the capture functions give black pixels of a valid size, so later
 * steps need no special case.
 */
#include "engine/render/ScreenCapture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Receives encoded bytes from stb; context is the output vector handed to the writer. Appending
// also works if the data comes in several pieces.
void AppendCapturedBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Repeats each pixel factor times both ways, without blending. At factor 2, output pixel (3, 1)
// copies source pixel (1, 0), since the divisions round down.
std::vector<uint8_t> Scaled(const std::vector<uint8_t>& rgb, int w, int h, int factor) {
    std::vector<uint8_t> out(static_cast<size_t>(w) * factor * h * factor * 3);
    int ow = w * factor;
    for (int y = 0; y < h * factor; ++y)
        for (int x = 0; x < ow; ++x) {
            const uint8_t* src = &rgb[(static_cast<size_t>(y / factor) * w + x / factor) * 3];
            std::copy_n(src, 3, &out[(static_cast<size_t>(y) * ow + x) * 3]);
        }
    return out;
}
}  // namespace

std::vector<uint8_t> ScreenCapture::CaptureScreenshotRGB(int* width, int* height) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    RenderBackend* backend = Graphics::backend();
    // The buffer length is checked too, because callers index it by w * h * 3. The fallback size
    // is at least 1x1, even if the screen reports zero.
    if (!backend || !backend->ReadFrame(w, h, rgb) || rgb.size() != static_cast<size_t>(w) * h * 3) {
        w = std::max(1, Screen::width());
        h = std::max(1, Screen::height());
        rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    }
    if (width) *width = w;
    if (height) *height = h;
    return rgb;
}

bool ScreenCapture::CanDraw() { return Graphics::backend() != nullptr; }

std::vector<uint8_t> ScreenCapture::CaptureCamerasRGB(const std::vector<Camera*>& cameras, int width, int height) {
    // The returned length follows the clamped size: a requested width of 0 gives a picture 1 pixel
    // wide.
    width = std::clamp(width, 1, Texture2D::kMaxSide);
    height = std::clamp(height, 1, Texture2D::kMaxSide);
    std::vector<uint8_t> rgb;
    RenderBackend* backend = Graphics::backend();
    if (backend && backend->RenderCameras(cameras, width, height, rgb) &&
        rgb.size() == static_cast<size_t>(width) * height * 3)
        return rgb;
    Log::Warning(backend ? "ScreenCapture: the renderer cannot draw the cameras off-screen; the picture is black"
                         : "ScreenCapture: nothing is drawn without a window; the picture is black");
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    return rgb;
}

std::unique_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
    int w = 0, h = 0;
    auto rgb = CaptureScreenshotRGB(&w, &h);
    int factor = std::clamp(superSize, 1, 8);
    // Lowers the factor until both sides fit the texture limit. If the limit were 8192, a frame
    // 1920 wide asked for at 8 would end at 4, or 7680. The products are widened so that they
    // cannot overflow an int.
    while (factor > 1 && (static_cast<long long>(w) * factor > Texture2D::kMaxSide ||
                          static_cast<long long>(h) * factor > Texture2D::kMaxSide))
        --factor;
    if (factor > 1) {
        rgb = Scaled(rgb, w, h, factor);
        w *= factor;
        h *= factor;
    }
    auto tex = std::make_unique<Texture2D>(w, h);
    tex->name = "Screenshot";
    std::vector<Color32> pixels(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Color32(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 255);
    tex->SetPixels32(pixels);
    tex->Apply();
    return tex;
}

std::vector<uint8_t> ScreenCapture::EncodeRGBToPNG(const std::vector<uint8_t>& rgb, int w, int h) {
    std::vector<uint8_t> out;
    // The exact length matters, as the flip below reads h full rows from the input.
    if (w < 1 || h < 1 || rgb.size() != static_cast<size_t>(w) * h * 3) {
        Log::Error("ScreenCapture: no picture to encode");
        return out;
    }
    // PNG rows run top first.
    std::vector<uint8_t> flipped(rgb.size());
    size_t row = static_cast<size_t>(w) * 3;
    // With three rows, output rows 0, 1, 2 come from input rows 2, 1, 0.
    for (int y = 0; y < h; ++y) std::copy_n(&rgb[static_cast<size_t>(h - 1 - y) * row], row, &flipped[y * row]);
    if (!stbi_write_png_to_func(AppendCapturedBytes, &out, w, h, 3, flipped.data(), static_cast<int>(row))) {
        Log::Error("ScreenCapture: PNG encoding failed");
        out.clear();
    }
    return out;
}

bool ScreenCapture::CaptureScreenshot(const std::string& file, int superSize) {
    auto tex = CaptureScreenshotAsTexture(superSize);
    std::vector<uint8_t> rgb;
    rgb.reserve(tex->GetPixels32().size() * 3);
    // Alpha is dropped, since the encoder takes three bytes per pixel.
    for (auto& p : tex->GetPixels32()) rgb.insert(rgb.end(), {p.r, p.g, p.b});
    auto png = EncodeRGBToPNG(rgb, tex->width(), tex->height());
    // The encoder has already logged the reason.
    if (png.empty()) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Writing to a stream that failed to open fails as well, so this one test covers both opening
    // and writing.
    if (!out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        Log::Error("ScreenCapture: cannot write " + file);
        return false;
    }
    return true;
}

}  // namespace engine
