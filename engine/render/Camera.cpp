/*
 * Derives a camera's view and projection matrices from its fields and transform, converts points
 * between world, viewport and screen space, and tests whether bounds are drawn. Screen conversions
 * go through the viewport ones, with pixelRect linking the two. The matrices are worked out afresh
 * on each call, so a changed field takes effect at once, while CullingView copies the state once
 * for repeated tests. OnEnable and OnDisable maintain one shared list, which main and allCameras
 * read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/render/Cubemap.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {
// Built on first call, so startup code can use it whatever order the program's statics are
// initialised in.
EnabledList<Camera>& Enabled() {
    static EnabledList<Camera> cameras;
    return cameras;
}

Vector3 ViewPointAtDepth(const Matrix4x4& inverseProjection, Vector2 ndc, float depth) {
    // Unproject the near and far ends of the pixel's line, then walk it to the wanted depth:
    // this serves perspective, orthographic and hand-set projections alike.
    Vector3 a = inverseProjection.MultiplyPoint(Vector3(ndc.x, ndc.y, -1));
    Vector3 b = inverseProjection.MultiplyPoint(Vector3(ndc.x, ndc.y, 1));
    float dz = b.z - a.z;
    // With both ends at the same z the division below would blow up, so the near end's x and y are
    // kept at the wanted depth.
    if (std::fabs(dz) < 1e-12f) return Vector3(a.x, a.y, depth);
    // Not clamped: a depth outside the near and far ends extrapolates along the line. Ends at z 1
    // and 11 with depth 6 give t = 0.5.
    float t = (depth - a.z) / dz;
    return a + (b - a) * t;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { Enabled().Clear(); });
}

RenderTexture* Camera::targetTexture() const { return targetTexture_.get(); }
void Camera::SetTargetTexture(RenderTexture* texture) { targetTexture_ = texture; }

Vector2 Camera::TargetSize() const {
    if (auto* t = targetTexture_.get()) return Vector2(static_cast<float>(t->width()), static_cast<float>(t->height()));
    return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Rect Camera::pixelRect() const {
    Vector2 size = TargetSize();
    // Parts of the rect off the target are cut away: edges at -0.25 and 0.5 on a target 800 pixels
    // wide give pixels 0 to 400.
    float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    // The max turns an inverted rect into an empty one instead of giving it a negative size.
    return Rect::MinMaxRect(x0 * size.x, y0 * size.y, std::max(x0, x1) * size.x, std::max(y0, y1) * size.y);
}

// pixelRect can hold fractions; only the size is rounded here, so a width of 400.5 becomes 401.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float a) {
    // A zero, negative, infinite or NaN value is ignored and the previous aspect stays in force.
    if (a > 0 && std::isfinite(a)) aspect_ = a;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projectionOverride_) return *projectionOverride_;
    // The limits apply to the matrix only, for both projection kinds; the stored fields keep their
    // values. A near plane of 0 becomes 0.00001.
    float n = std::max(nearClipPlane, 1e-5f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // The size is half the height, so size 5 at aspect 2 spans -10 to 10 across and -5 to 5
        // up.
        float h = orthographicSize, w = orthographicSize * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-3f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (viewOverride_) return *viewOverride_;
    // The camera's scale does not stretch the view.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1);
    // Keeps the division finite for a point whose clip w is zero. The returned z is the view
    // depth, not a clip depth, so it can go straight back into ViewportToWorldPoint.
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return Vector3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    // An empty rect divides by 1, which avoids infinities and NaN.
    float w = r.width != 0 ? r.width : 1, h = r.height != 0 ? r.height : 1;
    return Vector3((s.x - r.x) / w, (s.y - r.y) / h, s.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    // Viewport 0..1 becomes -1..1 for the unprojection, so the centre 0.5 maps to 0.
    Vector3 view = ViewPointAtDepth(projectionMatrix().inverse(), Vector2(v.x * 2 - 1, v.y * 2 - 1), v.z);
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    Matrix4x4 inv = projectionMatrix().inverse();
    Vector2 ndc(v.x * 2 - 1, v.y * 2 - 1);
    Matrix4x4 toWorld = cameraToWorldMatrix();
    // Two points on the same viewport line give origin and direction, which also suits
    // orthographic views, where rays don't meet at the camera.
    Vector3 nearPoint = toWorld.MultiplyPoint3x4(ViewPointAtDepth(inv, ndc, nearClipPlane));
    Vector3 farPoint = toWorld.MultiplyPoint3x4(ViewPointAtDepth(inv, ndc, farClipPlane));
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::Sees(const Bounds& b, int layer) const {
    if (layer < 0 || layer > 31) return false;
    // Rejects by layer before any matrix is built. View::Sees repeats the test because it is also
    // callable on its own.
    if (((static_cast<unsigned>(cullingMask) >> layer) & 1u) == 0) return false;
    return CullingView().Sees(b, layer);
}

Camera::View Camera::CullingView() const {
    View v;
    v.view = worldToCameraMatrix();
    v.clipFromWorld = projectionMatrix() * v.view;
    v.position = transform()->position();
    v.cullingMask = cullingMask;
    v.layerCullDistances = layerCullDistances;
    v.layerCullSpherical = layerCullSpherical;
    return v;
}

// Tests the layer, then the clip planes, then the layer's cull distance. The plane test errs
// towards drawing: a box outside the view still passes if no single plane has all its corners
// beyond it.
bool Camera::View::Sees(const Bounds& b, int layer) const {
    if (layer < 0 || layer > 31) return false;
    if (((static_cast<unsigned>(cullingMask) >> layer) & 1u) == 0) return false;
    const Vector3 mn = b.min(), mx = b.max();
    // A corner takes each axis from the min or the max, so each product a corner's clip
    // coordinates need is one of two: made once, and summed in the order the full
    // matrix-vector product sums them, for the same bits.
    const float* m = clipFromWorld.m;
    // The first index picks min or max, the second the clip row; the matrix is stored by columns,
    // so element 4 + r is row r of the y column. This takes 24 products instead of 96 for eight
    // corners.
    float px[2][4], py[2][4], pz[2][4];
    for (int r = 0; r < 4; ++r) {
        px[0][r] = m[r] * mn.x;
        px[1][r] = m[r] * mx.x;
        py[0][r] = m[4 + r] * mn.y;
        py[1][r] = m[4 + r] * mx.y;
        pz[0][r] = m[8 + r] * mn.z;
        pz[1][r] = m[8 + r] * mx.z;
    }
    float corners[8][4];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the corner: i = 5 is max x, min y, max z. Elements 12 and up are
        // the translation column, added as is because a corner's w is 1.
        const int ix = i & 1, iy = (i >> 1) & 1, iz = (i >> 2) & 1;
        for (int r = 0; r < 4; ++r) corners[i][r] = px[ix][r] + py[iy][r] + pz[iz][r] + m[12 + r];
    }
    // Outside when every corner lies beyond the same clip plane.
    for (int plane = 0; plane < 6; ++plane) {
        const int axis = plane / 2;
        bool allOut = true;
        for (auto& c : corners) {
            // Even planes are the low side of an axis and odd ones the high side, so plane 3 tests
            // y > w. Comparing with w instead of dividing by it keeps the test valid where w is
            // zero or negative.
            bool out = (plane % 2 == 0) ? c[axis] < -c[3] : c[axis] > c[3];
            if (!out) {
                allOut = false;
                break;
            }
        }
        if (allOut) return false;
    }
    float limit = layerCullDistances[static_cast<size_t>(layer)];
    if (limit > 0) {
        float distance;
        if (layerCullSpherical) {
            distance = std::sqrt(b.SqrDistance(position));
        } else {
            float nearestZ = INFINITY;
            for (int i = 0; i < 8; ++i) {
                Vector3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
                nearestZ = std::min(nearestZ, view.MultiplyPoint3x4(c).z);
            }
            // A box reaching behind the camera plane counts as distance 0: a nearest corner at z
            // -2 never exceeds the limit.
            distance = std::max(0.0f, nearestZ);
        }
        if (distance > limit) return false;
    }
    return true;
}

void Camera::OnEnable() { Enabled().Add(this, enabledSlot_); }

void Camera::OnDisable() { Enabled().Remove(this, enabledSlot_); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = Enabled().InOrder();
    // Stability keeps enabling order among equal depths, so depths 1, 0, 1 come out as second,
    // first, third.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    // Goes by enabling order, not depth, and skips entries whose camera is gone or no longer
    // active.
    for (auto& e : Enabled().Ordered())
        if (Camera* c = e.item.get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void Camera::Reflect(TypeInfo<Camera>& t) {
    t.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("rect", &Camera::rect)
        .property(
            "layerCullDistances",
            [](const Camera& c) { return std::vector<float>(c.layerCullDistances.begin(), c.layerCullDistances.end()); },
            [](Camera& c, const std::vector<float>& v) {
                // Clearing first means a short list leaves the remaining layers without a limit:
                // three values set layers 0 to 2 and zero 3 to 31. Values past 32 are dropped.
                c.layerCullDistances.fill(0);
                std::copy_n(v.begin(), std::min<size_t>(v.size(), 32), c.layerCullDistances.begin());
            })
        .field("layerCullSpherical", &Camera::layerCullSpherical)
        .property(
            "targetTexture", [](const Camera& c) { return Ref<RenderTexture>(c.targetTexture()); },
            [](Camera& c, const Ref<RenderTexture>& r) { c.SetTargetTexture(r.get()); });
}

bool Camera::RenderToCubemap(Cubemap* cubemap) {
    if (!cubemap) return false;
    // Counted before the backend is looked up, so a call without one still counts and returns
    // true.
    ++cubemap->renderCount;
    if (RenderBackend* b = Graphics::backend()) b->RenderToCubemap(*this, *cubemap);
    return true;
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Camera, "Camera")
