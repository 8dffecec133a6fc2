#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class Mask;
class RawImage;
class RectMask2D;
class RectTransform;
class Shadow;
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
// What to draw is kept as a list per canvas, walked from the hierarchy again only after the
// canvases' structure, sorting or effects changed; each frame reads just positions and colours.
class CanvasDrawer {
public:
    CanvasDrawer(GlResources& resources, Batch2D& batch, TextRenderer& text);

    void DrawOverlays(int width, int height);
    void DrawWorld(engine::Camera& camera);
    // For tests and diagnostics: how often the lists were walked again.
    long rebuilds() const { return rebuilds_; }

private:
    struct Pass {
        engine::Matrix4x4 viewProjection;
        engine::Camera* camera = nullptr;  // world-space pass
    };
    enum class Kind : uint8_t { Image, RawImage, Text };
    struct Effect {
        engine::Ref<engine::Shadow> shadow;
        bool outline;
    };
    struct Piece {
        Kind kind;
        engine::Ref<engine::Graphic> graphic;
        std::vector<Effect> effects;
    };
    // A scissor: the bounds of a RectMask2D (with its padding) or a Mask inside its parent clip.
    struct ClipNode {
        int parent;
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::RectMask2D> rectMask;  // none: a Mask's bounds
    };
    struct Op {
        enum Type : uint8_t { Draw, MaskIn, MaskOut } type;
        int clip;  // the clip it draws under, -1 none
        int first, count;  // pieces: the graphic, or the mask object's graphics
        engine::Ref<engine::Mask> mask;
    };
    struct Group {
        engine::Ref<engine::Canvas> canvas;
        std::vector<Op> ops;
        std::vector<Piece> pieces;
        std::vector<ClipNode> clips;
    };
    void Rebuild();
    void Collect(engine::GameObject* go, engine::Canvas* canvas, int clip, Group& group);
    int AddPieces(engine::GameObject* go, Group& group);
    void DrawGroup(const Group& group, const Pass& pass);
    void DrawPiece(const Piece& piece, const Pass& pass);
    void DrawImage(engine::Image& image, engine::Vector2 offset, const engine::Color& color);
    void DrawRawImage(engine::RawImage& image, engine::Vector2 offset, const engine::Color& color);
    void DrawText(engine::Text& text, engine::Vector2 offset, const engine::Color& color, bool forceColor,
                  const Pass& pass);
    // A quad of local rect `r` with texture rect `uv`.
    void LocalQuad(const engine::Rect& r, const engine::Rect& uv, const engine::Color& color);
    void RadialFill(engine::Image& image, const engine::Rect& r, const engine::Rect& uv, const engine::Color& color);
    engine::Vector3 ToPixels(const engine::Vector3& world, const Pass& pass) const;
    // Writes (+1) or takes back (-1) the stencil level of a mask's graphics.
    void StencilMask(const Group& group, const Op& op, int step, bool visible, const Pass& pass);
    engine::Rect PixelBounds(engine::RectTransform* rt, engine::Vector4 padding, const Pass& pass) const;

    GlResources& resources_;
    Batch2D& batch_;
    TextRenderer& text_;
    engine::Matrix4x4 local_ = engine::Matrix4x4::identity();  // local to world of the element being drawn
    int stencilLevel_ = 0;  // masks around the element being drawn
    std::vector<Group> overlays_;  // in drawing order
    std::vector<Group> world_;     // by sorting order
    uint64_t builtStructure_ = 0;
    long builtOrder_ = -1;
    long rebuilds_ = 0;
    std::vector<std::optional<engine::Rect>> clipRects_;  // of the group being drawn
};

}  // namespace game
