/*
 * Sends mouse and key input to buttons, toggles, a slider and a text field, and checks the values,
 * colours and callbacks that come of it. Each test builds its control on the canvas made in SetUp,
 * wires up the parts and lets frames pass so that the control can react. Listeners gather what
 * they hear in local lists, so the order and number of changes are checked too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/canvas/ToggleGroup.h"
#include "engine/time/Time.h"
#include "tests/support/CanvasFixture.h"

using namespace engine;
using canvastest::CanvasTest;
using ::testing::ElementsAre;

namespace {

class ControlsTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    // Holds the key for one frame and leaves it up for another, so the same key typed twice counts
    // as two presses. Shift goes down before the key and is let go after it, so it covers the
    // frame in which the key is read.
    void Type(KeyCode key, bool shift = false) {
        if (shift) Input::PressKey(KeyCode::LeftShift);
        Input::PressKey(key);
        Frames(1);
        Input::ReleaseKey(key);
        if (shift) Input::ReleaseKey(KeyCode::LeftShift);
        Frames(1);
    }
    GameObject* canvas = nullptr;
};

// A pressed button's tint reaches the pressed colour over the fade, on unscaled time (a
// paused game still shows its buttons react), and a new state takes over mid-fade.
TEST_F(ControlsTest, AButtonTintCrossFadesOverItsDuration) {
    Image* image = MakeImageAt("Play", canvas, {640, 360}, {200, 80});
    auto* button = image->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    // Highlighted and selected are both white, so the colour after the release is the same
    // whichever of the two states the button ends in.
    button->colors.highlightedColor = Color::white();
    button->colors.selectedColor = Color::white();
    button->colors.pressedColor = Color(0.2f, 0.2f, 0.2f, 1);
    button->colors.fadeDuration = 0.5f;
    Time::SetTimeScale(0);
    Frames(1);

    Input::SetMousePosition({640, 360});
    Input::SetMouseButton(0, true);
    Frames(1);
    Seconds(0.25);
    // From 1 down to 0.2 over 0.5 s, an even fade would stand near 0.6 here; the bounds are wide
    // enough not to depend on single frames.
    float halfway = image->tintColor().r;
    EXPECT_GT(halfway, 0.3f) << "not there at once";
    EXPECT_LT(halfway, 0.9f) << "but on its way while time stands still";
    Seconds(0.3);
    EXPECT_NEAR(image->tintColor().r, 0.2f, 1e-4f);

    Input::SetMouseButton(0, false);
    Frames(2);
    float back = image->tintColor().r;
    EXPECT_GT(back, 0.2f);
    EXPECT_LT(back, 0.5f) << "the release fades back from where the press got to";
    Seconds(0.6);
    EXPECT_NEAR(image->tintColor().r, 1.0f, 1e-4f);
    // The time scale is shared, so it is put back. The checks above are EXPECTs, which let the
    // test run on to this line even when one fails.
    Time::SetTimeScale(1);
}

TEST_F(ControlsTest, ToggleGroupKeepsExactlyOneOn) {
    RectTransform* tabs = MakeRect("Tabs", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* group = tabs->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Image* box = MakeImageAt("Tab" + std::to_string(i), tabs->gameObject(), {100.0f + 100 * i, 100}, {80, 40});
        RectTransform* mark = MakeRect("Check", box->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto* check = mark->gameObject()->AddComponent<Image>();
        // The mark covers its whole box and would otherwise take the click meant for the toggle.
        check->raycastTarget = false;
        auto* t = box->gameObject()->AddComponent<Toggle>();
        t->graphic = check;
        t->SetGroup(group);
        // Writes "1+" when tab 1 goes on and "1-" when it goes off. The number is captured by
        // value, so each listener keeps its own.
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Frames(1);
    EXPECT_TRUE(toggles[0]->isOn()) << "a group that must keep one on switches the first on";
    // Drops what was noted while the group switched its first toggle on.
    changes.clear();

    Click({200, 100});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // The old one goes off before the new one goes on.
    EXPECT_THAT(changes, ElementsAre("0-", "1+"));
    Seconds(0.1);  // the marks fade in and out
    EXPECT_FLOAT_EQ(toggles[1]->graphic->fadeAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(toggles[0]->graphic->fadeAlpha(), 0.0f);

    Click({200, 100});
    EXPECT_TRUE(toggles[1]->isOn()) << "the one that is on cannot be clicked off";
    group->allowSwitchOff = true;
    Click({200, 100});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, SliderJumpsToThePressAndFollowsTheDrag) {
    RectTransform* bar = MakeRect("Volume", canvas, {0, 0}, {0, 0}, {400, 300}, {200, 20});
    bar->gameObject()->AddComponent<Image>();
    RectTransform* fillArea = MakeRect("Fill Area", bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* fill = MakeRect("Fill", fillArea->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* handleArea = MakeRect("Handle Area", bar->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    RectTransform* handle = MakeRect("Handle", handleArea->gameObject(), {0, 0}, {0, 1}, {0, 0}, {20, 0});
    handle->gameObject()->AddComponent<Image>();
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    Frames(1);

    Press({366, 300});  // 66 of 200 units in: 3.3
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // The fill's right anchor is the value as a share of the range: 3 of 10.
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    // The bar runs from x 300 to 500, so 460 is 160 of 200 units, or 8. The next move, to 900, is
    // past the end and stops at 10; the release there reports nothing new.
    MoveTo({460, 305});  // the handle follows without a drag threshold
    MoveTo({900, 305});
    Release({900, 305});
    EXPECT_FLOAT_EQ(slider->value(), 10);
    EXPECT_THAT(values, ElementsAre(3, 8, 10));
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 1.0f);
}

TEST_F(ControlsTest, InputFieldTypesWhileFocusedAndKeepsItsRules) {
    Image* box = MakeImageAt("Name", canvas, {400, 300}, {300, 40});
    RectTransform* label = MakeRect("Text", box->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->raycastTarget = false;
    auto* field = box->gameObject()->AddComponent<InputField>();
    field->textComponent = text;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    Type(KeyCode::H);
    EXPECT_EQ(field->text(), "") << "not focused yet";
    Click({400, 300});
    ASSERT_TRUE(field->isFocused());
    Type(KeyCode::H, true);
    Type(KeyCode::I);
    // Shift and 1 give the "!"; the 2 after it is typed only to be taken away by Backspace.
    Type(KeyCode::Alpha1, true);
    Type(KeyCode::Alpha2);
    Type(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Hi!");
    EXPECT_EQ(text->text(), "Hi!");
    Type(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_THAT(ended, ElementsAre("Hi!"));

    field->contentType = InputField::ContentType::IntegerNumber;
    field->characterLimit = 4;
    // The letters are dropped, which leaves -12345, and the limit of 4 then cuts it to -123: the
    // minus sign counts as a character.
    field->SetText("-12ab345");
    EXPECT_EQ(field->text(), "-123");
    field->contentType = InputField::ContentType::Pin;
    field->SetText("98");
    // The mask is for display; the field itself still holds "98", as the last check shows.
    EXPECT_EQ(text->text(), "**");

    Click({400, 300});
    // The limit of 4 has room for this digit, so it is Escape that brings the text back to "98".
    Type(KeyCode::Alpha7);
    Type(KeyCode::Escape);
    EXPECT_EQ(field->text(), "98") << "Escape drops the edit";
}

}  // namespace
