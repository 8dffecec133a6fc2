#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// What turns the scene into pixels. The window installs an OpenGL one; headless there is none,
// and every component keeps its state without anything being drawn.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws one frame: cameras in depth order, canvases in sorting order, then the GUI.
    virtual void RenderFrame() = 0;
    // The last drawn frame as RGB bytes, rows bottom first. False when nothing was drawn yet.
    virtual bool ReadFrame(int& width, int& height, std::vector<uint8_t>& rgb) = 0;
};

}  // namespace engine
