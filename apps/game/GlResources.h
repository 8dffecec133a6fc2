#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "apps/game/GlHeaders.h"
#include "engine/core/Object.h"
#include "engine/scene/ResourceWatch.h"

namespace engine {
class Mesh;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace game {

// The GPU side of textures, meshes and render targets, made on first use, refreshed when the
// engine object changes and dropped once it is gone.
class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // Uploaded again after Texture2D::Apply. A render texture gives what its cameras drew.
    // Null or unusable pictures give the white texture.
    GLuint Texture(const engine::Texture2D* texture);
    GLuint white() const { return white_; }

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::vector<std::pair<size_t, GLsizei>> subMeshes;  // byte offset and index count
        uint64_t version = 0;
        engine::ResourceWatch owner;  // watched, so a scene change can still release it
    };
    // Null for a mesh without triangles.
    const GpuMesh* MeshFor(const engine::Mesh* mesh);

    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        engine::ResourceWatch owner;  // watched, so a scene change can still release it
    };
    // A framebuffer the size of the render texture; null when the driver refuses it.
    const Target* TargetFor(const engine::RenderTexture* texture);

    // Frees what belonged to destroyed objects.
    void Collect();

private:
    struct GpuTexture {
        GLuint id = 0;
        int applied = -1, width = 0, height = 0, wrap = -1, filter = -1;
        engine::ResourceWatch owner;  // watched, so a scene change can still release it
    };
    void Upload(GpuTexture& t, const engine::Texture2D& source);
    void SetSampling(GpuTexture& t, const engine::Texture2D& source);
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, Target> targets_;
    GLuint white_ = 0;
    GLint maxTextureSize_ = 0;
};

}  // namespace game
