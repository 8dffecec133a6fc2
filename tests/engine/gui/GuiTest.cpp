/*
 * Draws a small immediate-mode panel and checks what the GUI recorded and which clicks it counted.
 * The fixture sizes the screen before adding the panel, and each test changes pointer, button or
 * panel state and then runs whole frames, because OnGUI is where drawing and click detection
 * happen.
 */
#include "engine/core/Registration.h"
#include "engine/device/Screen.h"
#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Panel : public Behaviour {
public:
    int clicks = 0;
    float alpha = 1;
    void OnGUI() override {
        // Depth and colour are shared GUI state that applies to the calls after it, so both are
        // set again before the label.
        GUI::depth = 5;
        GUI::color = Color(0, 0, 0, alpha);
        GUI::DrawTexture(Rect(0, 0, 1280, 720), GUI::WhiteTexture());
        GUI::depth = 1;
        GUI::color = Color::white();
        GUI::Label(Rect(10, 10, 200, 20), "score 12");
        if (GUI::Button(Rect(100, 100, 80, 30), "Go")) ++clicks;
    }
};

class GuiTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1280, 720);
        panel = GameObject::Create("gui")->AddComponent<Panel>();
    }
    // GUI space is top-left; the pointer's is bottom-left.
    void PointerAt(float x, float yFromTop) { Input::SetMousePosition(Vector2(x, 720 - yFromTop)); }
    Panel* panel = nullptr;
};

TEST_F(GuiTest, DrawListIsRebuiltEachFrameWithDepthAndTint) {
    Frames(1);
    ASSERT_EQ(GUI::DrawList().size(), 3u);
    auto order = GUI::DrawOrder();
    // The texture was drawn at depth 5 and the rest at 1, so it leads the draw order.
    EXPECT_EQ(order.front().kind, GuiDrawCommand::Kind::Texture);  // deepest first
    EXPECT_FLOAT_EQ(order.front().color.a, 1.0f);
    EXPECT_EQ(GUI::DrawList()[1].text, "score 12");
    panel->alpha = 0.25f;
    Frames(1);
    ASSERT_EQ(GUI::DrawList().size(), 3u);
    EXPECT_FLOAT_EQ(GUI::DrawList()[0].color.a, 0.25f);
    panel->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(GUI::DrawList().empty());
}

TEST_F(GuiTest, ButtonClicksOnReleaseOverItAfterPressOverIt) {
    // Lies inside the button, which spans x 100 to 180 and y 100 to 130 from the top; the pointer
    // itself is set to y = 720 - 110 = 610.
    PointerAt(120, 110);
    Input::SetMouseButton(0, true);
    Frames(1);
    EXPECT_EQ(panel->clicks, 0);
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(panel->clicks, 1);
    // Pressed outside, released inside: no click.
    PointerAt(10, 600);
    Input::SetMouseButton(0, true);
    Frames(1);
    PointerAt(120, 110);
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(panel->clicks, 1);
}

}  // namespace

ENGINE_COMPONENT(Panel)
