#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "apps/game/Batch2D.h"
#include "apps/game/GlProgram.h"
#include "apps/game/GlResources.h"
#include "apps/game/TextRenderer.h"

namespace engine {
class Camera;
class Cubemap;
class Light;
class MeshRenderer;
class Texture2D;
}  // namespace engine

namespace game {

class CanvasDrawer;
class GuiDrawer;

// Draws a frame with OpenGL 3.3 into an offscreen frame of the window's size: every camera in
// depth order (meshes lit by the scene's lights, Lambert plus ambient), then the canvases in
// sorting order, then the immediate-mode GUI. The window copies the frame to the screen; the
// frame stays readable for screenshots until the next one.
class GlRenderer {
public:
    // Null, with a log line, when the shaders cannot be built.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();

    void Draw(int width, int height);
    // Copies the frame to the window's framebuffer (0) of the given size.
    void Present(int windowWidth, int windowHeight);
    bool ReadFrame(int& width, int& height, std::vector<uint8_t>& rgb);
    // The cameras into a picture of their own, read back at once (screenshots of chosen cameras).
    bool RenderCameras(const std::vector<engine::Camera*>& cameras, int width, int height, std::vector<uint8_t>& rgb);
    // The six views from the camera's place into the cube map's faces, for reflections.
    bool RenderToCubemap(engine::Camera& camera, engine::Cubemap& cubemap);

private:
    GlRenderer();
    bool Init();
    bool EnsureFrame(int width, int height);
    void DrawCamera(engine::Camera& camera);
    // Clears as the camera asks and draws its view into the bound frame buffer's rect.
    void DrawView(engine::Camera& camera, int x, int y, int w, int h, bool toTexture);
    void DrawMeshes(engine::Camera& camera);
    void DrawSprites(engine::Camera& camera);
    // Lens flares as soft glows facing the camera.
    void DrawFlares(engine::Camera& camera);
    std::unique_ptr<engine::Texture2D> glow_;

    GlResources resources_;
    // The mesh shader, one program per set of features in use (see LitKey); built on first use.
    std::map<int, GlProgram> litVariants_;
    GlProgram* LitVariant(int key);
    uint64_t meshPass_ = 0;  // mesh passes drawn, to know which variants have this pass's settings
    std::map<const GlProgram*, uint64_t> litPassOf_;
    Batch2D batch_;
    TextRenderer text_;
    std::unique_ptr<CanvasDrawer> canvases_;
    std::unique_ptr<GuiDrawer> gui_;
    GLuint frameFbo_ = 0, frameColor_ = 0, frameDepth_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
    struct CubeTarget {
        engine::ResourceWatch owner;  // watched, so a scene change can still release it
        GLuint texture = 0, fbo = 0, depth = 0;
        int size = 0;
    };
    // Drawn cube maps, by texture; freed when their texture goes.
    std::map<const engine::Cubemap*, CubeTarget> cubes_;
    const engine::Cubemap* drawingCube_ = nullptr;
    GLuint CubeTexture(const engine::Texture2D* texture) const;
    void CollectCubes();
    bool drawn_ = false;
    int drawCalls_ = 0;  // mesh draws of the frame being drawn
};

}  // namespace game
