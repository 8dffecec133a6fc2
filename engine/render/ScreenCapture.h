#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Texture2D;

// The last drawn frame. Headless there is no picture: captures are black and screen-sized.
class ScreenCapture {
public:
    ScreenCapture() = delete;

    // RGB bytes, rows bottom first.
    static std::vector<uint8_t> CaptureScreenshotRGB(int* width, int* height);
    // The cameras drawn one after the other into an off-screen picture of width x height, RGB,
    // rows bottom first. Without a renderer (headless) nothing can be drawn: the picture is
    // black and a warning says so.
    static std::vector<uint8_t> CaptureCamerasRGB(const std::vector<Camera*>& cameras, int width, int height);
    // True when captures show what is drawn; false headless, where they are black.
    static bool CanDraw();
    // An opaque picture of the frame; superSize above 1 scales it up that many times.
    static std::unique_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
    // Writes a PNG to the path as given (relative to the working folder). False, with a log
    // line, when the file cannot be written.
    static bool CaptureScreenshot(const std::string& file, int superSize = 1);

    // PNG bytes of RGB pixels given bottom row first; empty on failure.
    static std::vector<uint8_t> EncodeRGBToPNG(const std::vector<uint8_t>& rgb, int width, int height);
};

}  // namespace engine
