#pragma once
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class RenderTexture;
class Cubemap;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Looks down its transform's +Z. Screen points are pixels from the bottom-left corner of the
// screen (or of the target texture); their z is the distance in front of the camera in world
// units. Viewport points run 0..1 across the camera's rect.
class Camera : public Behaviour {
public:
    bool orthographic = false;
    float fieldOfView = 60;      // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0;           // lower depths draw first
    int cullingMask = -1;      // layer bits
    Rect rect{0, 0, 1, 1};     // normalised viewport rect on the target
    // Per layer: objects farther than this are not drawn (0 = the far plane decides).
    std::array<float, 32> layerCullDistances{};
    // Cull distances measured as a sphere around the camera instead of along its forward axis.
    bool layerCullSpherical = false;

    RenderTexture* targetTexture() const;
    void SetTargetTexture(RenderTexture* texture);

    // Width over height; follows the pixel rect until set, ResetAspect goes back.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspect_.reset(); }

    // The drawn area on the target, in pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // View space looks down +Z (left-handed), clip space is OpenGL's.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { projectionOverride_ = m; }
    void ResetProjectionMatrix() { projectionOverride_.reset(); }
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { viewOverride_ = m; }
    void ResetWorldToCameraMatrix() { viewOverride_.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // Starts on the near plane.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Draws the six faces seen from the camera's position into the cube map (by the window's
    // backend; headless only counted in renderCount). False for a null map.
    bool RenderToCubemap(Cubemap* cubemap);

    // Whether this camera draws objects on the layer with these world bounds.
    bool Sees(const Bounds& worldBounds, int layer) const;

    // What Sees reads of a camera, its matrices worked out once for many tests.
    struct View {
        Matrix4x4 view;
        Matrix4x4 clipFromWorld;
        Vector3 position;
        int cullingMask = -1;
        std::array<float, 32> layerCullDistances{};
        bool layerCullSpherical = false;
        bool Sees(const Bounds& worldBounds, int layer) const;
    };
    View CullingView() const;

    // The first enabled camera tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras on active objects, in drawing order (depth, then enabling order).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeInfo<Camera>& t);

private:
    // Target size in pixels: the texture's or the screen's.
    Vector2 TargetSize() const;
    Ref<RenderTexture> targetTexture_;
    std::optional<float> aspect_;
    std::optional<Matrix4x4> projectionOverride_;
    std::optional<Matrix4x4> viewOverride_;
    int enabledSlot_ = -1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CameraClearFlags, {"Skybox", engine::CameraClearFlags::Skybox},
                  {"SolidColor", engine::CameraClearFlags::SolidColor}, {"Color", engine::CameraClearFlags::SolidColor},
                  {"Depth", engine::CameraClearFlags::Depth}, {"Nothing", engine::CameraClearFlags::Nothing})
