#pragma once
#include <memory>

#include "engine/canvas/TextAnchor.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture2D.h"

namespace MobileScreenshot {

// Picture operations of the screenshot module. Every operation makes a new texture; the
// sources stay as they were. Pictures are opaque (alpha 255) unless a source says otherwise.
class TextureUtility {
public:
    TextureUtility() = delete;

    // The screen's size scaled down in steps of 0.05 until its larger side fits the wanted
    // size's larger side, each side rounded down to a multiple of 8 (at least 8).
    static engine::Vector2 GetFitScreenshotSize(engine::Vector2 initSize);
    // The same for a given screen size (what the one above uses).
    static engine::Vector2 GetFitScreenshotSize(engine::Vector2 initSize, int screenWidth, int screenHeight);

    // The source with the logo blended in at the anchor, flush with its edges. A logo larger
    // than the picture is first scaled down (aspect kept) to fit; nothing lands outside.
    // Without a source: null; without a logo: a copy of the source.
    static std::unique_ptr<engine::Texture2D> CombineTexture(const engine::Texture2D* source,
                                                             const engine::Texture2D* logo, engine::TextAnchor anchor,
                                                             float alpha);
    // The picture pixel (bigX, bigY) that logo pixel (smallX, smallY) covers.
    static void GetIndex(engine::TextAnchor anchor, const engine::Texture2D& small, const engine::Texture2D& big,
                         int smallX, int smallY, int& bigX, int& bigY);

    static std::unique_ptr<engine::Texture2D> CreateTexture(int width, int height);
    static std::unique_ptr<engine::Texture2D> CreateColorTexture(const engine::Color& colour, engine::Vector2 size);
    static std::unique_ptr<engine::Texture2D> CreateColorTexture(const engine::Color& colour, int width, int height);
    static std::unique_ptr<engine::Texture2D> InstanceTexture(const engine::Texture2D* source);
    // Bilinear resample; pixel (x, y) samples the source at (x / width, y / height).
    static std::unique_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D* source, int width, int height);
    static std::unique_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D* source, engine::Vector2 size);

    static int LengthIndex(int width, int height, int x, int y) {
        (void)height;
        return x + width * y;
    }
    // With a = addition alpha x strength: addition over source, keeping the source's alpha.
    static engine::Color CaculateCombineColor(const engine::Color& source, const engine::Color& addition,
                                              float strength);
    static float CaculateCombineAlpha(float a1, float a2) { return a1 + a2 - a1 * a2; }
    static float CaculateCombineRGB(float rgb1, float a1, float rgb2, float a2) {
        (void)a1;
        return rgb2 * a2 + (1 - a2) * rgb1;
    }
};

}  // namespace MobileScreenshot
