/*
 * Works out capture sizes and makes new textures by copying, filling, resampling or blending.
 * CombineTexture ties most of it together: it copies the source, shrinks an oversized logo with
 * ScaleTexture, places each logo pixel through GetIndex and mixes it with CaculateCombineColor.
 * Pixels are edited in plain arrays and go back in one SetPixels32 followed by Apply. Each result
 * belongs to the caller through its unique_ptr, and no state is kept between calls.
 */
#include "world/screenshots/TextureUtility.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Screen.h"

namespace MobileScreenshot {

using engine::Color;
using engine::Color32;
using engine::Texture2D;
using engine::TextAnchor;
using engine::Vector2;

namespace {
// The anchors count row by row, three to a row: value 5 gives column 2 and row 1, the right end of
// the middle row.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower
}  // namespace

Vector2 TextureUtility::GetFitScreenshotSize(Vector2 initSize) {
    return GetFitScreenshotSize(initSize, engine::Screen::width(), engine::Screen::height());
}

Vector2 TextureUtility::GetFitScreenshotSize(Vector2 initSize, int screenWidth, int screenHeight) {
    double w = screenWidth, h = screenHeight;
    double m = std::max(initSize.x, initSize.y);
    double s = std::max(w, h);
    // The screen is only ever scaled down. For a 1920 x 1080 screen and a wanted 1280 x 720, 1280
    // / 1920 is 13.3 steps, cut to 13, so f is 0.65; 1248 x 702 then rounds down to 1248 x 696. A
    // ratio below one step makes f zero, and both sides end at the minimum of 8.
    if (m < s) {
        // A small allowance so an exact step (0.5 of the screen) is not lost to rounding.
        double f = std::floor(m / s / 0.05 + 1e-6) * 0.05;
        w *= f;
        h *= f;
    }
    auto round8 = [](double v) { return std::max(8.0, std::floor(v / 8 + 1e-6) * 8); };
    Vector2 result(static_cast<float>(round8(w)), static_cast<float>(round8(h)));
    engine::Log::Info("Screen Size (" + std::to_string(screenWidth) + ", " + std::to_string(screenHeight) +
                      "), Target Size (" + std::to_string(static_cast<int>(result.x)) + ", " +
                      std::to_string(static_cast<int>(result.y)) + ")");
    return result;
}

void TextureUtility::GetIndex(TextAnchor anchor, const Texture2D& small, const Texture2D& big, int smallX, int smallY,
                              int& bigX, int& bigY) {
    switch (Column(anchor)) {
        case 0: bigX = smallX; break;
        // Half the spare width goes to the left: a logo 100 wide on a picture 500 wide starts at x
        // 200, and in the right column at 400. An odd spare pixel falls on the right.
        case 1: bigX = smallX + (big.width() - small.width()) / 2; break;
        default: bigX = big.width() - small.width() + smallX; break;
    }
    switch (Row(anchor)) {
        // Row 0 of the pixels is the bottom one, so the upper anchor adds the whole spare height
        // and the lower adds none.
        case 0: bigY = big.height() - small.height() + smallY; break;
        case 1: bigY = smallY + (big.height() - small.height()) / 2; break;
        default: bigY = smallY; break;
    }
}

std::unique_ptr<Texture2D> TextureUtility::CombineTexture(const Texture2D* source, const Texture2D* logo,
                                                          TextAnchor anchor, float alpha) {
    if (!source) return nullptr;
    auto result = InstanceTexture(source);
    if (!logo) return result;
    // A logo bigger than the picture is shrunk to fit instead of being written past its edges.
    std::unique_ptr<Texture2D> shrunk;
    if (logo->width() > source->width() || logo->height() > source->height()) {
        // The tighter side sets the factor for both: a 400 x 100 logo on a 200 x 200 picture gets
        // min(0.5, 2) and becomes 200 x 50. The clamp keeps a very thin logo at least one pixel
        // wide and high.
        float f = std::min(static_cast<float>(source->width()) / logo->width(),
                           static_cast<float>(source->height()) / logo->height());
        int w = std::clamp(static_cast<int>(logo->width() * f), 1, source->width());
        int h = std::clamp(static_cast<int>(logo->height() * f), 1, source->height());
        shrunk = ScaleTexture(logo, w, h);
        // From here logo points into shrunk, which must therefore live until the blending is done.
        logo = shrunk.get();
    }
    std::vector<Color32> pixels = result->GetPixels32();
    const std::vector<Color32>& logoPixels = logo->GetPixels32();
    int bw = result->width(), bh = result->height();
    for (int j = 0; j < logo->height(); ++j)
        for (int i = 0; i < logo->width(); ++i) {
            int x = 0, y = 0;
            GetIndex(anchor, *logo, *result, i, j, x, y);
            if (x < 0 || y < 0 || x >= bw || y >= bh) continue;
            Color32& px = pixels[static_cast<size_t>(LengthIndex(bw, bh, x, y))];
            Color mixed = CaculateCombineColor(Color(px), Color(logoPixels[static_cast<size_t>(j) * logo->width() + i]),
                                               alpha);
            px = Color32(mixed);
        }
    result->SetPixels32(pixels);
    result->Apply();
    return result;
}

std::unique_ptr<Texture2D> TextureUtility::CreateTexture(int width, int height) {
    auto tex = std::make_unique<Texture2D>(width, height);
    tex->name = "Screenshot";
    return tex;
}

std::unique_ptr<Texture2D> TextureUtility::CreateColorTexture(const Color& colour, Vector2 size) {
    return CreateColorTexture(colour, static_cast<int>(size.x), static_cast<int>(size.y));
}

std::unique_ptr<Texture2D> TextureUtility::CreateColorTexture(const Color& colour, int width, int height) {
    auto tex = CreateTexture(width, height);
    // The given colour's alpha is ignored; the fill is opaque.
    Color32 c(Color(colour.r, colour.g, colour.b, 1));
    // The count comes from the texture itself, so the array matches it whatever size was asked
    // for.
    tex->SetPixels32(std::vector<Color32>(static_cast<size_t>(tex->width()) * tex->height(), c));
    tex->Apply();
    return tex;
}

std::unique_ptr<Texture2D> TextureUtility::InstanceTexture(const Texture2D* source) {
    if (!source) return nullptr;
    auto tex = CreateTexture(source->width(), source->height());
    tex->SetPixels32(source->GetPixels32());
    tex->Apply();
    return tex;
}

std::unique_ptr<Texture2D> TextureUtility::ScaleTexture(const Texture2D* source, Vector2 size) {
    return ScaleTexture(source, static_cast<int>(size.x), static_cast<int>(size.y));
}

std::unique_ptr<Texture2D> TextureUtility::ScaleTexture(const Texture2D* source, int width, int height) {
    if (!source) return nullptr;
    // Zero or negative sizes become 1, which also keeps the divisions below valid.
    width = std::clamp(width, 1, Texture2D::kMaxSide);
    height = std::clamp(height, 1, Texture2D::kMaxSide);
    auto tex = CreateTexture(width, height);
    const std::vector<Color32>& src = source->GetPixels32();
    int sw = source->width(), sh = source->height();
    auto at = [&](int x, int y) -> const Color32& {
        // Samples outside the source repeat its border texels, so x0 = -1 and x0 + 1 = sw are
        // valid requests.
        return src[static_cast<size_t>(std::clamp(y, 0, sh - 1)) * sw + std::clamp(x, 0, sw - 1)];
    };
    std::vector<Color32> out(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Texel centres sit at half pixels; the sample point is the new pixel's corner.
        float fy = static_cast<float>(y) / height * sh - 0.5f;
        // It has to be floor, not a plain cast: -0.5 must give -1 with a fraction of 0.5, while a
        // cast gives 0 and a negative fraction. Going from 2 to 4 texels, the sample points are
        // -0.5, 0, 0.5 and 1.
        int y0 = static_cast<int>(std::floor(fy));
        float ty = fy - y0;
        for (int x = 0; x < width; ++x) {
            float fx = static_cast<float>(x) / width * sw - 0.5f;
            int x0 = static_cast<int>(std::floor(fx));
            float tx = fx - x0;
            const Color32 &a = at(x0, y0), &b = at(x0 + 1, y0), &c = at(x0, y0 + 1), &d = at(x0 + 1, y0 + 1);
            auto mix = [&](uint8_t p, uint8_t q, uint8_t r, uint8_t s) {
                // The bytes widen to int before subtracting, so a falling step such as 10 - 200
                // stays negative instead of wrapping.
                float top = p + (q - p) * tx, bottom = r + (s - r) * tx;
                return static_cast<uint8_t>(std::lround(std::clamp(top + (bottom - top) * ty, 0.0f, 255.0f)));
            };
            out[static_cast<size_t>(y) * width + x] =
                Color32(mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a));
        }
    }
    tex->SetPixels32(out);
    tex->Apply();
    return tex;
}

Color TextureUtility::CaculateCombineColor(const Color& source, const Color& addition, float strength) {
    // With addition alpha 0.5 and strength 0.5, a is 0.25: an addition of 0.4 over a source of 0.8
    // gives 0.1 + 0.6 = 0.7.
    float a = addition.a * strength;
    return Color(addition.r * a + source.r * (1 - a), addition.g * a + source.g * (1 - a),
                 addition.b * a + source.b * (1 - a), source.a);
}

}  // namespace MobileScreenshot
