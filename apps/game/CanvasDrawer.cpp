/*
 * Draws canvases from flat lists: Rebuild walks the hierarchy into groups of pieces, clips and
 * ops, and each frame DrawGroup replays the ops through the shared batch. Collect fixes the order
 * in which ops run, so nesting of masks and clips is already encoded in the list and replay needs
 * no recursion. DrawPiece sends a graphic's effects and then the graphic to the method for its
 * kind, which sets local_ before emitting geometry. stencilLevel_ carries the mask depth from op
 * to op and returns to 0 when the MaskIn and MaskOut ops balance.
 */
#include "apps/game/CanvasDrawer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "apps/game/Batch2D.h"
#include "apps/game/GlResources.h"
#include "apps/game/TextRenderer.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/Outline.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/RectMask2D.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Shadow.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {
// Sibling indices from the root down to t. Vectors compare element by element with a prefix first,
// so {0,2} sorts before {0,2,1}, and that before {0,3}: parents come before children, and earlier
// siblings before later ones.
std::vector<int> HierarchyPath(engine::Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent()) path.insert(path.begin(), t->GetSiblingIndex());
    return path;
}

int SceneIndex(engine::GameObject* go) {
    const auto& scenes = engine::World::Get().Scenes();
    auto it = std::find(scenes.begin(), scenes.end(), go->scene());
    // An object whose scene is not in the list gets -1 and so sorts ahead of the listed scenes.
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

std::optional<engine::Rect> Intersect(std::optional<engine::Rect> a, const engine::Rect& b) {
    if (!a) return b;
    float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
    float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
    // Disjoint rects collapse to zero size instead of going negative: 0..10 with 20..30 gives x0 =
    // 20 and x1 = 10, stored as 20..20. Batch2D then drops whatever is drawn under it.
    return engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

engine::Rect UVRectOf(const engine::Sprite* sprite) {
    if (!sprite || !sprite->texture()) return engine::Rect(0, 0, 1, 1);
    const engine::Texture2D* t = sprite->texture();
    engine::Rect r = sprite->textureRect();
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    // Texel rect to texture fractions: x 64 and width 32 in a 256-wide texture become 0.25 and
    // 0.125.
    return engine::Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

engine::Vector2 UVAt(const engine::Rect& r, const engine::Rect& uv, engine::Vector2 p) {
    // A rect with no width or height maps to the start of the texture rect instead of dividing by
    // zero.
    float fx = r.width != 0 ? (p.x - r.x) / r.width : 0, fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return engine::Vector2(uv.x + fx * uv.width, uv.y + fy * uv.height);
}

// Where a ray from inside (or on the edge of) the rect leaves it.
engine::Vector2 EdgePoint(const engine::Rect& r, engine::Vector2 c, float degrees) {
    float a = degrees * engine::Mathf::Deg2Rad;
    engine::Vector2 d(std::cos(a), std::sin(a));
    // Each side the ray heads towards gives a distance, and the nearest one is the exit. From
    // (5,5) in a 10 by 10 rect at 0 degrees only the right side counts: t = 5, giving (10,5). The
    // 1e-6 thresholds leave out sides the ray runs nearly parallel to, where the division would
    // blow up.
    float t = INFINITY;
    if (d.x > 1e-6f) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.yMin() - c.y) / d.y);
    if (!std::isfinite(t)) t = 0;
    return engine::Vector2(c.x + d.x * t, c.y + d.y * t);
}
}  // namespace

CanvasDrawer::CanvasDrawer(GlResources& resources, Batch2D& batch, TextRenderer& text)
    : resources_(resources), batch_(batch), text_(text) {}

engine::Vector3 CanvasDrawer::ToPixels(const engine::Vector3& world, const Pass& pass) const {
    // Without a camera the pass is the overlay one, whose projection maps one world unit to one
    // pixel, so the position is already in pixels.
    return pass.camera ? pass.camera->WorldToScreenPoint(world) : world;
}

engine::Rect CanvasDrawer::PixelBounds(engine::RectTransform* rt, engine::Vector4 padding, const Pass& pass) const {
    engine::Rect r = rt->rect();
    // Padding moves the sides inwards in local units, in the order left, bottom, right, top.
    // Negative values widen the rect.
    r = engine::Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
    engine::Matrix4x4 m = rt->localToWorldMatrix();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of i picks the right side and bit 1 the top, so four steps visit the four corners.
        // Taking the extremes gives an upright box around a rotated rect: a 10 by 10 square turned
        // 45 degrees yields about 14.1 by 14.1.
        engine::Vector3 local((i & 1) ? r.xMax() : r.xMin(), (i & 2) ? r.yMax() : r.yMin(), 0);
        engine::Vector3 p = ToPixels(m.MultiplyPoint3x4(local), pass);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void CanvasDrawer::Rebuild() {
    // Graphics switched on or off, objects shown or hidden, parents, sibling order, masks and
    // effects all mark the structure; sorting is compared by the canvases' cached draw order.
    engine::Canvas::CachedDrawOrder();
    uint64_t structure = engine::Canvas::structureVersion();
    long order = engine::Canvas::updateCounts().orderRebuilds;
    // Both values must be unchanged to keep the lists. builtOrder_ starts at -1, which a count
    // does not reach, so the first call builds.
    if (structure == builtStructure_ && order == builtOrder_) return;
    builtStructure_ = structure;
    builtOrder_ = order;
    ++rebuilds_;
    struct Sorted {
        int rank, order, scene;
        std::vector<int> path;
        engine::Canvas* canvas;
    };
    std::vector<Sorted> overlays;
    std::vector<engine::Canvas*> world;
    for (engine::Canvas* c : engine::Canvas::ActiveCanvases()) {
        // A nested canvas that does not override sorting is drawn inside its parent's group.
        // Collect stops at exactly those that do override it, which get their own group here, so
        // no canvas is drawn twice.
        if (!c->isRootCanvas() && !c->overrideSorting) continue;
        engine::Canvas* root = c->rootCanvas();
        if (!root) continue;
        if (root->renderMode == engine::RenderMode::WorldSpace) {
            world.push_back(c);
            continue;
        }
        // Rank is compared before sorting order, so a camera-space canvas with order 100 still
        // lies under an overlay with order 0.
        int rank = root->renderMode == engine::RenderMode::ScreenSpaceOverlay ? 1 : 0;
        overlays.push_back({rank, c->sortingOrderInUse(), SceneIndex(c->gameObject()), HierarchyPath(c->transform()), c});
    }
    std::sort(overlays.begin(), overlays.end(), [](const Sorted& a, const Sorted& b) {
        return std::tie(a.rank, a.order, a.scene, a.path) < std::tie(b.rank, b.order, b.scene, b.path);
    });
    // Stable, so canvases with equal sorting order keep the sequence in which ActiveCanvases lists
    // them.
    std::stable_sort(world.begin(), world.end(), [](engine::Canvas* a, engine::Canvas* b) {
        return a->sortingOrderInUse() < b->sortingOrderInUse();
    });
    auto build = [this](engine::Canvas* c) {
        Group g;
        g.canvas = c;
        // The walk starts with clip -1, so a nested canvas with a group of its own is not limited
        // by the clips of its ancestors.
        Collect(c->gameObject(), c, -1, g);
        return g;
    };
    overlays_.clear();
    for (auto& o : overlays) overlays_.push_back(build(o.canvas));
    world_.clear();
    for (engine::Canvas* c : world) world_.push_back(build(c));
}

// Appends the object's enabled graphics to the end of group.pieces and returns how many were
// added. They lie next to each other, which lets a mask op name them by first index and count.
int CanvasDrawer::AddPieces(engine::GameObject* go, Group& group) {
    int count = 0;
    for (engine::Graphic* g : go->GetComponents<engine::Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        Piece piece;
        // The kind stored here is what entitles DrawPiece to static_cast the graphic later, so the
        // two must agree. Graphics of other types get no piece.
        if (engine::ComponentCast<engine::Image>(g)) piece.kind = Kind::Image;
        else if (engine::ComponentCast<engine::RawImage>(g)) piece.kind = Kind::RawImage;
        else if (engine::ComponentCast<engine::Text>(g)) piece.kind = Kind::Text;
        else continue;
        piece.graphic = g;
        for (engine::Shadow* sh : go->GetComponents<engine::Shadow>())
            piece.effects.push_back({sh, engine::ComponentCast<engine::Outline>(sh) != nullptr});
        group.pieces.push_back(std::move(piece));
        ++count;
    }
    return count;
}

// Depth-first walk that emits an object's own ops before its children's, which puts children on
// top. The clip argument is an index into group.clips, and children receive the innermost one made
// here.
void CanvasDrawer::Collect(engine::GameObject* go, engine::Canvas* canvas, int clip, Group& group) {
    if (!go->activeInHierarchy()) return;
    // The group's own canvas is exempt from this test; if it overrides sorting, it would otherwise
    // end its own walk at once.
    if (go != canvas->gameObject())
        if (auto* nested = go->GetComponent<engine::Canvas>(); nested && nested->isActiveAndEnabled() && nested->overrideSorting)
            return;  // a group of its own
    auto* rt = engine::ComponentCast<engine::RectTransform>(go->transform());
    int childClip = clip;
    engine::Mask* mask = nullptr;
    if (rt) {
        if (auto* m = go->GetComponent<engine::RectMask2D>(); m && m->isActiveAndEnabled()) {
            // A clip is appended after its parent, so a parent's index is lower than its child's.
            // DrawGroup relies on this to resolve them in one forward pass.
            group.clips.push_back({childClip, rt, m});
            childClip = static_cast<int>(group.clips.size()) - 1;
        }
        if (auto* m = go->GetComponent<engine::Mask>(); m && m->isActiveAndEnabled()) {
            // The bounds still limit the scissor; the stencil cuts the exact shape inside them.
            group.clips.push_back({childClip, rt, nullptr});
            childClip = static_cast<int>(group.clips.size()) - 1;
            mask = m;
        }
    }
    int first = static_cast<int>(group.pieces.size());
    // An object without a RectTransform draws nothing itself, but its children are still visited.
    int count = rt ? AddPieces(go, group) : 0;
    // The object's own graphics use the incoming clip, not childClip, so a mask limits its
    // descendants and not itself. All graphics of a mask go into one op because together they
    // raise the stencil by a single level.
    if (mask) group.ops.push_back({Op::MaskIn, clip, first, count, mask});
    else
        for (int i = 0; i < count; ++i) group.ops.push_back({Op::Draw, clip, first + i, 1, nullptr});
    // Children fall between MaskIn and MaskOut, and recursion nests inner pairs inside outer ones,
    // so levels are undone in reverse order.
    for (engine::Transform* child : go->transform()->children()) Collect(child->gameObject(), canvas, childClip, group);
    // The mask's graphics again, taking their stencil level back.
    if (mask) group.ops.push_back({Op::MaskOut, clip, first, count, mask});
}

void CanvasDrawer::DrawOverlays(int width, int height) {
    Rebuild();
    if (overlays_.empty()) return;
    Pass pass;
    // One unit is one pixel with the origin at the bottom left, the same convention glScissor
    // uses, so clip rects need no conversion.
    pass.viewProjection = engine::Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -10000, 10000);
    batch_.Begin(pass.viewProjection);
    for (const Group& g : overlays_) DrawGroup(g, pass);
    batch_.End();
}

void CanvasDrawer::DrawWorld(engine::Camera& camera) {
    Rebuild();
    bool any = false;
    Pass pass;
    for (const Group& g : world_) {
        engine::Canvas* c = g.canvas.get();
        // Groups outlive a frame, so a canvas may have gone since the list was built.
        if (!c) continue;
        int layer = c->gameObject()->layer;
        // Layer n is bit n of the culling mask: layer 5 is visible when the bit worth 32 is set.
        if (((static_cast<unsigned>(camera.cullingMask) >> layer) & 1u) == 0) continue;
        // Begin waits for the first visible canvas, so a camera that sees none leaves the GL state
        // untouched.
        if (!any) {
            pass.camera = &camera;
            pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
            batch_.Begin(pass.viewProjection, true);
            any = true;
        }
        DrawGroup(g, pass);
    }
    if (any) batch_.End();
}

void CanvasDrawer::DrawGroup(const Group& group, const Pass& pass) {
    if (!group.canvas) return;
    batch_.SetClip(std::nullopt);
    // Clips move with their rects: their bounds on screen are found again each frame.
    clipRects_.resize(group.clips.size());
    for (size_t i = 0; i < group.clips.size(); ++i) {
        const ClipNode& n = group.clips[i];
        std::optional<engine::Rect> outer = n.parent >= 0 ? clipRects_[static_cast<size_t>(n.parent)] : std::nullopt;
        engine::RectTransform* rt = n.rect.get();
        // A clip whose rect has gone passes its parent's limit through, keeping the indices of
        // later clips valid.
        if (!rt) {
            clipRects_[i] = outer;
            continue;
        }
        engine::RectMask2D* rm = n.rectMask.get();
        clipRects_[i] = Intersect(outer, PixelBounds(rt, rm ? rm->padding : engine::Vector4::zero(), pass));
    }
    auto clipOf = [this](int clip) {
        return clip >= 0 ? clipRects_[static_cast<size_t>(clip)] : std::optional<engine::Rect>();
    };
    for (const Op& op : group.ops) {
        batch_.SetClip(clipOf(op.clip));
        switch (op.type) {
            case Op::Draw: DrawPiece(group.pieces[static_cast<size_t>(op.first)], pass); break;
            // The mask's graphic can show in colour on the way in only. MaskOut redraws the same
            // pieces purely to lower the stencil, since colour there would cover the children.
            case Op::MaskIn: StencilMask(group, op, +1, op.mask && op.mask->showMaskGraphic, pass); break;
            case Op::MaskOut: StencilMask(group, op, -1, false, pass); break;
        }
    }
}

// With two nested masks, the outer one lifts its pixels from 0 to 1 and the inner one lifts those
// at 1 to 2. Children of the inner mask then draw where the stencil equals 2. The matching MaskOut
// calls lower 2 to 1 and 1 to 0.
void CanvasDrawer::StencilMask(const Group& group, const Op& op, int step, bool visible, const Pass& pass) {
    // Vertices still pending belong to the previous stencil state and would otherwise be drawn
    // with the new one.
    batch_.Flush();
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // Only where every enclosing mask has drawn; the mask's own graphic moves that level by one.
    glStencilFunc(GL_EQUAL, stencilLevel_, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, step > 0 ? GL_INCR : GL_DECR);
    if (!visible) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Discarded fragments do not touch the stencil, so transparent parts of the sprite stay
    // outside the mask. MaskOut uses the same cut in order to hit the same pixels.
    batch_.SetAlphaCut(0.01f);
    for (int i = 0; i < op.count; ++i) DrawPiece(group.pieces[static_cast<size_t>(op.first + i)], pass);
    // The mask's geometry has to reach GL before the colour mask and stencil operation are
    // restored.
    batch_.Flush();
    batch_.SetAlphaCut(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stencilLevel_ += step;
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // What follows is tested against the new level without changing it. Back at level 0 no mask is
    // open and the test is switched off.
    if (stencilLevel_ > 0) {
        glStencilFunc(GL_EQUAL, stencilLevel_, 0xFF);
    } else {
        stencilLevel_ = 0;
        glDisable(GL_STENCIL_TEST);
    }
}

void CanvasDrawer::DrawPiece(const Piece& piece, const Pass& pass) {
    engine::Graphic* g = piece.graphic.get();
    // Checked again at draw time because the piece holds a reference from the last rebuild.
    if (!g || !g->isActiveAndEnabled()) return;
    engine::Color color = g->drawnColor();
    auto draw = [&](engine::Vector2 offset, const engine::Color& c, bool effect) {
        switch (piece.kind) {
            case Kind::Image: DrawImage(*static_cast<engine::Image*>(g), offset, c); break;
            case Kind::RawImage: DrawRawImage(*static_cast<engine::RawImage*>(g), offset, c); break;
            case Kind::Text: DrawText(*static_cast<engine::Text*>(g), offset, c, effect, pass); break;
        }
    };
    // Shadows and outlines go underneath, in the graphic's shape.
    for (const Effect& e : piece.effects) {
        engine::Shadow* s = e.shadow.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        engine::Color ec = s->effectColor;
        // With useGraphicAlpha an effect fades along with its graphic: effect alpha 0.5 on a
        // graphic at 0.4 gives 0.2.
        ec.a *= s->useGraphicAlpha ? color.a : 1.0f;
        engine::Vector2 d = s->effectDistance;
        if (e.outline) {
            // An outline is four copies shifted to the diagonals: a distance of (1,-1) draws at
            // (1,-1), (1,1), (-1,-1) and (-1,1).
            for (engine::Vector2 o : {engine::Vector2(d.x, d.y), engine::Vector2(d.x, -d.y), engine::Vector2(-d.x, d.y),
                                      engine::Vector2(-d.x, -d.y)})
                draw(o, ec, true);
        } else {
            draw(d, ec, true);
        }
    }
    draw(engine::Vector2::zero(), color, false);
}

// Corners and texture coordinates are listed in the same order, the one Batch2D::Quad expects.
// local_ must already hold the matrix of the current element.
void CanvasDrawer::LocalQuad(const engine::Rect& r, const engine::Rect& uv, const engine::Color& color) {
    engine::Vector3 p[4] = {local_.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), local_.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
                            local_.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), local_.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    engine::Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    batch_.Quad(p, t, color);
}

void CanvasDrawer::DrawImage(engine::Image& image, engine::Vector2 offset, const engine::Color& color) {
    if (color.a <= 0) return;
    engine::RectTransform* rt = image.rectTransform();
    if (!rt) return;
    // The offset is applied before the element's own transform, so it is in local units and turns
    // and scales with the element.
    local_ = rt->localToWorldMatrix() * engine::Matrix4x4::Translate(engine::Vector3(offset.x, offset.y, 0));
    engine::Sprite* sprite = image.overrideSprite();
    batch_.SetTexture(resources_.Texture(sprite ? sprite->texture() : nullptr));
    engine::Rect r = rt->rect();
    engine::Rect uv = UVRectOf(sprite);
    using Type = engine::Image::Type;
    if (sprite && image.preserveAspect && (image.type == Type::Simple || image.type == Type::Filled)) {
        // Shrinks the rect to the sprite's proportions and shares the spare room by pivot. A
        // square sprite in a 200 by 100 rect gets w = 100, and with pivot 0.5 x moves by 50, which
        // centres it. The 1e-5 floors guard against division by zero height.
        float aspect = sprite->rect().width / std::max(1e-5f, sprite->rect().height);
        engine::Vector2 pivot = rt->pivot();
        if (r.width / std::max(1e-5f, r.height) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    engine::Vector4 border = sprite ? sprite->border() : engine::Vector4::zero();
    bool hasBorder = border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0;
    if ((image.type == Type::Sliced || image.type == Type::Tiled) && sprite && hasBorder) {
        // Borders are in sprite pixels, and dividing by pixels per unit turns them into local
        // units: a border of 20 at 2 pixels per unit is 10 wide.
        float ppu = std::max(1e-5f, image.pixelsPerUnit() * image.pixelsPerUnitMultiplier);
        float l = border.x / ppu, b = border.y / ppu, rr = border.z / ppu, t = border.w / ppu;
        // Opposite borders that do not fit are scaled down together: 30 + 30 in a width of 40
        // gives k = 2/3, so both become 20 and the middle column has no width. This keeps the xs
        // in ascending order.
        if (l + rr > r.width && l + rr > 0) {
            float k = r.width / (l + rr);
            l *= k;
            rr *= k;
        }
        if (b + t > r.height && b + t > 0) {
            float k = r.height / (b + t);
            b *= k;
            t *= k;
        }
        const engine::Texture2D* tex = sprite->texture();
        float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
        float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
        float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
        // Texture cuts use the full border even when the drawn border was scaled, so a tight
        // corner is squeezed and not cropped.
        float us[4] = {uv.xMin(), uv.xMin() + border.x / tw, uv.xMax() - border.z / tw, uv.xMax()};
        float vs[4] = {uv.yMin(), uv.yMin() + border.y / th, uv.yMax() - border.w / th, uv.yMax()};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Cell (1,1) is the centre; leaving it out draws a hollow frame of eight quads.
                if (i == 1 && j == 1 && !image.fillCenter) continue;
                LocalQuad(engine::Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]),
                          engine::Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]), color);
            }
        return;
    }
    if (image.type == Type::Tiled && sprite && sprite->rect() == engine::Rect(0, 0, static_cast<float>(sprite->texture()->width()),
                                                                                 static_cast<float>(sprite->texture()->height()))) {
        // A whole-texture sprite repeats by wrapping its coordinates.
        float ppu = std::max(1e-5f, image.pixelsPerUnit() * image.pixelsPerUnitMultiplier);
        float tileW = sprite->rect().width / ppu, tileH = sprite->rect().height / ppu;
        // A rect 300 wide with tiles of 100 gets u from 0 to 3. This repeats only if the texture's
        // wrap mode is repeat, which is also why sprites covering part of a texture are kept out
        // of this branch.
        LocalQuad(r, engine::Rect(0, 0, r.width / std::max(1e-5f, tileW), r.height / std::max(1e-5f, tileH)), color);
        return;
    }
    // Besides simple images and complete fills, this stretches a Sliced image without borders and
    // a Tiled one that matched neither branch above.
    if (image.type != Type::Filled || image.fillAmount() >= 1) {
        LocalQuad(r, uv, color);
        return;
    }
    float fill = image.fillAmount();
    if (fill <= 0) return;
    using Method = engine::Image::FillMethod;
    if (image.fillMethod == Method::Horizontal) {
        float w = r.width * fill, uw = uv.width * fill;
        // Rect and texture are cut by the same fraction, so the image is uncovered and not
        // squeezed. A rect 0..200 with fill 0.25 from origin 1 draws x 150..200 with the last
        // quarter of the texture's width.
        if (image.fillOrigin == 1) LocalQuad(engine::Rect(r.xMax() - w, r.y, w, r.height), engine::Rect(uv.xMax() - uw, uv.y, uw, uv.height), color);
        else LocalQuad(engine::Rect(r.x, r.y, w, r.height), engine::Rect(uv.x, uv.y, uw, uv.height), color);
        return;
    }
    if (image.fillMethod == Method::Vertical) {
        float h = r.height * fill, vh = uv.height * fill;
        if (image.fillOrigin == 1) LocalQuad(engine::Rect(r.x, r.yMax() - h, r.width, h), engine::Rect(uv.x, uv.yMax() - vh, uv.width, vh), color);
        else LocalQuad(engine::Rect(r.x, r.y, r.width, h), engine::Rect(uv.x, uv.y, uv.width, vh), color);
        return;
    }
    RadialFill(image, r, uv, color);
}

// Fills the swept arc with a fan of triangles around centre, cut off at the rect's sides. It uses
// the local_ set by DrawImage, which also deals with fills of 0 or less and 1 or more before
// calling.
void CanvasDrawer::RadialFill(engine::Image& image, const engine::Rect& r, const engine::Rect& uv, const engine::Color& color) {
    using Method = engine::Image::FillMethod;
    float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The origin indexes tables of four entries, so values out of range are brought to the nearest
    // one.
    int origin = std::clamp(image.fillOrigin, 0, 3);
    engine::Vector2 centre;
    float lo = 0, range = 360;  // the swept arc starts at lo (anticlockwise) or lo + range (clockwise)
    if (image.fillMethod == Method::Radial90) {
        const engine::Vector2 centres[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        // Each start angle goes with the corner of the same index, so that 90 degrees sweep the
        // inside of the rect: 0..90 from bottom left, -90..0 from top left, 180..270 from top
        // right, 90..180 from bottom right.
        const float los[4] = {0, -90, 180, 90};
        centre = centres[origin];
        lo = los[origin];
        range = 90;
    } else if (image.fillMethod == Method::Radial180) {
        // Centres are the middles of the bottom, left, top and right sides, and each half turn
        // covers the side of the centre facing into the rect.
        const engine::Vector2 centres[4] = {{cx, y0}, {x0, cy}, {cx, y1}, {x1, cy}};
        const float los[4] = {0, -90, 180, 90};
        centre = centres[origin];
        lo = los[origin];
        range = 180;
    } else {
        const float starts[4] = {270, 0, 90, 180};
        centre = engine::Vector2(cx, cy);
        // Clockwise sweeps begin at lo + range, so subtracting 360 makes both directions begin at
        // the same angle. Origin 0, clockwise, fill 0.25: lo = -90, from = 270, to = 180, the
        // quarter at the bottom left.
        lo = image.fillClockwise ? starts[origin] - 360 : starts[origin];
        range = 360;
    }
    float sweep = range * image.fillAmount();
    float from = image.fillClockwise ? lo + range : lo;
    float to = image.fillClockwise ? from - sweep : from + sweep;
    std::vector<float> angles{from, to};
    float a = std::min(from, to), b = std::max(from, to);
    // The rect's corners inside the arc become extra fan points; without them a triangle would cut
    // straight across a corner.
    for (engine::Vector2 corner : {engine::Vector2(x0, y0), engine::Vector2(x0, y1), engine::Vector2(x1, y1), engine::Vector2(x1, y0)}) {
        engine::Vector2 d = corner - centre;
        // A corner that coincides with the centre has no direction.
        if (d.sqrMagnitude() < 1e-10f) continue;
        float ang = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
        // atan2 returns -180..180 while the arc can lie anywhere from -360 to 540, so whole turns
        // are added to find the matching angle. Strict comparison keeps a corner on either end
        // from being added twice.
        for (int k = -2; k <= 2; ++k) {
            float v = ang + 360.0f * k;
            if (v > a && v < b) angles.push_back(v);
        }
    }
    std::sort(angles.begin(), angles.end());
    engine::Vector2 tc = UVAt(r, uv, centre);
    engine::Vector3 pc = local_.MultiplyPoint3x4({centre.x, centre.y, 0});
    // For a square with the arc 180..270, the corner at -135 is found as 225, so the angles 180,
    // 225, 270 give two triangles that fill the quarter completely.
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        engine::Vector2 p0 = EdgePoint(r, centre, angles[i]), p1 = EdgePoint(r, centre, angles[i + 1]);
        engine::Vector3 p[3] = {pc, local_.MultiplyPoint3x4({p0.x, p0.y, 0}), local_.MultiplyPoint3x4({p1.x, p1.y, 0})};
        engine::Vector2 t[3] = {tc, UVAt(r, uv, p0), UVAt(r, uv, p1)};
        batch_.Triangle(p, t, color);
    }
}

void CanvasDrawer::DrawRawImage(engine::RawImage& image, engine::Vector2 offset, const engine::Color& color) {
    if (color.a <= 0) return;
    engine::RectTransform* rt = image.rectTransform();
    if (!rt) return;
    local_ = rt->localToWorldMatrix() * engine::Matrix4x4::Translate(engine::Vector3(offset.x, offset.y, 0));
    batch_.SetTexture(resources_.Texture(image.texture.get()));
    LocalQuad(rt->rect(), image.uvRect, color);
}

void CanvasDrawer::DrawText(engine::Text& text, engine::Vector2 offset, const engine::Color& color, bool forceColor,
                            const Pass& pass) {
    engine::RectTransform* rt = text.rectTransform();
    if (!rt || color.a <= 0) return;
    local_ = rt->localToWorldMatrix() * engine::Matrix4x4::Translate(engine::Vector3(offset.x, offset.y, 0));
    TextRenderer::Style s;
    s.fontSize = text.fontSize;
    s.fontStyle = text.fontStyle;
    s.alignment = text.alignment;
    s.lineSpacing = text.lineSpacing;
    s.wrap = text.horizontalOverflow == engine::HorizontalWrapMode::Wrap;
    s.truncate = text.verticalOverflow == engine::VerticalWrapMode::Truncate;
    s.richText = text.supportRichText;
    // Set for shadow and outline copies and clear for the text itself.
    s.forceColor = forceColor;
    s.bestFit = text.resizeTextForBestFit;
    s.minSize = text.resizeTextMinSize;
    s.maxSize = text.resizeTextMaxSize;
    s.color = color;
    // Measures how many pixels one local unit of height covers by projecting two points one unit
    // apart. On an overlay scaled by 2 the result is 2. The offset shifts both points alike, and
    // using the length keeps rotation in the screen plane from changing it.
    engine::Vector3 a = ToPixels(local_.MultiplyPoint3x4(engine::Vector3::zero()), pass);
    engine::Vector3 b = ToPixels(local_.MultiplyPoint3x4(engine::Vector3(0, 1, 0)), pass);
    float ppu = engine::Vector2(b.x - a.x, b.y - a.y).magnitude();
    text_.Draw(batch_, text.text(), rt->rect(), s, local_, ppu);
}

}  // namespace game
