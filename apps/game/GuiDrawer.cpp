/*
 * Turns the GUI commands of a frame into quads and text in one 2D batch. Draw opens the batch with
 * a pixel projection, walks the commands in the order DrawOrder gives, so later ones paint over
 * earlier ones, and closes it at the end. Each command sets its texture just before its quad,
 * because the batch is shared with the text renderer and the previous command may have left
 * another one bound.
 */
#include "apps/game/GuiDrawer.h"

#include <algorithm>

#include "apps/game/Batch2D.h"
#include "apps/game/GlResources.h"
#include "apps/game/TextRenderer.h"
#include "engine/gui/GUI.h"

namespace game {

namespace {
constexpr int kDefaultFontSize = 14;

// Positions and texture coordinates list the corners in the same order, lower left, upper left,
// upper right, lower right; changing one list alone would twist or mirror the picture.
void Quad(Batch2D& batch, const engine::Rect& r, const engine::Rect& uv, const engine::Color& c) {
    engine::Vector3 p[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.yMin(), 0}};
    engine::Vector2 t[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    batch.Quad(p, t, c);
}
}  // namespace

GuiDrawer::GuiDrawer(GlResources& resources, Batch2D& batch, TextRenderer& text)
    : resources_(resources), batch_(batch), text_(text) {}

void GuiDrawer::Draw(int width, int height) {
    auto commands = engine::GUI::DrawOrder();
    if (commands.empty()) return;
    // This projection has y growing upward from the bottom edge, so each rect is flipped below: in
    // a window 600 high, a rect at y 10 with height 30 gets its lower edge at 560.
    batch_.Begin(engine::Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
    using Kind = engine::GuiDrawCommand::Kind;
    for (const auto& cmd : commands) {
        // GUI rects count from the top-left corner.
        engine::Rect r(cmd.rect.x, static_cast<float>(height) - cmd.rect.y - cmd.rect.height, cmd.rect.width, cmd.rect.height);
        TextRenderer::Style style;
        style.fontSize = cmd.fontSize > 0 ? cmd.fontSize : kDefaultFontSize;
        style.color = cmd.color;
        style.alignment = engine::TextAnchor::MiddleCenter;
        engine::Color panel = cmd.color;
        switch (cmd.kind) {
            case Kind::Texture: {
                const engine::Texture2D* tex = cmd.texture.get();
                // Without a picture the command leaves the switch and is drawn as a plain panel in
                // its own colour.
                if (!tex) break;
                batch_.SetTexture(resources_.Texture(tex));
                float aspect = static_cast<float>(tex->width()) / std::max(1, tex->height());
                engine::Rect area = r, uv(0, 0, 1, 1);
                if (cmd.scaleMode == engine::ScaleMode::ScaleToFit) {
                    // A square picture in a 200 by 100 rect has aspect 1 against 2, so the width
                    // shrinks to 100 and the area is centred again.
                    if (r.width / std::max(1e-5f, r.height) > aspect) area.width = r.height * aspect;
                    else area.height = r.width / aspect;
                    area.SetCenter(r.center());
                } else if (cmd.scaleMode == engine::ScaleMode::ScaleAndCrop) {
                    float rectAspect = r.width / std::max(1e-5f, r.height);
                    if (rectAspect > aspect) {
                        // The quad keeps the full rect and the picture loses its edges: a square
                        // picture in a 200 by 100 rect shows the middle half of its height, v from
                        // 0.25 to 0.75.
                        uv.height = aspect / rectAspect;
                        uv.y = (1 - uv.height) / 2;
                    } else {
                        uv.width = rectAspect / aspect;
                        uv.x = (1 - uv.width) / 2;
                    }
                }
                Quad(batch_, area, uv, cmd.color);
                // Skips the panel and text steps below, which would cover the picture.
                continue;
            }
            case Kind::Box: panel = cmd.color * engine::Color(0.1f, 0.1f, 0.1f, 0.75f); break;
            case Kind::Button: panel = cmd.color * engine::Color(0.3f, 0.3f, 0.3f, 0.9f); break;
            case Kind::TextArea:
            case Kind::TextField:
                panel = cmd.color * engine::Color(0.05f, 0.05f, 0.05f, 0.9f);
                style.alignment = engine::TextAnchor::UpperLeft;
                break;
            case Kind::Label: style.alignment = engine::TextAnchor::UpperLeft; break;
        }
        if (cmd.kind != Kind::Label) {
            batch_.SetTexture(resources_.white());
            Quad(batch_, r, engine::Rect(0, 0, 1, 1), panel);
        }
        if (!cmd.text.empty()) {
            engine::Rect inner = r;
            // The margin of 4 at the sides and 2 above and below is clamped, so a tiny panel gives
            // an empty text area and not a negative size.
            if (cmd.kind != Kind::Label) inner = engine::Rect(r.x + 4, r.y + 2, std::max(0.0f, r.width - 8), std::max(0.0f, r.height - 4));
            text_.Draw(batch_, cmd.text, inner, style, engine::Matrix4x4::identity(), 1);
        }
    }
    batch_.End();
}

}  // namespace game
