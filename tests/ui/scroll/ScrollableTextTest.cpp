/*
 * Checks ScrollableText, which cuts messages into lines, colours them and sizes a Text to hold
 * them. The fixture sets up the Text and its character scale and runs one frame, in which the
 * component clears the old text and works out its limits. Append then fills nowMessage with the
 * lines of the latest message, adds them to messages and extends the shown text; ClearMessage
 * undoes all of that. The tests compare these lists, the text and the height of the rect.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/canvas/Scrollbar.h"
#include "engine/canvas/Text.h"
#include "tests/support/CanvasFixture.h"
#include "ui/scroll/ScrollableText.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// A console 200 units wide at font size 20 with characters half a font size wide: 20 a line.
class ScrollableTextTest : public canvastest::CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* canvas = MakeCanvas();
        RectTransform* rect = MakeRect("Console", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 50}, {0.5f, 1});
        text = rect->gameObject()->AddComponent<Text>();
        text->fontSize = 20;
        // Something to clear: without it the empty text after the first frame would prove nothing.
        text->SetText("left over from the scene");
        log = rect->gameObject()->AddComponent<ScrollableText>();
        log->textCompoment = text;
        // Set before the first frame, because the limits come from it: 200 / (20 * 0.5) = 20
        // characters across, and a line height of 20 * 1.
        log->fontSizeScale = {0.5f, 1};
        Frames(1);
    }
    Text* text = nullptr;
    ScrollableText* log = nullptr;
};

// The rect was made 50 high, so the 200 comes from the component: a page of 10 lines of 20 is the
// least height even without messages.
TEST_F(ScrollableTextTest, StartsEmptyAndAPageHigh) {
    EXPECT_EQ(text->text(), "");
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().height, 200) << "10 lines of 20";
    EXPECT_EQ(log->widthCharLimit, 20);
    EXPECT_EQ(log->heightLineCountLimit, 10);
}

// Lines are expected without colour tags, since the test reduces the format to the bare message.
struct WrapCase {
    const char* what;
    std::string message;
    std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.what; }

class Wrapping : public ScrollableTextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, LinesCutToTheWidthWithFollowOnLinesIndented) {
    const WrapCase& c = GetParam();
    // {1} stands for the message, so leaving out the rest of the format drops the colour tags and
    // the cut lines can be compared directly.
    log->colorFormat = "{1}";
    log->Append(c.message);
    EXPECT_THAT(log->nowMessage, ElementsAreArray(c.lines)) << c.what;
    EXPECT_THAT(log->messages, ElementsAreArray(c.lines)) << c.what;
}

// Exactly one line's worth of different letters, so a cut in the wrong place shows which letter it
// fell on.
const std::string k20 = "abcdefghijklmnopqrst";

// The four blanks of a follow-on line come on top of the width, so such a line may hold 24
// characters. Line feeds split first and pieces that are blank vanish, which is why blanks only
// gives no lines at all. The last row has 21 characters of two bytes each; counting bytes would
// cut after the tenth instead of the twentieth.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrapping,
    ::testing::Values(WrapCase{"exactly the width", k20, {k20}},
                      WrapCase{"one character more", k20 + "u", {k20, "    u"}},
                      WrapCase{"two and a bit widths", k20 + k20 + "xyz", {k20, "    " + k20, "    xyz"}},
                      WrapCase{"line feeds in a row", "one\n\ntwo", {"one", "two"}},
                      WrapCase{"trailing blanks go", "spaced   \t\r", {"spaced"}},
                      WrapCase{"each piece wraps on its own", k20 + "u\nnext", {k20, "    u", "next"}},
                      WrapCase{"blanks only", "   \n  ", {}},
                      WrapCase{"nothing", "", {}},
                      WrapCase{"characters, not bytes",
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9",
                               {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                "    \xC3\xA9"}}));

// Cutting happens before colouring: the tags don't count towards the width, and each cut line gets
// a complete pair of its own. Each line is put after a line feed, so the text begins with one.
TEST_F(ScrollableTextTest, ColouredLinesGoAtTheBottomOfTheText) {
    log->Append("hello");
    log->Append(k20 + "u", Color::red());
    EXPECT_EQ(text->text(),
              "\n<color=#FFFFFFFF>hello</color>"
              "\n<color=#FF0000FF>" + k20 + "</color>\n<color=#FF0000FF>    u</color>");
    EXPECT_THAT(log->messages, ElementsAre("<color=#FFFFFFFF>hello</color>", "<color=#FF0000FF>" + k20 + "</color>",
                                           "<color=#FF0000FF>    u</color>"));
    log->Append("");
    EXPECT_EQ(text->text().back(), '\n') << "an empty message still adds a line feed";
}

TEST_F(ScrollableTextTest, ColoursAsEightHexDigits) {
    struct Case {
        Color colour;
        const char* hex;
    };
    // Channels are scaled to 0..255 and written as two digits each, alpha last. An alpha of 0.5 is
    // 127.5, rounded to 128, which is 80.
    for (Case c : {Case{Color::white(), "#FFFFFFFF"}, Case{Color::red(), "#FF0000FF"},
                   Case{Color(0, 0, 1, 0.5f), "#0000FF80"}, Case{Color::clear(), "#00000000"}})
        EXPECT_EQ(log->GetColorHexString(Color32(c.colour)), c.hex);
    // 171 = 10 * 16 + 11, so the digits are A and B.
    EXPECT_EQ(log->TenToHex(171), "AB");
}

TEST_F(ScrollableTextTest, TheTextGrowsPastAPageAndClearsBack) {
    // Two lines more than a page: 12 * 20 = 240. The height follows the number of lines, and the
    // line feed in front of the first doesn't count as one.
    for (int i = 0; i < 12; ++i) log->Append("line " + std::to_string(i));
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().height, 240);
    EXPECT_EQ(log->messages.size(), 12u);
    log->ClearMessage();
    EXPECT_THAT(log->messages, IsEmpty());
    EXPECT_EQ(text->text(), "");
    EXPECT_FLOAT_EQ(text->rectTransform()->rect().height, 200);
}

TEST_F(ScrollableTextTest, ClearingShowsTheNewestEndOfTheScrollbar) {
    RectTransform* bar = MakeCentred("Bar", text->gameObject(), {0, 0}, {10, 100});
    auto* scrollbar = bar->gameObject()->AddComponent<Scrollbar>();
    // Away from 1, so the value after clearing must have been written by ClearMessage.
    scrollbar->SetValue(0.2f);
    log->scrollbar = scrollbar;
    log->ClearMessage();
    EXPECT_FLOAT_EQ(scrollbar->value(), 1);
}

// Half a character of width (5 / 10) rounds down to a limit of 0, and a font size of 0 gives the
// same limit rather than a division by zero. A limit of 0 means no cutting, since cutting to zero
// characters could never finish a message.
TEST_F(ScrollableTextTest, BelowOneCharacterOfWidthMessagesAreNotCut) {
    struct Case {
        const char* what;
        float width;
        int fontSize;
    };
    for (Case c : {Case{"narrower than a character", 5, 20}, Case{"no font size", 200, 0}}) {
        // The second case sets the width back to 200, so that the font size alone causes its limit
        // of 0.
        text->rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, c.width);
        text->fontSize = c.fontSize;
        // The limit is worked out again during a frame, so the new width and font size don't count
        // before one has run.
        Frames(1);
        EXPECT_EQ(log->widthCharLimit, 0) << c.what;
        log->colorFormat = "{1}";
        log->Append("a message longer than any line");
        EXPECT_THAT(log->nowMessage, ElementsAre("a message longer than any line")) << c.what;
    }
}

}  // namespace
