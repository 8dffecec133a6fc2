#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Cubemap;

// What turns the scene into pixels. The window installs an OpenGL one; headless there is none,
// and every component keeps its state without anything being drawn.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one frame: cameras in depth order, canvases in sorting order, then the GUI.
    virtual void RenderFrame() = 0;
    // The last drawn frame as RGB bytes, rows bottom first. False when nothing was drawn yet.
    virtual bool ReadFrame(int& width, int& height, std::vector<uint8_t>& rgb) = 0;
    // Draws the cameras, in list order, into an off-screen picture of the given size and reads
    // it back (RGB, rows bottom first); their own targets are left as they were. False when the
    // backend cannot.
    virtual bool RenderCameras(const std::vector<Camera*>& cameras, int width, int height,
                               std::vector<uint8_t>& rgb) {
        (void)cameras, (void)width, (void)height, (void)rgb;
        return false;
    }
    // Draws the camera's view along the six axes from its position into the cube map's faces.
    // False when the backend cannot.
    virtual bool RenderToCubemap(Camera& camera, Cubemap& cubemap) {
        (void)camera, (void)cubemap;
        return false;
    }
};

}  // namespace engine
