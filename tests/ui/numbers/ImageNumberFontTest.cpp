/*
 * Checks how ImageNumberFont turns a text into a row of slot pictures, using digit, dot and dollar
 * sprites held by an ImageNumberFontData. The fixture builds the canvas and the font; a test then
 * makes a number with as many slots as it needs, calls SetText and looks at the resulting sprites,
 * sizes, scale or log lines. The number's settings, such as fill side and width limit, are put in
 * place before SetText, since the results are read straight after that call with no frame in
 * between.
 */
#include "ui/numbers/ImageNumberFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineFixture.h"
#include "ui/numbers/ImageNumberFontData.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Sprite;

namespace {

// A missing sprite fails the test with its name but is still returned as null, so set-up carries
// on and reports further missing sprites in the same run.
engine::Ref<Sprite> Load(const std::string& name) {
    Sprite* s = engine::Resources::Load<Sprite>("Numbers/" + name);
    EXPECT_NE(s, nullptr) << name;
    return s;
}

class ImageNumberFontTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = GameObject::Create("Canvas", scene);
        canvas->AddComponent<engine::Canvas>();
        auto* fontObject = GameObject::Create("DigitFont", scene);
        font = fontObject->AddComponent<ImageNumberFontData>();
        // Pushed in ascending order so that index d holds the sprite of digit d; the sorting test
        // below also picks its sprites by these indices.
        for (int d = 0; d < 10; ++d) font->numberSpriteArray.push_back(Load("Digit" + std::to_string(d)));
        font->dotSpriteArray.push_back(Load("Dot"));
        font->dollarSpriteArray.push_back(Load("Dollar"));
    }

    // A number with `count` slots, each 100 wide for the width measure.
    ImageNumberFont* MakeNumber(int count) {
        auto* go = GameObject::Create("Count", scene);
        go->transform()->SetParent(canvas->transform(), false);
        engine::RectTransform::Ensure(go);
        // A slot is an object with a layout width and a child that carries the picture, so hiding
        // the slot hides its picture and takes its width out of the row.
        for (int i = 0; i < count; ++i) {
            auto* element = GameObject::Create("Slot", scene);
            element->transform()->SetParent(go->transform(), false);
            engine::RectTransform::Ensure(element);
            element->AddComponent<engine::LayoutElement>()->minWidth = 100;
            auto* picture = GameObject::Create("Picture", scene);
            picture->transform()->SetParent(element->transform(), false);
            picture->AddComponent<engine::Image>();
        }
        // The slots exist before the component is added. Nothing here fills elements or
        // elementImages, so the component has to collect them from these children itself.
        auto* number = go->AddComponent<ImageNumberFont>();
        number->fontData = font;
        return number;
    }
    // The sprite each slot shows, "-" for a hidden slot.
    static std::vector<std::string> Drawn(ImageNumberFont* number) {
        std::vector<std::string> out;
        for (size_t i = 0; i < number->elements.size(); ++i) {
            // elements and elementImages run in parallel: the image at index i belongs to the slot
            // at index i.
            auto* image = number->elementImages[i].get();
            bool shown = number->elements[i]->activeSelf();
            // A shown slot without an image or sprite also reads as "-", so "-" means that nothing
            // is drawn there, not strictly that the slot is off.
            out.push_back(shown && image && image->sprite() ? image->sprite()->name : "-");
        }
        return out;
    }

    GameObject* canvas = nullptr;
    ImageNumberFontData* font = nullptr;
    engine::Log::Capture log;
};

TEST_F(ImageNumberFontTest, LeadingZerosAreHiddenWhereverTheFillPutsThem) {
    struct Case {
        const char* text;
        int slots;
        bool fromRight;
        std::vector<std::string> drawn;
    };
    // Filling from the right, "007" in 5 slots starts at slot 5 - 3 = 2, which leaves the 7 in the
    // last slot. From the left it starts at slot 0, so the 7 lands in slot 2 with two unused slots
    // after it. A zero stays when it is the whole number, stands between other digits or comes
    // right before the dot.
    const Case cases[] = {
        {"007", 3, true, {"-", "-", "Digit7"}},
        {"007", 5, true, {"-", "-", "-", "-", "Digit7"}},
        {"007", 5, false, {"-", "-", "Digit7", "-", "-"}},
        {"0", 3, true, {"-", "-", "Digit0"}},
        {"105", 4, true, {"-", "Digit1", "Digit0", "Digit5"}},
        {"$0.5", 5, true, {"-", "Dollar", "Digit0", "Dot", "Digit5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.slots) + (c.fromRight ? " from the right" : " from the left"));
        ImageNumberFont* number = MakeNumber(c.slots);
        number->fillinfoFromRight = c.fromRight;
        number->SetText(c.text);
        EXPECT_EQ(Drawn(number), c.drawn);
        // The slot was created as "Slot", so this shows that the component renames its slots,
        // counting from 1.
        EXPECT_EQ(number->elements.front()->name, "Element1");
        // Removed at once so that the next case does not share the canvas with this number.
        engine::DestroyImmediate(number->gameObject());
    }
}

TEST_F(ImageNumberFontTest, EachCharacterTakesItsSpritesNaturalSize) {
    ImageNumberFont* number = MakeNumber(2);
    number->SetText("1.");
    // The digit and the dot have different natural sizes, 24 x 32 against a width of 8, so one
    // fixed size for all slots would fail here.
    auto* digit = number->elementImages[0]->rectTransform();
    auto* dot = number->elementImages[1]->rectTransform();
    EXPECT_EQ(digit->rect().width, 24);
    EXPECT_EQ(digit->rect().height, 32);
    EXPECT_EQ(dot->rect().width, 8);
}

TEST_F(ImageNumberFontTest, AWideNumberIsScaledDownToTheLimitWidth) {
    struct Case {
        const char* text;
        float limit;
        float scale;
    };
    // The scale is the limit divided by the width of the shown slots when they are too wide,
    // otherwise 1. "12" measures 200, so a limit of 100 gives 100 / 200 = 0.5; "123" measures 300,
    // which fits in 600.
    const Case cases[] = {
        {"12", 100, 0.5f},   // two slots of 100
        {"0012", 100, 0.5f}, // hidden zeros take no width
        {"7", 100, 1},
        {"123", 600, 1},
        {"123", 0, 0.25f},   // no limit: the last scale stays
    };
    ImageNumberFont* number = MakeNumber(4);
    // Starting away from 1 shows that the scale is set outright: multiplying the present 0.25 by
    // 0.5 would give 0.125 and fail the first case.
    number->transform()->SetLocalScale({0.25f, 0.25f, 0.25f});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " limit " + std::to_string(c.limit));
        // The case before leaves the scale at 1, so 0.25 is put back to tell a scale left alone
        // from one reset to 1.
        if (c.limit == 0) number->transform()->SetLocalScale({0.25f, 0.25f, 0.25f});
        number->limitWidth = c.limit;
        number->SetText(c.text);
        EXPECT_FLOAT_EQ(number->transform()->localScale().x, c.scale);
        EXPECT_FLOAT_EQ(number->transform()->localScale().y, c.scale);
    }
    // The last text shows three slots of 100. The width is counted before scaling, so it is 300
    // although the number stands at 0.25.
    EXPECT_FLOAT_EQ(number->CurrentWidth, 300);
}

TEST_F(ImageNumberFontTest, APlainTextShowsTheNumberInsteadOfTheSprites) {
    ImageNumberFont* number = MakeNumber(3);
    auto* plainObject = GameObject::Create("Plain", scene);
    plainObject->transform()->SetParent(canvas->transform(), false);
    number->normalText = plainObject->AddComponent<engine::Text>();
    number->SetText("42");
    EXPECT_EQ(number->normalText->text(), "42");
    // With a plain text set, the slots stay hidden even though font data is present.
    EXPECT_EQ(Drawn(number), (std::vector<std::string>{"-", "-", "-"}));

    // The plain text sits on an object of its own beside the number, so switching the component
    // off would leave it on screen unless the component switches that object too.
    number->SetEnabled(false);
    EXPECT_FALSE(plainObject->activeSelf());
    number->SetEnabled(true);
    EXPECT_TRUE(plainObject->activeSelf());
}

TEST_F(ImageNumberFontTest, MoreCharactersThanSlotsDrawsTheRightmostAndSaysSo) {
    ImageNumberFont* number = MakeNumber(2);
    number->SetText("1234");
    // The text loses its leading characters when it is too long: of "1234" only the last two reach
    // the two slots.
    EXPECT_EQ(Drawn(number), (std::vector<std::string>{"Digit3", "Digit4"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ImageNumberFont: \"1234\" needs 4 elements but there are 2"));

    // The slots still hold Digit3 and Digit4 from the text before, so this also shows that a
    // number without font data hides old pictures instead of leaving them up.
    number->fontData = nullptr;
    number->SetText("5");
    EXPECT_EQ(Drawn(number), (std::vector<std::string>{"-", "-"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ImageNumberFont: no font data to draw \"5\""));
}

TEST_F(ImageNumberFontTest, SortingTheDigitsOrdersThemByName) {
    // The null sits in the middle on purpose: sorting must not read a name from it, and it has to
    // end up behind the named sprites.
    std::vector<engine::Ref<Sprite>> shuffled = {font->numberSpriteArray[7], nullptr, font->numberSpriteArray[0],
                                                 font->numberSpriteArray[3]};
    font->numberSpriteArray = shuffled;
    font->SortNumberSprite();
    // The size stays 4 because the empty entry is moved to the end, not removed.
    ASSERT_EQ(font->numberSpriteArray.size(), 4u);
    EXPECT_EQ(font->numberSpriteArray[0]->name, "Digit0");
    EXPECT_EQ(font->numberSpriteArray[1]->name, "Digit3");
    EXPECT_EQ(font->numberSpriteArray[2]->name, "Digit7");
    EXPECT_FALSE(font->numberSpriteArray[3]);
}

}  // namespace
