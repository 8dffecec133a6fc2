#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// The last drawn frame. Headless there is no picture: captures are black and screen-sized.
class ScreenCapture {
public:
    ScreenCapture() = delete;

    // RGB bytes, rows bottom first.
    static std::vector<uint8_t> CaptureScreenshotRGB(int* width, int* height);
    // An opaque picture of the frame; superSize above 1 scales it up that many times.
    static std::unique_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
    // Writes a PNG to the path as given (relative to the working folder). False, with a log
    // line, when the file cannot be written.
    static bool CaptureScreenshot(const std::string& file, int superSize = 1);

    // PNG bytes of RGB pixels given bottom row first; empty on failure.
    static std::vector<uint8_t> EncodeRGBToPNG(const std::vector<uint8_t>& rgb, int width, int height);
};

}  // namespace engine
