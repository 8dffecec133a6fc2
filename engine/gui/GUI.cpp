/*
 * Collects GUI calls as a list of draw commands and answers button clicks from one mouse sample
 * per frame. BeginFrame empties the list and takes that sample, so it must run before the frame's
 * GUI calls. Each call copies the current color, depth and font size into its command, so later
 * changes to them affect only later calls.
 */
#include "engine/gui/GUI.h"

#include <algorithm>
#include <memory>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
struct State {
    std::vector<GuiDrawCommand> list;
    int order = 0;
    Vector2 pointer;     // GUI space
    Vector2 pressedAt;   // where the current press began
    bool down = false;   // pressed this frame
    bool up = false;     // released this frame
    bool held = false;
    std::unique_ptr<Texture2D> white;
};
State& S() {
    static State s;
    return s;
}

void Add(GuiDrawCommand::Kind kind, const Rect& r, const std::string& text, Texture2D* tex = nullptr,
         ScaleMode mode = ScaleMode::StretchToFill) {
    if (!GUI::enabled) return;
    GuiDrawCommand c;
    c.kind = kind;
    c.rect = r;
    c.color = GUI::color;
    c.texture = tex;
    c.scaleMode = mode;
    c.text = text;
    c.depth = GUI::depth;
    c.fontSize = GUI::fontSize;
    c.order = S().order++;
    S().list.push_back(std::move(c));
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddHook(FramePhase::AfterLate, [] { GUI::BeginFrame(); });
    FrameHooks::AddResetHook([] { GUI::Reset(); });
}

void GUI::DrawTexture(const Rect& position, Texture2D* image, ScaleMode mode) {
    if (!image) return;  // drawing nothing is the neutral result
    Add(GuiDrawCommand::Kind::Texture, position, "", image, mode);
}

void GUI::Label(const Rect& position, const std::string& text) { Add(GuiDrawCommand::Kind::Label, position, text); }
void GUI::Box(const Rect& position, const std::string& text) { Add(GuiDrawCommand::Kind::Box, position, text); }

bool GUI::Button(const Rect& position, const std::string& text) {
    Add(GuiDrawCommand::Kind::Button, position, text);
    // A click needs both press and release inside the rectangle. For a button spanning x 10 to
    // 110, pressing at 20 and releasing at 50 counts, but releasing at 200 doesn't. Enabled is
    // tested again because Add only skips the drawing.
    return enabled && S().up && position.Contains(S().pointer) && position.Contains(S().pressedAt);
}

std::string GUI::TextArea(const Rect& position, const std::string& text) {
    Add(GuiDrawCommand::Kind::TextArea, position, text);
    return text;
}

std::string GUI::TextField(const Rect& position, const std::string& text) {
    Add(GuiDrawCommand::Kind::TextField, position, text);
    return text;
}

const std::vector<GuiDrawCommand>& GUI::DrawList() { return S().list; }

std::vector<GuiDrawCommand> GUI::DrawOrder() {
    auto out = S().list;
    // The sort must be stable to keep call order within a depth: depths 0, 5, 0 come out as 5,
    // first 0, second 0.
    std::stable_sort(out.begin(), out.end(), [](const GuiDrawCommand& a, const GuiDrawCommand& b) {
        return a.depth > b.depth;  // deeper first, so lower depth lands on top
    });
    return out;
}

Texture2D* GUI::WhiteTexture() {
    // Built on first use and kept across Reset; callers get a pointer they don't own.
    if (!S().white) {
        S().white = std::make_unique<Texture2D>(4, 4);
        S().white->name = "white";
        std::vector<Color32> px(16, Color32(255, 255, 255, 255));
        S().white->SetPixels32(px);
        S().white->Apply();
    }
    return S().white.get();
}

void GUI::BeginFrame() {
    S().list.clear();
    S().order = 0;
    Vector3 m = Input::mousePosition();
    // Mouse y counts up from the bottom while GUI y counts down from the top: at height 1080,
    // mouse y 1000 becomes 80.
    S().pointer = Vector2(m.x, static_cast<float>(Screen::height()) - m.y);
    S().down = Input::GetMouseButtonDown(0);
    S().up = Input::GetMouseButtonUp(0);
    // Stored only on the press frame, so it still holds the starting point when the release comes
    // frames later.
    if (S().down) S().pressedAt = S().pointer;
    S().held = Input::GetMouseButton(0);
}

void GUI::Reset() {
    S().list.clear();
    S().order = 0;
    depth = 0;
    color = backgroundColor = contentColor = Color::white();
    fontSize = 0;
    enabled = true;
    // With up cleared, no button reports a click until BeginFrame samples the mouse again.
    S().down = S().up = S().held = false;
}

}  // namespace engine
