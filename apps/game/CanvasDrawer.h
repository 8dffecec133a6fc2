#pragma once
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Batch2D;
class GlResources;
class TextRenderer;

// Draws canvases: screen-space ones over everything, in sorting order (camera-space under
// overlays), world-space ones inside the passes of the cameras that see their layer. Elements
// draw parent first, later siblings on top. RectMask2D clips its subtree to its rect's bounds on
// screen (a scissor); a Mask clips to its graphic's own shape, rotated or not, through the stencil
// buffer, one stencil level per nested mask.
class CanvasDrawer {
public:
    CanvasDrawer(GlResources& resources, Batch2D& batch, TextRenderer& text);

    void DrawOverlays(int width, int height);
    void DrawWorld(engine::Camera& camera);

private:
    struct Pass {
        engine::Matrix4x4 viewProjection;
        engine::Camera* camera = nullptr;  // world-space pass
    };
    void DrawGroup(engine::Canvas* group, const Pass& pass);
    void DrawTree(engine::GameObject* go, engine::Canvas* group, std::optional<engine::Rect> clip, const Pass& pass);
    void DrawGraphic(engine::Graphic* g, const Pass& pass);
    void DrawImage(engine::Image& image, engine::Vector2 offset, const engine::Color& color);
    void DrawRawImage(engine::RawImage& image, engine::Vector2 offset, const engine::Color& color);
    void DrawText(engine::Text& text, engine::Vector2 offset, const engine::Color& color, bool forceColor,
                  const Pass& pass);
    // A quad of local rect `r` with texture rect `uv`.
    void LocalQuad(const engine::Rect& r, const engine::Rect& uv, const engine::Color& color);
    void RadialFill(engine::Image& image, const engine::Rect& r, const engine::Rect& uv, const engine::Color& color);
    engine::Vector3 ToPixels(const engine::Vector3& world, const Pass& pass) const;
    // Writes (+1) or takes back (-1) the stencil level of mask object `go`'s graphics.
    void StencilMask(engine::GameObject* go, int step, bool visible, const Pass& pass);
    engine::Rect PixelBounds(engine::RectTransform* rt, engine::Vector4 padding, const Pass& pass) const;

    GlResources& resources_;
    Batch2D& batch_;
    TextRenderer& text_;
    engine::Matrix4x4 local_ = engine::Matrix4x4::identity();  // local to world of the element being drawn
    int stencilLevel_ = 0;  // masks around the element being drawn
};

}  // namespace game
