/*
 * Draws the game's cameras with OpenGL into an off-screen frame buffer, then copies that to the
 * window or reads it back. Draw sizes and clears the frame, runs DrawCamera for each camera and
 * lays canvases and GUI on top; Present and ReadFrame use the result afterwards. DrawCamera picks
 * the target and hands over to DrawView, which clears and draws meshes, flares, sprites and world
 * canvases in that order. RenderToCubemap and RenderCameras reuse the same path with other
 * targets. GL state carries over between these steps, which is why several of them reset it on
 * leaving.
 */
#include "apps/game/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "apps/game/CanvasDrawer.h"
#include "apps/game/GuiDrawer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Graphics.h"
#include "engine/render/Projector.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {
// Must equal the array sizes in the fragment shader, written there as a plain 8. It also bounds
// the bits of uLightMask, one per light slot.
constexpr int kMaxLights = 8;

// Meshes reach clip space by way of world space, because lighting, fog and reflection in the
// fragment shader need world positions. The UV transform multiplies first and adds after: scale 2
// and offset 0.5 take 0.25 to 1.0. With uWorldUV set, the largest component of the normal picks
// the plane, so a floor facing up (0, 1, 0) takes its UV from world z and x, and the mesh's own UV
// is ignored.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUVTransform;
uniform int uWorldUV;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vec2 uv = aUV;
    if (uWorldUV == 1) {
        // Laid by world position across the face's main plane, so pieces side by side tile on.
        vec3 a = abs(uNormalMatrix * aNormal);
        uv = a.y >= a.x && a.y >= a.z ? world.zx : a.x >= a.z ? world.zy : world.xy;
    }
    vUV = uv * uUVTransform.xy + uUVTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The order matters: light scales the surface colour, reflection blends over that, emission is
// added unlit, and fog comes last so it swallows the glow too. Point and spot light falls off with
// the square of the remaining range: at 5 of 10 units k is 0.5 and the light 0.25. The spot's edge
// is softened over the outer fifth of its cosine range, from 0.866 to about 0.893 for a 60 degree
// cone. Linear fog from 10 to 50 is half thick at 30.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform samplerCube uCube;
uniform float uReflect;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uTrilight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uLightCount;
uniform int uLightMask;
uniform vec4 uLightPos[8];    // xyz position or direction, w: 0 directional, 1 point, 2 spot
uniform vec3 uLightColor[8];
uniform vec4 uLightSpot[8];   // xyz spot direction, w cosine of the half angle
uniform float uLightRange[8];
uniform vec3 uCameraPos;
uniform int uFogMode;         // 0 none, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;      // density, start, end
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * uColor * vColor;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbientSky;
        if (uTrilight == 1)
            light = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        for (int i = 0; i < uLightCount; ++i) {
            if ((uLightMask & (1 << i)) == 0) continue;
            vec3 toLight;
            float att = 1.0;
            if (uLightPos[i].w < 0.5) {
                toLight = -uLightPos[i].xyz;
            } else {
                vec3 d = uLightPos[i].xyz - vWorld;
                float dist = length(d);
                toLight = d / max(dist, 1e-5);
                float k = clamp(1.0 - dist / max(uLightRange[i], 1e-5), 0.0, 1.0);
                att = k * k;
                if (uLightPos[i].w > 1.5) {
                    float cosAngle = dot(-toLight, uLightSpot[i].xyz);
                    att *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), cosAngle);
                }
            }
            light += uLightColor[i] * max(dot(n, toLight), 0.0) * att;
        }
        c.rgb *= light;
    }
    if (uReflect > 0.0) {
        vec3 r = reflect(normalize(vWorld - uCameraPos), normalize(vNormal));
        c.rgb = mix(c.rgb, texture(uCube, r).rgb, uReflect);
    }
    c.rgb += uEmission;
    if (uFogMode != 0) {
        float dist = length(vWorld - uCameraPos);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-5), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
        else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
        c.rgb = mix(uFogColor, c.rgb, f);
    }
    fragColor = c;
}
)";

// The inverse transpose keeps normals square to the surface when the scale differs per axis; the
// plain model matrix would tilt them. Lengths change, so the fragment shader normalises. out is
// filled column by column, as glUniformMatrix3fv takes it without transposing: row 1 of column 2
// lands at index 7.
void Normal3x3(const engine::Matrix4x4& model, float out[9]) {
    engine::Matrix4x4 n = model.inverse().transpose();
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = n(row, col);
}

// Determinant of the rotation and scale part. Its sign tells mirroring: scale (-1, 1, 1) gives -1,
// while (-1, -1, 1) gives 1 because two flips cancel.
float Det3(const engine::Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// One submesh of one visible renderer, with what sorting and drawing need. The pointers are
// borrowed, and the items live for a single DrawMeshes call.
struct DrawItem {
    const GlResources::GpuMesh* mesh;
    size_t submesh;
    engine::Material* material;
    engine::Matrix4x4 model;
    int layer;
    int queue;
    float distance;
};
}  // namespace

GlRenderer::GlRenderer() = default;

// Has to run while the GL context is still current. The guards cover a renderer whose Init failed
// or that was not asked for a frame.
GlRenderer::~GlRenderer() {
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameColor_) glDeleteRenderbuffers(1, &frameColor_);
    if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
    for (auto& [cube, t] : cubes_) {
        glDeleteTextures(1, &t.texture);
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

std::unique_ptr<GlRenderer> GlRenderer::Create() {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init()) return nullptr;
    return r;
}

bool GlRenderer::Init() {
    if (!lit_.Build("mesh", kLitVertex, kLitFragment) || !batch_.Init()) return false;
    text_.Load();  // without a font texts are skipped, the rest still draws
    canvases_ = std::make_unique<CanvasDrawer>(resources_, batch_, text_);
    gui_ = std::make_unique<GuiDrawer>(resources_, batch_, text_);
    return true;
}

// Makes the objects once and gives them new storage when the size changes. Storage is replaced, so
// the old picture is lost on a resize.
bool GlRenderer::EnsureFrame(int w, int h) {
    if (frameFbo_ && w == frameWidth_ && h == frameHeight_) return true;
    if (!frameFbo_) {
        glGenFramebuffers(1, &frameFbo_);
        glGenRenderbuffers(1, &frameColor_);
        glGenRenderbuffers(1, &frameDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::Log::Error("the frame buffer of " + std::to_string(w) + "x" + std::to_string(h) + " is refused");
        // Size 0 marks the frame as unusable: Present and ReadFrame turn away, and the next
        // EnsureFrame tries again even for the same size.
        frameWidth_ = frameHeight_ = 0;
        return false;
    }
    frameWidth_ = w;
    frameHeight_ = h;
    return true;
}

void GlRenderer::Draw(int w, int h) {
    if (w < 1 || h < 1 || !EnsureFrame(w, h)) return;
    resources_.Collect();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, w, h);
    // glClear obeys the scissor box and the depth mask, so both are reset first, or part of the
    // old frame could stay.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    drawCalls_ = 0;
    for (engine::Camera* camera : engine::Camera::allCameras()) DrawCamera(*camera);
    engine::Graphics::ReportDrawCalls(drawCalls_);
    CollectCubes();

    // The last camera may have drawn into a texture or a part of the frame, so target and viewport
    // are set anew for the overlays.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, w, h);
    canvases_->DrawOverlays(w, h);
    gui_->Draw(w, h);
    glDisable(GL_SCISSOR_TEST);
    drawn_ = true;
}

void GlRenderer::DrawCamera(engine::Camera& camera) {
    if (engine::RenderTexture* rt = camera.targetTexture()) {
        const GlResources::Target* target = resources_.TargetFor(rt);
        if (!target) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    }
    engine::Rect r = camera.pixelRect();
    GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    DrawView(camera, x, y, w, h, camera.targetTexture() != nullptr);
}

void GlRenderer::DrawView(engine::Camera& camera, int x, int y, int w, int h, bool toTexture) {
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // The viewport does not limit glClear; without the scissor a camera that covers part of the
    // target would wipe all of it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    switch (camera.clearFlags) {
        case engine::CameraClearFlags::Skybox: {
            engine::Color sky = engine::RenderSettings::SkyColor();
            glClearColor(sky.r, sky.g, sky.b, 1);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case engine::CameraClearFlags::SolidColor: {
            const engine::Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, toTexture ? c.a : 1.0f);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        }
        case engine::CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
        case engine::CameraClearFlags::Nothing: break;
    }
    if (clear) glClear(clear | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    DrawMeshes(camera);
    DrawSprites(camera);
    canvases_->DrawWorld(camera);
    glDisable(GL_SCISSOR_TEST);
}

// Gives 0 when the texture is null, no cube map, not yet rendered, dead, or the one being drawn;
// DrawMeshes then leaves the reflection out. Sampling a texture while drawing into it is undefined
// in GL.
GLuint GlRenderer::CubeTexture(const engine::Texture2D* texture) const {
    auto* cube = dynamic_cast<const engine::Cubemap*>(texture);
    auto it = cube ? cubes_.find(cube) : cubes_.end();
    // A map being drawn is not sampled by what is drawn into it.
    return it != cubes_.end() && it->second.owner && cube != drawingCube_ ? it->second.texture : 0;
}

void GlRenderer::CollectCubes() {
    for (auto it = cubes_.begin(); it != cubes_.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        // The cube map is gone, so its GL objects go too. The entry holds their names, so they are
        // deleted before it is erased; erase hands back the next position for the loop.
        glDeleteTextures(1, &it->second.texture);
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteRenderbuffers(1, &it->second.depth);
        it = cubes_.erase(it);
    }
}

bool GlRenderer::RenderToCubemap(engine::Camera& camera, engine::Cubemap& cubemap) {
    // Entries are keyed by address. Dropping the dead ones first keeps a new cube map at a reused
    // address from inheriting the old one's texture and size.
    CollectCubes();
    int size = cubemap.size();
    CubeTarget& t = cubes_[&cubemap];
    if (!t.texture || t.size != size) {
        if (!t.texture) {
            glGenTextures(1, &t.texture);
            glGenFramebuffers(1, &t.fbo);
            glGenRenderbuffers(1, &t.depth);
        }
        t.owner = engine::ResourceWatch(&cubemap);
        t.size = size;
        glBindTexture(GL_TEXTURE_CUBE_MAP, t.texture);
        GLenum format = cubemap.format == engine::TextureFormat::RGB24 ? GL_RGB8 : GL_RGBA8;
        for (int f = 0; f < 6; ++f)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, format, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Just level 0 gets storage; the default minifying filter wants mipmaps and would leave
        // the texture incomplete, so the faces could not be sampled.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    }
    // The faces as the cube map's lookup expects them: seen from inside, rows from the top.
    const engine::Vector3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each up vector belongs to the direction at the same index. The top and bottom faces need an
    // up along z, since y is parallel to their view direction.
    const engine::Vector3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    engine::Transform* tr = camera.transform();
    engine::Quaternion rotation = tr->rotation();
    float fov = camera.fieldOfView;
    bool ortho = camera.orthographic;
    // Six square views of 90 degrees meet edge to edge and cover the full sphere. Rotation, field
    // of view and projection kind were saved above and are put back after the loop, also when a
    // face is refused.
    camera.fieldOfView = 90;
    camera.orthographic = false;
    camera.SetAspect(1);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    bool ok = true;
    drawingCube_ = &cubemap;
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, t.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ok = false;
            break;
        }
        tr->SetRotation(engine::Quaternion::LookRotation(dirs[f], ups[f]));
        DrawView(camera, 0, 0, size, size, true);
    }
    drawingCube_ = nullptr;
    tr->SetRotation(rotation);
    camera.fieldOfView = fov;
    camera.orthographic = ortho;
    camera.ResetAspect();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    if (!ok) engine::Log::Error("the cube map's faces cannot be drawn into");
    return ok;
}

void GlRenderer::DrawMeshes(engine::Camera& camera) {
    engine::Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    engine::Vector3 eye = camera.transform()->position();

    std::vector<DrawItem> items;
    for (engine::Renderer* r : engine::Renderer::All()) {
        auto* terrain = dynamic_cast<engine::Terrain*>(r);
        if (!terrain && !dynamic_cast<engine::MeshRenderer*>(r)) continue;
        engine::Renderer* mr = r;
        int layer = mr->gameObject()->layer;
        if (!camera.Sees(mr->bounds(), layer)) continue;
        auto* filter = mr->GetComponent<engine::MeshFilter>();
        const GlResources::GpuMesh* gpu =
            resources_.MeshFor(terrain ? terrain->DrawMesh() : filter ? filter->sharedMesh() : nullptr);
        if (!gpu) continue;
        // A terrain draws with its one material (or the grass colour).
        std::vector<engine::Ref<engine::Material>> terrainMaterial;
        if (terrain) terrainMaterial.push_back(terrain->DrawMaterial());
        const auto& materials = terrain ? terrainMaterial : mr->sharedMaterials();
        engine::Matrix4x4 model = mr->transform()->localToWorldMatrix();
        float distance = (mr->bounds().center - eye).magnitude();
        for (size_t s = 0; s < gpu->subMeshes.size(); ++s) {
            if (gpu->subMeshes[s].second == 0) continue;
            // With fewer materials than submeshes the last one serves for the rest: three
            // submeshes and two materials use 0, 1, 1. An empty list or an empty slot falls back
            // to the default material.
            engine::Material* m = materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
            if (!m) m = engine::Material::Default();
            items.push_back({gpu, s, m, model, layer, m->renderQueue(), distance});
        }
    }
    if (items.empty()) return;
    // Queues from 2500 up count as transparent. Opaque items go first, by queue and then near to
    // far, so hidden pixels can fail the depth test early; transparent ones go far to near within
    // a queue, as blending needs what lies behind to be there already. In queue 3000, distance 12
    // is drawn before 5; in queue 2000, 5 before 12. Ties keep the order they were gathered in.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        bool ta = a.queue >= 2500, tb = b.queue >= 2500;
        if (ta != tb) return !ta;
        if (a.queue != b.queue) return a.queue < b.queue;
        return ta ? a.distance > b.distance : a.distance < b.distance;
    });

    lit_.Use();
    glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    glUniform3f(lit_.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    // Two sampler types may not share a texture unit, so the 2D texture takes unit 0 and the cube
    // map unit 1, matching the binds in the draw loop.
    glUniform1i(lit_.Uniform("uTex"), 0);
    glUniform1i(lit_.Uniform("uCube"), 1);
    using engine::RenderSettings;
    float ai = RenderSettings::ambientIntensity;
    bool trilight = RenderSettings::ambientMode == engine::AmbientMode::Trilight ||
                    RenderSettings::ambientMode == engine::AmbientMode::Skybox;
    glUniform1i(lit_.Uniform("uTrilight"), trilight ? 1 : 0);
    auto setColor3 = [&](const char* name, engine::Color c) { glUniform3f(lit_.Uniform(name), c.r * ai, c.g * ai, c.b * ai); };
    setColor3("uAmbientSky", RenderSettings::ambientSkyColor);
    setColor3("uAmbientEquator", RenderSettings::ambientEquatorColor);
    setColor3("uAmbientGround", RenderSettings::ambientGroundColor);
    int fogMode = !RenderSettings::fog ? 0
                  : RenderSettings::fogMode == engine::FogMode::Linear      ? 1
                  : RenderSettings::fogMode == engine::FogMode::Exponential ? 2
                                                                            : 3;
    glUniform1i(lit_.Uniform("uFogMode"), fogMode);
    glUniform3f(lit_.Uniform("uFogColor"), RenderSettings::fogColor.r, RenderSettings::fogColor.g, RenderSettings::fogColor.b);
    glUniform3f(lit_.Uniform("uFogParams"), RenderSettings::fogDensity, RenderSettings::fogStartDistance,
                RenderSettings::fogEndDistance);

    // Directional lights first: they matter most when there are more than the shader takes.
    std::vector<engine::Light*> lights;
    for (engine::Light* l : engine::Light::allLights())
        if (l->type != engine::LightType::Area && l->intensity > 0) lights.push_back(l);
    std::stable_partition(lights.begin(), lights.end(),
                          [](engine::Light* l) { return l->type == engine::LightType::Directional; });
    // Cuts from the end, after the directional ones have moved up: of ten lights with directional
    // ones at 4 and 7, those two take slots 0 and 1 and the first six others follow.
    if (lights.size() > kMaxLights) lights.resize(kMaxLights);
    float pos[kMaxLights * 4] = {}, color[kMaxLights * 3] = {}, spot[kMaxLights * 4] = {}, range[kMaxLights] = {};
    int lightMasks[kMaxLights] = {};
    // Lights hold the slots below this number and projectors take what is left: three lights and
    // two projectors fill 0 to 2 and 3 to 4. With eight lights no projector shows.
    size_t lightCount = lights.size();
    // Projectors throw their material's colour like spot lights of their cone.
    for (engine::Projector* p : engine::Projector::allProjectors()) {
        if (lightCount >= kMaxLights) break;
        engine::Material* pm = p->material.get();
        engine::Color pc = pm ? pm->color() : engine::Color::white();
        engine::Vector3 pp = p->transform()->position(), d = p->transform()->forward().normalized();
        float halfAngle = std::clamp(p->fieldOfView, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad;
        size_t i = lightCount++;
        // The w of 2 makes the shader treat it as a spot, which reads the position here, and the
        // axis and the cosine of the half angle below: a 60 degree projector stores 0.866.
        std::copy_n(std::initializer_list<float>{pp.x, pp.y, pp.z, 2.0f}.begin(), 4, &pos[i * 4]);
        std::copy_n(std::initializer_list<float>{pc.r * pc.a, pc.g * pc.a, pc.b * pc.a}.begin(), 3, &color[i * 3]);
        std::copy_n(std::initializer_list<float>{d.x, d.y, d.z, std::cos(halfAngle)}.begin(), 4, &spot[i * 4]);
        range[i] = p->farClipPlane;
        // A projector lists the layers it leaves out, a light those it reaches, so the bits are
        // turned round here.
        lightMasks[i] = ~p->ignoreLayers;
    }
    for (size_t i = 0; i < lights.size(); ++i) {
        lightMasks[i] = lights[i]->cullingMask;
        engine::Light* l = lights[i];
        // The shader reads xyz by type: a directional light puts the way it shines there, and the
        // shader negates it to point towards the light.
        engine::Vector3 p = l->type == engine::LightType::Directional ? l->transform()->forward().normalized()
                                                                      : l->transform()->position();
        float type = l->type == engine::LightType::Directional ? 0.0f : l->type == engine::LightType::Point ? 1.0f : 2.0f;
        engine::Vector3 d = l->transform()->forward().normalized();
        float halfAngle = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * engine::Mathf::Deg2Rad;
        auto put = [](float* dst, std::initializer_list<float> values) { std::copy(values.begin(), values.end(), dst); };
        put(&pos[i * 4], {p.x, p.y, p.z, type});
        put(&color[i * 3], {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity});
        put(&spot[i * 4], {d.x, d.y, d.z, std::cos(halfAngle)});
        range[i] = l->range;
    }
    GLsizei count = static_cast<GLsizei>(lightCount);
    glUniform1i(lit_.Uniform("uLightCount"), count);
    if (count) {
        glUniform4fv(lit_.Uniform("uLightPos[0]"), count, pos);
        glUniform3fv(lit_.Uniform("uLightColor[0]"), count, color);
        glUniform4fv(lit_.Uniform("uLightSpot[0]"), count, spot);
        glUniform1fv(lit_.Uniform("uLightRange[0]"), count, range);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glActiveTexture(GL_TEXTURE0);
    for (const DrawItem& it : items) {
        bool transparent = it.queue >= 2500;
        // Transparent items are tested against depth but do not write it, so they do not hide what
        // is drawn after them.
        glDepthMask(transparent ? GL_FALSE : GL_TRUE);
        if (transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives
            // 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        // Our front faces wind clockwise; a mirrored object turns them round.
        glFrontFace(Det3(it.model) < 0 ? GL_CCW : GL_CW);
        float normal[9];
        Normal3x3(it.model, normal);
        glUniformMatrix4fv(lit_.Uniform("uModel"), 1, GL_FALSE, it.model.m);
        glUniformMatrix3fv(lit_.Uniform("uNormalMatrix"), 1, GL_FALSE, normal);
        engine::Material& m = *it.material;
        engine::Color c = m.color();
        glUniform4f(lit_.Uniform("uColor"), c.r, c.g, c.b, c.a);
        engine::Color e = m.colors().count("_EmissionColor") ? m.GetColor("_EmissionColor") : engine::Color(0, 0, 0, 0);
        glUniform3f(lit_.Uniform("uEmission"), e.r, e.g, e.b);
        engine::Vector2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
        glUniform4f(lit_.Uniform("uUVTransform"), scale.x, scale.y, offset.x, offset.y);
        glUniform1i(lit_.Uniform("uWorldUV"), m.IsKeywordEnabled(engine::Material::kWorldUV) ? 1 : 0);
        glUniform1i(lit_.Uniform("uLit"), m.IsLit() ? 1 : 0);
        // Bit i says that light i reaches this item's layer: slots 0 and 2 give 5. The cast makes
        // the shift work on plain bits, since a mask with the top layer set is a negative int.
        int mask = 0;
        for (size_t i = 0; i < lightCount; ++i)
            if ((static_cast<unsigned>(lightMasks[i]) >> it.layer) & 1u) mask |= 1 << i;
        glUniform1i(lit_.Uniform("uLightMask"), mask);
        // A cube map under "_Cube" mirrors the surroundings, as much as "_Reflectivity" says.
        GLuint cube = CubeTexture(m.GetTexture("_Cube"));
        float reflect = !cube ? 0.0f : m.floats().count("_Reflectivity") ? m.GetFloat("_Reflectivity") : 0.35f;
        glUniform1f(lit_.Uniform("uReflect"), std::clamp(reflect, 0.0f, 1.0f));
        glActiveTexture(GL_TEXTURE1);
        // Done even when cube is 0: that takes the previous item's map off the unit, which could
        // be the one now being drawn into.
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources_.Texture(m.mainTexture()));
        glBindVertexArray(it.mesh->vao);
        const auto& part = it.mesh->subMeshes[it.submesh];
        // first is a byte offset into the index buffer that belongs to the vertex array, handed
        // over as a pointer because GL asks for one; second is the number of 32-bit indices.
        glDrawElements(GL_TRIANGLES, part.second, GL_UNSIGNED_INT, reinterpret_cast<void*>(part.first));
        ++drawCalls_;
    }
    // From here culling, winding, depth writes and blending go back to GL's defaults. A depth mask
    // left off would keep a later glClear from touching depth.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawSprites(engine::Camera& camera) {
    struct Item {
        engine::SpriteRenderer* renderer;
        engine::Vector3 corners[4];
        float distance;
    };
    std::vector<Item> items;
    engine::Vector3 eye = camera.transform()->position();
    for (engine::SpriteRenderer* r : engine::FindObjectsOfType<engine::SpriteRenderer>()) {
        engine::Sprite* sprite = r->sprite();
        if (!r->isActiveAndEnabled() || !sprite || !sprite->texture()) continue;
        // The sprite's rect in world units around its pivot, mirrored about the pivot when flipped.
        float ppu = sprite->pixelsPerUnit();
        engine::Rect px = sprite->rect();
        engine::Vector2 pivot = sprite->pivot();
        // Pivot and size are in pixels: 64 wide with the pivot at 16 and 100 pixels per unit runs
        // from -0.16 to 0.48. Flipped, it runs from -0.48 to 0.16. Swapping and negating keeps x0
        // left of x1, so the picture itself is mirrored later by swapping the UVs.
        float x0 = -pivot.x / ppu, x1 = (px.width - pivot.x) / ppu;
        float y0 = -pivot.y / ppu, y1 = (px.height - pivot.y) / ppu;
        if (r->flipX) {
            std::swap(x0, x1);
            x0 = -x0;
            x1 = -x1;
        }
        if (r->flipY) {
            std::swap(y0, y1);
            y0 = -y0;
            y1 = -y1;
        }
        engine::Matrix4x4 m = r->transform()->localToWorldMatrix();
        Item it{r, {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y1, 0}), m.MultiplyPoint3x4({x1, y1, 0}),
                    m.MultiplyPoint3x4({x1, y0, 0})},
                0};
        engine::Bounds b(it.corners[0], engine::Vector3::zero());
        for (auto& c : it.corners) b.Encapsulate(c);
        if (!camera.Sees(b, r->gameObject()->layer)) continue;
        it.distance = (b.center - eye).magnitude();
        items.push_back(it);
    }
    // Comes before the early return, so flares are drawn even without a sprite in view, and ahead
    // of the sprites when there are some.
    DrawFlares(camera);
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });
    batch_.Begin(camera.projectionMatrix() * camera.worldToCameraMatrix(), true);
    for (const Item& it : items) {
        engine::Sprite* sprite = it.renderer->sprite();
        const engine::Texture2D* tex = sprite->texture();
        engine::Rect r = sprite->textureRect();
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        float u0 = r.x / tw, u1 = r.xMax() / tw, v0 = r.y / th, v1 = r.yMax() / th;
        if (it.renderer->flipX) std::swap(u0, u1);
        if (it.renderer->flipY) std::swap(v0, v1);
        engine::Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
        batch_.SetTexture(resources_.Texture(tex));
        batch_.Quad(it.corners, uv, it.renderer->color());
    }
    batch_.End();
}

void GlRenderer::DrawFlares(engine::Camera& camera) {
    std::vector<engine::LensFlare*> flares;
    for (engine::LensFlare* f : engine::FindObjectsOfType<engine::LensFlare>())
        if (f->isActiveAndEnabled() && f->brightness > 0 && f->color.a > 0) flares.push_back(f);
    if (flares.empty()) return;
    if (!glow_) {
        // A soft round glow, white with the alpha falling off from the middle.
        glow_ = std::make_unique<engine::Texture2D>(32, 32);
        glow_->name = "Flare";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // 15.5 is the middle between pixels 15 and 16. Next to it d is 0.044 and the
                // squared alpha 0.91; at the corner d is 1.37, clamped to alpha 0, so the square's
                // outline does not show.
                float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                glow_->SetPixel(x, y, engine::Color(1, 1, 1, a * a));
            }
        glow_->Apply();
    }
    // Built from the camera's axes, the squares face the camera whatever the flare's own rotation.
    // Brightness 1 makes one 1.2 units wide.
    engine::Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    const engine::Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    batch_.Begin(camera.projectionMatrix() * camera.worldToCameraMatrix(), true);
    batch_.SetTexture(resources_.Texture(glow_.get()));
    for (engine::LensFlare* f : flares) {
        engine::Vector3 c = f->transform()->position();
        float half = 0.6f * f->brightness;
        engine::Vector3 r = right * half, u = up * half;
        engine::Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
        engine::Bounds b(c, engine::Vector3(2 * half, 2 * half, 2 * half));
        if (!camera.Sees(b, f->gameObject()->layer)) continue;
        batch_.Quad(corners, uv, f->color);
    }
    batch_.End();
}

void GlRenderer::Present(int ww, int wh) {
    if (!frameFbo_ || frameWidth_ == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    bool same = ww == frameWidth_ && wh == frameHeight_;
    // Equal sizes copy pixel for pixel; otherwise the frame is stretched to the window with
    // smoothing.
    glBlitFramebuffer(0, 0, frameWidth_, frameHeight_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the given cameras into a texture of its own and reads that back as RGB, three bytes a
// pixel with the bottom row first. The frame that Present shows is not the target here.
bool GlRenderer::RenderCameras(const std::vector<engine::Camera*>& cameras, int width, int height,
                               std::vector<uint8_t>& rgb) {
    if (width < 1 || height < 1) return false;
    resources_.Collect();
    engine::RenderTexture picture(width, height, 24);
    const GlResources::Target* target = resources_.TargetFor(&picture);
    if (!target) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (engine::Camera* camera : cameras) {
        if (!camera || !camera->IsAlive()) continue;
        engine::Ref<engine::RenderTexture> own(camera->targetTexture());
        // DrawCamera picks its framebuffer from the camera's target, so the picture is set before
        // and the camera's own target put back after.
        camera->SetTargetTexture(&picture);
        DrawCamera(*camera);
        camera->SetTargetTexture(own.get());
    }
    // Empties GL's error flags, so the check at the end speaks of the read and not of earlier
    // calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    rgb.resize(static_cast<size_t>(width) * height * 3);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->fbo);
    // GL pads rows to 4 bytes by default: a width of 5 is 15 bytes a row but would take 16,
    // shifting the rows and running past the end of rgb.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::ReadFrame(int& width, int& height, std::vector<uint8_t>& rgb) {
    // Before the first Draw, or after a refused size, the frame holds no picture to read.
    if (!drawn_ || !frameFbo_ || frameWidth_ == 0) return false;
    width = frameWidth_;
    height = frameHeight_;
    rgb.resize(static_cast<size_t>(width) * height * 3);
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL's rows start at the bottom, as ours do.
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace game
