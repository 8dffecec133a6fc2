/*
 * Measures text and breaks it into lines by counting UTF-8 glyphs and multiplying by fixed ratios
 * of the font size. The raw string passes through StripRichText, then SplitLines, then Wrap. Both
 * the visible lines and the preferred height come from Wrap, so they agree on the breaks, while
 * the preferred width looks at unwrapped lines. Layout code reads the sizes through LayoutValue.
 */
#include "engine/canvas/Text.h"

#include "engine/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Registration.h"

namespace engine {

void Text::SetText(const std::string& value) {
    // Setting the same string again costs no new layout.
    if (value == text_) return;
    text_ = value;
    Canvas::MarkLayout(transform());
}

namespace {

// UTF-8 bytes of the form 10xxxxxx continue a character. Skipping them counts code points, so the
// two bytes of an accented letter make one glyph.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

size_t GlyphCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Byte offset after the first `glyphs` glyphs.
size_t GlyphBytes(std::string_view s, size_t glyphs) {
    // Stops only at the first byte of a glyph, so a cut never splits a multi-byte character. For
    // an "a", a two-byte letter and a "b", two glyphs end at offset 3. A shorter string gives its
    // full size.
    size_t i = 0, seen = 0;
    while (i < s.size()) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (seen == glyphs) break;
            ++seen;
        }
        ++i;
    }
    return i;
}

std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        // Text after the last newline is added even when empty: "a\n" gives "a" and "", and an
        // empty string gives one empty line.
        out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

bool IsRichTag(std::string_view tag) {
    // Closing tags match by the same names, and anything after "=" or a space is ignored, so
    // "/color" and "size=20" both count. The match is case-sensitive.
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    size_t end = tag.find_first_of("= ");
    std::string_view name = tag.substr(0, end);
    return name == "b" || name == "i" || name == "size" || name == "color" || name == "material" || name == "quad";
}

}  // namespace

std::string Text::StripRichText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            // Only a known tag with a closing bracket is dropped; any other "<" is ordinary text.
            // "<b>Hi</b> <3" becomes "Hi <3".
            size_t close = s.find('>', i + 1);
            if (close != std::string::npos && IsRichTag(std::string_view(s).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

std::vector<std::string> Text::Wrap(float width) const {
    std::string plain = supportRichText ? StripRichText(text_) : text_;
    // Empty text has no lines at all, hence no preferred height, although SplitLines would return
    // one.
    if (plain.empty()) return {};
    std::vector<std::string> paragraphs = SplitLines(plain);
    float advance = fontSize * kGlyphAdvance;
    if (horizontalOverflow == HorizontalWrapMode::Overflow || width <= 0 || advance <= 0) return paragraphs;
    // Width 70 at font size 14 gives 70 / 7 = 10 glyphs. The small addend keeps a quotient just
    // under a whole number from losing a glyph, and the minimum of 1 makes each pass consume
    // something.
    size_t perLine = std::max<size_t>(1, static_cast<size_t>(std::floor(width / advance + 1e-4f)));
    std::vector<std::string> lines;
    for (const std::string& p : paragraphs) {
        std::string_view rest(p);
        // A blank paragraph still takes up a line.
        if (rest.empty()) lines.emplace_back();
        while (!rest.empty()) {
            if (GlyphCount(rest) <= perLine) {
                lines.emplace_back(rest);
                break;
            }
            // The search for a space includes the byte just after the cut, so a word that fills
            // the line exactly stays whole: "Hello world" at 5 glyphs gives "Hello" and "world".
            size_t cut = GlyphBytes(rest, perLine);
            // Break at the last space that fits; a word longer than a line is cut.
            size_t space = rest.substr(0, cut + 1).find_last_of(' ');
            // A space at offset 0 is no break point, since it would produce an empty line.
            if (space != std::string_view::npos && space > 0) cut = space;
            lines.emplace_back(rest.substr(0, cut));
            // Spaces at the break belong to neither line; dropping them keeps the next line from
            // starting indented.
            rest.remove_prefix(cut);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
    }
    return lines;
}

float Text::preferredWidth() const {
    std::string plain = supportRichText ? StripRichText(text_) : text_;
    size_t widest = 0;
    for (auto& line : SplitLines(plain)) widest = std::max(widest, GlyphCount(line));
    return widest * fontSize * kGlyphAdvance;
}

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // Uses the rect's present width, so the width must be settled before the height is asked for.
    // Without a rect the width is 0 and only newlines break lines.
    float width = rt ? rt->rect().width : 0;
    return Wrap(width).size() * fontSize * kLineHeight * lineSpacing;
}

std::vector<std::string> Text::Lines() const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect();
    std::vector<std::string> lines = Wrap(r.width);
    float lineHeight = fontSize * kLineHeight * lineSpacing;
    if (verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        // Counts whole lines only: height 40 with lines of 16.1 fits 2, and the rest are dropped
        // from the end. A negative height fits none.
        size_t fit = static_cast<size_t>(std::max(0.0f, std::floor(r.height / lineHeight + 1e-4f)));
        if (lines.size() > fit) lines.resize(fit);
    }
    return lines;
}

float Text::LayoutValue(LayoutProperty property) const {
    switch (property) {
        case LayoutProperty::MinWidth:
        case LayoutProperty::MinHeight:
            return 0;
        case LayoutProperty::PreferredWidth:
            return preferredWidth();
        case LayoutProperty::PreferredHeight:
            return preferredHeight();
        default:
            // Lies outside the range of real sizes, so it can be told from a size of 0.
            return -1;
    }
}

void Text::Reflect(TypeInfo<Text>& t) {
    t.base<Graphic>()
        .property("text", &Text::text, &Text::SetText)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("supportRichText", &Text::supportRichText)
        .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .field("resizeTextMinSize", &Text::resizeTextMinSize)
        .field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .field("alignByGeometry", &Text::alignByGeometry);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::Text, "Text")
