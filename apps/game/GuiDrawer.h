#pragma once

namespace game {

class Batch2D;
class GlResources;
class TextRenderer;

// Draws this frame's immediate-mode GUI list on top of everything: textures with their scale
// mode, boxes, buttons and fields as tinted panels with their text, labels as text.
class GuiDrawer {
public:
    GuiDrawer(GlResources& resources, Batch2D& batch, TextRenderer& text);
    void Draw(int width, int height);

private:
    GlResources& resources_;
    Batch2D& batch_;
    TextRenderer& text_;
};

}  // namespace game
