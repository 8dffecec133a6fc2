/*
 * Turns quads and triangles into one interleaved vertex list and draws that list with a single GL
 * call whenever the texture, clip or alpha cut changes. Init must succeed once with a GL context
 * current, and each pass then runs Begin, any mix of setters and shapes, and End. The setters
 * flush before storing a new value, because Flush draws the pending vertices with whatever values
 * are stored at that moment. Callers that change other GL state, such as the stencil, must call
 * Flush themselves first.
 */
#include "apps/game/Batch2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uAlphaCut;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
    if (fragColor.a < uAlphaCut) discard;
}
)";
// Position 3, texture coordinates 2 and colour 4 make 9 floats, a stride of 36 bytes. Vertex, the
// attribute offsets in Init and the shader's inputs must change together with it.
constexpr int kFloats = 9;
constexpr GLsizeiptr kMinBufferBytes = GLsizeiptr{4} << 20;
}  // namespace

Batch2D::~Batch2D() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool Batch2D::Init() {
    if (!program_.Build("canvas", kVertex, kFragment)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void Batch2D::Begin(const engine::Matrix4x4& viewProjection, bool depthTest) {
    // Vertices left over from an earlier pass are dropped here, not drawn, so that pass has to
    // finish with End.
    vertices_.clear();
    clip_.reset();
    texture_ = 0;
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
    glUniform1i(program_.Uniform("uTex"), 0);
    alphaCut_ = 0;
    glUniform1f(program_.Uniform("uAlphaCut"), 0.0f);
    glDisable(GL_CULL_FACE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Blended shapes may be tested against depth but never write it, so overlapping shapes keep
    // their submission order.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target accumulates coverage: 0.5 over an empty target
    // stores 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
}

void Batch2D::SetTexture(GLuint texture) {
    if (texture == texture_) return;
    // The pending vertices were added for the old texture and must be drawn before it is replaced.
    Flush();
    texture_ = texture;
}

void Batch2D::SetClip(std::optional<engine::Rect> clip) {
    if (clip == clip_) return;
    Flush();
    clip_ = clip;
}

void Batch2D::SetAlphaCut(float cut) {
    if (cut == alphaCut_) return;
    Flush();
    alphaCut_ = cut;
    program_.Use();
    glUniform1f(program_.Uniform("uAlphaCut"), cut);
}

void Batch2D::Vertex(const engine::Vector3& p, const engine::Vector2& uv, const engine::Color& c) {
    vertices_.insert(vertices_.end(), {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
}

void Batch2D::Quad(const engine::Vector3 p[4], const engine::Vector2 uv[4], const engine::Color& c) {
    // Two triangles share the diagonal from corner 0 to corner 2, so a quad costs six vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(p[i], uv[i], c);
}

void Batch2D::Triangle(const engine::Vector3 p[3], const engine::Vector2 uv[3], const engine::Color& c) {
    for (int i = 0; i < 3; ++i) Vertex(p[i], uv[i], c);
}

void Batch2D::Flush() {
    if (vertices_.empty()) return;
    if (clip_) {
        // An empty clip hides everything, so the pending vertices are discarded without a draw.
        if (clip_->width <= 0 || clip_->height <= 0) {
            vertices_.clear();
            return;
        }
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(clip_->x)), static_cast<GLint>(std::floor(clip_->y)),
                  static_cast<GLsizei>(std::ceil(clip_->width)), static_cast<GLsizei>(std::ceil(clip_->height)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(float));
    // The buffer is append-only until it is full. With 4 MiB of storage and 4,194,000 bytes used,
    // a 360-byte batch no longer fits, so storage is replaced and writing restarts at 0. A batch
    // larger than the current capacity raises the capacity to its own size.
    if (used_ + bytes > capacity_) {
        // Fresh storage; the draws already made keep reading the old one.
        capacity_ = std::max<GLsizeiptr>(std::max(capacity_, kMinBufferBytes), bytes);
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
        used_ = 0;
    }
    // Unsynchronised: nothing drawn since the storage was made reads this range.
    void* to = glMapBufferRange(GL_ARRAY_BUFFER, used_, bytes,
                                GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (to) {
        std::memcpy(to, vertices_.data(), static_cast<size_t>(bytes));
        glUnmapBuffer(GL_ARRAY_BUFFER);
        const GLsizeiptr stride = kFloats * sizeof(float);
        // Each batch adds whole 36-byte vertices, so the division is exact: 7200 bytes used means
        // this draw starts at vertex 200.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(used_ / stride), static_cast<GLsizei>(vertices_.size() / kFloats));
        used_ += bytes;
    }
    glBindVertexArray(0);
    vertices_.clear();
}

}  // namespace game
