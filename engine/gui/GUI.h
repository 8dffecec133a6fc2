#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

// One thing the immediate-mode GUI asked to draw this frame. Rects are in GUI
// space: pixels from the top-left corner of the screen.
struct GuiDrawCommand {
    enum class Kind { Texture, Box, Label, Button, TextArea, TextField };
    Kind kind = Kind::Box;
    Rect rect;
    Color color = Color::white();  // GUI.color at the time of the call (tints everything)
    Ref<Texture2D> texture;
    ScaleMode scaleMode = ScaleMode::StretchToFill;
    std::string text;
    int depth = 0;  // lower depth draws on top
    int fontSize = 0;
    int order = 0;  // call order within the frame
};

// Immediate-mode GUI for fades and debugging panels. Components call it from
// OnGUI; the list is rebuilt every frame and a renderer (or a test) reads it.
class GUI {
public:
    static inline int depth = 0;
    static inline Color color = Color::white();
    static inline Color backgroundColor = Color::white();
    static inline Color contentColor = Color::white();
    static inline int fontSize = 0;  // 0: the renderer's default
    static inline bool enabled = true;

    static void DrawTexture(const Rect& position, Texture2D* image, ScaleMode mode = ScaleMode::StretchToFill);
    static void Label(const Rect& position, const std::string& text);
    static void Box(const Rect& position, const std::string& text = "");
    // True in the frame the button is released over, after being pressed over it.
    static bool Button(const Rect& position, const std::string& text);
    static std::string TextArea(const Rect& position, const std::string& text);
    static std::string TextField(const Rect& position, const std::string& text);

    // The draw list, in call order; DrawOrder() sorts it as it must be drawn (deepest first).
    static const std::vector<GuiDrawCommand>& DrawList();
    static std::vector<GuiDrawCommand> DrawOrder();

    // A plain white texture for full-screen fades.
    static Texture2D* WhiteTexture();

    // Frame loop side: clears the list before OnGUI and updates the pointer state.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
