/*
 * Keeps GPU copies of engine textures, meshes and render textures, made on first use and keyed by
 * instance ID. Texture, MeshFor and TargetFor each look up the entry, compare it with the source's
 * current size or change counter, and rebuild the GL objects only on a mismatch. Each entry also
 * holds a watch on its source, which Collect tests to free what is no longer needed. Calls need
 * the GL context current and may change its bindings, so callers should set up their own
 * afterwards.
 */
#include "apps/game/GlResources.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {
// Builds the watch stored with a cache entry; Collect keeps the entry for as long as this watch
// tests true.
template <class T>
engine::ResourceWatch OwnerRef(const T* o) {
    return engine::ResourceWatch(o);
}
}  // namespace

// The single white texel stands in for a texture that can't be used. Multiplying by it changes
// nothing, so such a surface shows its plain colour.
GlResources::GlResources() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Must run while the context is still current. GL ignores the name 0 in these deletes, so a partly
// filled entry does no harm.
GlResources::~GlResources() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (auto& [id, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteTextures(1, &white_);
}

// Works on whichever texture is bound to GL_TEXTURE_2D, so t must be bound first. The last applied
// modes are remembered in t, which makes the repeated call for an unchanged texture cheap.
void GlResources::SetSampling(GpuTexture& t, const engine::Texture2D& source) {
    int wrap = static_cast<int>(source.wrapMode), filter = static_cast<int>(source.filterMode);
    if (wrap == t.wrap && filter == t.filter) return;
    GLint glWrap = source.wrapMode == engine::TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                   : source.wrapMode == engine::TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                        : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap);
    bool point = source.filterMode == engine::FilterMode::Point;
    bool mips = source.filterMode == engine::FilterMode::Trilinear;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    // Level 0 must already hold its pixels here, as the smaller levels are computed from it.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    t.wrap = wrap;
    t.filter = filter;
}

// Replaces the pixels under the same GL name. Resetting the filter to -1, which matches no mode,
// gets SetSampling past its early return.
void GlResources::Upload(GpuTexture& t, const engine::Texture2D& source) {
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Our rows run bottom first, which is what GL takes as t = 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width(), source.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source.GetPixels32().data());
    t.applied = source.applyCount();
    t.width = source.width();
    t.height = source.height();
    t.filter = -1;  // mipmaps follow the new pixels
    SetSampling(t, source);
}

GLuint GlResources::Texture(const engine::Texture2D* source) {
    if (!source || !source->IsAlive()) return white_;
    // Tested before the pixel path, because a render texture's image is the colour attachment of
    // its framebuffer, not uploaded pixels.
    if (auto* rt = dynamic_cast<const engine::RenderTexture*>(source)) {
        const Target* target = TargetFor(rt);
        return target ? target->color : white_;
    }
    // GL rejects an image above its limit: if that is 8192, a texture 10000 wide is drawn white.
    if (source->width() > maxTextureSize_ || source->height() > maxTextureSize_) return white_;
    GpuTexture& t = textures_[source->GetInstanceID()];
    // A new entry has id 0 and so uploads at once. Later pixel edits are picked up when applyCount
    // or the size changes.
    if (!t.id || t.applied != source->applyCount() || t.width != source->width() || t.height != source->height()) {
        t.owner = OwnerRef(source);
        Upload(t, *source);
    } else {
        glBindTexture(GL_TEXTURE_2D, t.id);
        SetSampling(t, *source);
    }
    return t.id;
}

const GlResources::GpuMesh* GlResources::MeshFor(const engine::Mesh* mesh) {
    if (!mesh || !mesh->IsAlive() || mesh->vertexCount() == 0) return nullptr;
    GpuMesh& g = meshes_[mesh->GetInstanceID()];
    // The version is the only sign of a change, so an edit that leaves it alone keeps the old
    // buffers.
    if (g.vao && g.version == mesh->version()) return g.subMeshes.empty() ? nullptr : &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
    }
    g.owner = OwnerRef(mesh);
    g.version = mesh->version();
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& uv = mesh->uv();
    const auto& c = mesh->colors();
    // Interleaved: position, normal, uv, colour.
    std::vector<float> data;
    data.reserve(v.size() * 12);
    // Short or absent attribute arrays are filled per vertex: with 4 vertices and 2 normals,
    // vertices 2 and 3 get the up vector. Missing colours become white, missing uvs zero.
    for (size_t i = 0; i < v.size(); ++i) {
        engine::Vector3 normal = i < n.size() ? n[i] : engine::Vector3::up();
        engine::Vector2 t = i < uv.size() ? uv[i] : engine::Vector2::zero();
        engine::Color col = i < c.size() ? c[i] : engine::Color::white();
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, col.r, col.g, col.b, col.a});
    }
    std::vector<uint32_t> indices;
    g.subMeshes.clear();
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const auto& tris = mesh->GetTriangles(s);
        // Stores the byte offset into the shared index buffer and the index count. Submeshes of 6
        // and 3 indices give (0, 6) and (24, 3).
        g.subMeshes.emplace_back(indices.size() * sizeof(uint32_t), static_cast<GLsizei>(tris.size()));
        for (int i : tris) indices.push_back(static_cast<uint32_t>(i));
    }
    // The vertex array must be bound first, since it records the index buffer binding and the
    // attribute pointers made below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    // Attributes 0 to 3 start at bytes 0, 12, 24 and 32 of a 48-byte vertex; shader input
    // locations must match this order.
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    // Unbound so that a later index buffer binding can't alter this mesh's vertex array.
    glBindVertexArray(0);
    if (indices.empty()) return nullptr;
    return &g;
}

const GlResources::Target* GlResources::TargetFor(const engine::RenderTexture* rt) {
    if (!rt || !rt->IsAlive()) return nullptr;
    Target& t = targets_[rt->GetInstanceID()];
    // On a size change the same GL names get new storage, and the old contents are lost.
    if (t.fbo && t.width == rt->width() && t.height == rt->height()) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.owner = OwnerRef(rt);
    t.width = rt->width();
    t.height = rt->height();
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists, and GL's default minifying filter expects mipmaps, which would leave
    // the texture incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Creating or resizing leaves the window's framebuffer bound, also when reached through
    // Texture, so bind the drawing target after this call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        engine::Log::Error("render texture '" + rt->name + "' cannot be drawn into; its cameras draw nothing");
        return nullptr;
    }
    return &t;
}

// Erasing an entry invalidates pointers to it from MeshFor or TargetFor, so don't hold them across
// this call. GL names are deleted before the erase, which destroys the record of them and yields
// the next iterator.
void GlResources::Collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        it = meshes_.erase(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = targets_.erase(it);
    }
}

}  // namespace game
