#pragma once
#include <optional>
#include <vector>

#include "apps/game/GlHeaders.h"
#include "apps/game/GlProgram.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace game {

// Collects textured, coloured triangles for canvases, texts and the GUI, and draws them in as
// few calls as the texture and clip changes allow. Blended, no depth, no culling.
class Batch2D {
public:
    Batch2D() = default;
    ~Batch2D();
    Batch2D(const Batch2D&) = delete;
    Batch2D& operator=(const Batch2D&) = delete;

    bool Init();

    // depthTest: drawn inside a camera's pass (world-space canvases), tested against its depth.
    void Begin(const engine::Matrix4x4& viewProjection, bool depthTest = false);
    void End() { Flush(); }

    void SetTexture(GLuint texture);
    // A scissor in target pixels; nullopt draws everywhere.
    void SetClip(std::optional<engine::Rect> clip);
    const std::optional<engine::Rect>& clip() const { return clip_; }
    // Fragments with less alpha are dropped (a mask's shape written to the stencil keeps only
    // what its graphic covers); 0 keeps everything.
    void SetAlphaCut(float cut);

    // Corners bottom-left, top-left, top-right, bottom-right.
    void Quad(const engine::Vector3 p[4], const engine::Vector2 uv[4], const engine::Color& c);
    void Triangle(const engine::Vector3 p[3], const engine::Vector2 uv[3], const engine::Color& c);
    void Flush();

private:
    void Vertex(const engine::Vector3& p, const engine::Vector2& uv, const engine::Color& c);
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint texture_ = 0;
    std::optional<engine::Rect> clip_;
    float alphaCut_ = 0;
    std::vector<float> vertices_;
    // The vertex buffer is filled front to back over a frame's draws and only given new storage
    // when full: redefining it at every draw makes software GL copy and wait each time.
    GLsizeiptr capacity_ = 0, used_ = 0;
};

}  // namespace game
