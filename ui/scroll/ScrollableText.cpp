/*
 * Turns each appended message into short coloured lines and adds them to a growing text element.
 * Append drives the work: splitMessage refills nowMessage, those lines join messages, the height
 * is set from the total, and the new lines go onto the end of the shown text. The width limit used
 * for cutting is measured separately, once per Update, from the text's rect and font size. A
 * missing text element makes the measuring and resizing do nothing.
 */
#include "ui/scroll/ScrollableText.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Scrollbar.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registration.h"

namespace {

// A whole number of `unit`s in `length`; 0 for an empty or unusable unit.
int WholeUnits(float length, float unit) {
    // The negated tests also reject NaN, which a plain "<= 0" would let through to the cast below.
    if (!(unit > 0) || !(length > 0)) return 0;
    float n = std::floor(length / unit);
    // Casting a float too large for int is undefined, so large counts stop at the int maximum.
    return n >= 2147483647.0f ? 2147483647 : static_cast<int>(n);
}

// Byte offset just past the first `count` characters of a UTF-8 text.
size_t Utf8Prefix(const std::string& s, size_t count) {
    // Steps over one lead byte and then its continuation bytes (10xxxxxx), so a cut never splits a
    // character. For "é", stored as C3 A9, a count of 1 gives 2. A text shorter than count gives
    // its full size.
    size_t i = 0;
    while (i < s.size() && count > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --count;
    }
    return i;
}

// Counts the bytes that are not continuation bytes: "aé" has three bytes and gives 2.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Leading blanks stay. The '\r' of a "\r\n" line end goes here, since splitMessage cuts only at
// '\n'.
void TrimEnd(std::string& s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\v' ||
                          s.back() == '\f' || s.back() == '\n'))
        s.pop_back();
}

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty, because an empty one matches everywhere
// and the loop would not end.
void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

void ScrollableText::Start() { ClearMessage(); }

// Limits are measured anew each frame, but lines already stored are not cut again when the width
// or font changes.
void ScrollableText::Update() { CaculateLimitValues(); }

void ScrollableText::SetTextHeight(int lines) {
    engine::Text* text = textCompoment.get();
    if (!text || !text->rectTransform()) return;
    text->rectTransform()->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, GetTargetHeight(lines));
}

// Both lists, the shown text and the height are reset together, because Append derives the height
// from messages and adds to the text already there.
void ScrollableText::ClearMessage() {
    if (engine::Scrollbar* bar = scrollbar.get()) bar->SetValue(1);
    messages.clear();
    nowMessage.clear();
    if (engine::Text* text = textCompoment.get()) text->SetText("");
    SetTextHeight(pageCount);
}

void ScrollableText::CaculateLimitValues() {
    engine::Text* text = textCompoment.get();
    if (!text || !text->rectTransform()) return;
    rectSize = text->rectTransform()->rect().size();
    float size = static_cast<float>(text->fontSize);
    // With a rect of 300 by 100, a font size of 20 and a scale of 1 by 1, this gives 15 characters
    // and 5 lines.
    widthCharLimit = WholeUnits(rectSize.x, fontSizeScale.x * size);
    heightLineCountLimit = WholeUnits(rectSize.y, fontSizeScale.y * size);
}

float ScrollableText::GetTargetHeight(int count) const {
    int size = textCompoment ? textCompoment->fontSize : 0;
    return fontSizeScale.y * static_cast<float>(size) * static_cast<float>(count);
}

void ScrollableText::Append(const std::string& message) { Append(message, engine::Color::white()); }

void ScrollableText::Append(const std::string& messageStr, const engine::Color& targetColor) {
    splitMessage(messageStr, engine::Color32(targetColor));
    messages.insert(messages.end(), nowMessage.begin(), nowMessage.end());
    // The height never falls below pageCount lines: with 10, a log of 3 lines stays 10 high and
    // one of 14 becomes 14 high.
    SetTextHeight(std::max(pageCount, static_cast<int>(messages.size())));
    if (engine::Text* text = textCompoment.get()) text->SetText(text->text() + GetAddShowMessage());
}

// Returns a reference to the nowMessage member, so the next call overwrites the result. Copy the
// lines if they must last.
std::vector<std::string>& ScrollableText::splitMessage(const std::string& sourceStr, engine::Color32 targetColor) {
    nowMessage.clear();
    if (sourceStr.empty()) return nowMessage;
    size_t start = 0;
    // With "<=", a text ending in '\n' gets one more pass with an empty piece, which is dropped
    // below. The last pass sets start to size + 1, which ends the loop.
    while (start <= sourceStr.size()) {
        size_t end = sourceStr.find('\n', start);
        if (end == std::string::npos) end = sourceStr.size();
        std::string piece = sourceStr.substr(start, end - start);
        TrimEnd(piece);
        bool first = true;
        if (widthCharLimit >= 1) {
            size_t limit = static_cast<size_t>(widthCharLimit);
            // With a limit of 5, "abcdefghijkl" becomes "abcde", then "fghij" and "kl", each of
            // the last two indented by four spaces. A piece of exactly 5 stays whole.
            while (Utf8Length(piece) > limit) {
                size_t cut = Utf8Prefix(piece, limit);
                nowMessage.push_back(GetStringLine(piece.substr(0, cut), !first));
                piece.erase(0, cut);
                first = false;
            }
        }
        // Blank lines vanish here: "a\n\nb" yields two lines.
        if (!piece.empty()) nowMessage.push_back(GetStringLine(piece, !first));
        start = end + 1;
    }
    std::string hex = GetColorHexString(targetColor);
    // Colouring comes after cutting, so tags don't count towards the limit and are never split.
    // The colour goes in before the text, so a "{0}" typed in a message stays as typed.
    for (std::string& line : nowMessage) {
        std::string coloured = colorFormat;
        ReplaceAll(coloured, "{0}", hex);
        ReplaceAll(coloured, "{1}", line);
        line = coloured;
    }
    return nowMessage;
}

std::string ScrollableText::GetStringLine(const std::string& current, bool addTab) const {
    return addTab ? "    " + current : current;
}

std::string ScrollableText::GetAddShowMessage() const {
    // The leading newline parts the new lines from the text already shown.
    std::string out = "\n";
    for (size_t i = 0; i < nowMessage.size(); ++i) {
        if (i > 0) out += "\n";
        out += nowMessage[i];
    }
    return out;
}

// Order is red, green, blue, alpha: 255, 128, 0, 255 gives "#FF8000FF".
std::string ScrollableText::GetColorHexString(engine::Color32 colour) const {
    return "#" + TenToHex(colour.r) + TenToHex(colour.g) + TenToHex(colour.b) + TenToHex(colour.a);
}

std::string ScrollableText::TenToHex(uint8_t value) const {
    static const char* const kDigits = "0123456789ABCDEF";
    // Always two digits, so 10 gives "0A" and the colour code keeps its fixed length.
    return {kDigits[value / 16], kDigits[value % 16]};
}

void ScrollableText::Reflect(engine::TypeInfo<ScrollableText>& t) {
    // The cast for Append picks the one-argument overload, as the bare name would be ambiguous.
    // The overload with a colour is not registered.
    t.field("messages", &ScrollableText::messages)
        .field("nowMessage", &ScrollableText::nowMessage)
        .field("pageCount", &ScrollableText::pageCount)
        .field("textCompoment", &ScrollableText::textCompoment)
        .field("heightLineCountLimit", &ScrollableText::heightLineCountLimit)
        .field("widthCharLimit", &ScrollableText::widthCharLimit)
        .field("fontSizeScale", &ScrollableText::fontSizeScale)
        .field("rectSize", &ScrollableText::rectSize)
        .field("scrollbar", &ScrollableText::scrollbar)
        .field("colorFormat", &ScrollableText::colorFormat)
        .method("ClearMessage", &ScrollableText::ClearMessage)
        .method("Append", static_cast<void (ScrollableText::*)(const std::string&)>(&ScrollableText::Append))
        .method("CaculateLimitValues", &ScrollableText::CaculateLimitValues);
}

ENGINE_COMPONENT(ScrollableText)
