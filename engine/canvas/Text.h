#pragma once
#include <string>
#include <vector>

#include "engine/canvas/Graphic.h"
#include "engine/canvas/ILayoutElement.h"
#include "engine/canvas/TextAnchor.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text on a canvas. Rich-text tags (<color=#ff0000>, <b>, <i>, <size=20>) stay in the string;
// they are left out when the text is measured. Headless there is no font: every glyph is
// kGlyphAdvance x fontSize wide and a line is kLineHeight x fontSize x lineSpacing high.
class Text : public Graphic, public ILayoutElement {
public:
    static constexpr float kGlyphAdvance = 0.5f;
    static constexpr float kLineHeight = 1.15f;

    const std::string& text() const { return text_; }
    virtual void SetText(const std::string& value);

    // The face's name; the window draws every face with its one built-in font.
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool supportRichText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    bool alignByGeometry = false;

    // The size the text needs: the widest line unwrapped, and the lines wrapped to the rect's width.
    float preferredWidth() const;
    float preferredHeight() const;
    // The lines as laid out in the current rect (tags removed).
    std::vector<std::string> Lines() const;

    float LayoutValue(LayoutProperty property) const override;

    // The text without rich-text tags.
    static std::string StripRichText(const std::string& s);

    static void Reflect(TypeInfo<Text>& t);

private:
    std::vector<std::string> Wrap(float width) const;
    std::string text_;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::FontStyle, {"Normal", engine::FontStyle::Normal}, {"Bold", engine::FontStyle::Bold},
                  {"Italic", engine::FontStyle::Italic}, {"BoldAndItalic", engine::FontStyle::BoldAndItalic})
ENGINE_ENUM_NAMES(engine::HorizontalWrapMode, {"Wrap", engine::HorizontalWrapMode::Wrap},
                  {"Overflow", engine::HorizontalWrapMode::Overflow})
ENGINE_ENUM_NAMES(engine::VerticalWrapMode, {"Truncate", engine::VerticalWrapMode::Truncate},
                  {"Overflow", engine::VerticalWrapMode::Overflow})
