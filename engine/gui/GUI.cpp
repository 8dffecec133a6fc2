#include "engine/gui/GUI.h"

#include <algorithm>
#include <memory>

#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/core/FrameHooks.h"
#include "engine/core/Registration.h"

namespace engine {

namespace {
std::vector<GuiDrawCommand> g_list;
int g_order = 0;
Vector2 g_pointer;     // GUI space
Vector2 g_pressedAt;   // where the current press began
bool g_down = false;   // pressed this frame
bool g_up = false;     // released this frame
bool g_held = false;
std::unique_ptr<Texture2D> g_white;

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
    c.order = g_order++;
    g_list.push_back(std::move(c));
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
    return enabled && g_up && position.Contains(g_pointer) && position.Contains(g_pressedAt);
}

std::string GUI::TextArea(const Rect& position, const std::string& text) {
    Add(GuiDrawCommand::Kind::TextArea, position, text);
    return text;
}

std::string GUI::TextField(const Rect& position, const std::string& text) {
    Add(GuiDrawCommand::Kind::TextField, position, text);
    return text;
}

const std::vector<GuiDrawCommand>& GUI::DrawList() { return g_list; }

std::vector<GuiDrawCommand> GUI::DrawOrder() {
    auto out = g_list;
    std::stable_sort(out.begin(), out.end(), [](const GuiDrawCommand& a, const GuiDrawCommand& b) {
        return a.depth > b.depth;  // deeper first, so lower depth lands on top
    });
    return out;
}

Texture2D* GUI::WhiteTexture() {
    if (!g_white) {
        g_white = std::make_unique<Texture2D>(4, 4);
        g_white->name = "white";
        std::vector<Color32> px(16, Color32(255, 255, 255, 255));
        g_white->SetPixels32(px);
        g_white->Apply();
    }
    return g_white.get();
}

void GUI::BeginFrame() {
    g_list.clear();
    g_order = 0;
    Vector3 m = Input::mousePosition();
    g_pointer = Vector2(m.x, static_cast<float>(Screen::height()) - m.y);
    g_down = Input::GetMouseButtonDown(0);
    g_up = Input::GetMouseButtonUp(0);
    if (g_down) g_pressedAt = g_pointer;
    g_held = Input::GetMouseButton(0);
}

void GUI::Reset() {
    g_list.clear();
    g_order = 0;
    depth = 0;
    color = backgroundColor = contentColor = Color::white();
    fontSize = 0;
    enabled = true;
    g_down = g_up = g_held = false;
}

}  // namespace engine
