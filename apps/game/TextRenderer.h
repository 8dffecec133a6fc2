#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/game/GlHeaders.h"
#include "engine/canvas/Text.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"

namespace game {

class Batch2D;

// Draws texts with TrueType fonts (DejaVu Sans from the system's font folder), glyphs rasterised
// on demand into one atlas. Rich-text colour, size, bold and italic tags are honoured.
// Without a font every text draws nothing, after one log line.
class TextRenderer {
public:
    struct Style {
        int fontSize = 14;
        engine::FontStyle fontStyle = engine::FontStyle::Normal;
        engine::TextAnchor alignment = engine::TextAnchor::UpperLeft;
        float lineSpacing = 1;
        bool wrap = true;
        bool truncate = true;
        bool richText = true;
        bool forceColor = false;  // colour tags are read but not shown (shadows, outlines)
        bool bestFit = false;
        int minSize = 10, maxSize = 40;
        engine::Color color = engine::Color::white();
    };

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when no font could be read.
    bool Load();
    bool ready() const { return !faces_.empty() && faces_[0] != nullptr; }

    // Lays the text out in `rect` (local units) and draws it through `localToWorld`;
    // pixelsPerUnit is how many target pixels one local unit covers (for crisp glyphs).
    void Draw(Batch2D& batch, const std::string& text, const engine::Rect& rect, const Style& style,
              const engine::Matrix4x4& localToWorld, float pixelsPerUnit);
    // Drops the layouts no text asked for since the last call (once a frame).
    void EndFrame();
    // For tests and diagnostics: layouts made, and kept now.
    long layoutsMade() const { return layoutsMade_; }
    size_t layoutsKept() const { return layouts_.size(); }

private:
    struct Face;
    struct Glyph {
        float u0, v0, u1, v1;  // atlas
        int x0, y0, x1, y1;    // bitmap box at the raster size, y down from the baseline
        bool empty;
    };
    struct Char {
        uint32_t code;
        engine::Color color;  // of a colour tag; the text's own colour without one
        float size;
        int face;  // 0 regular, 1 bold, 2 italic, 3 bold italic
        bool shear;  // italic without an italic face
        bool tagged;  // coloured by a tag
        float pen = 0;  // left edge from the line's start
    };
    struct Line {
        std::vector<Char> chars;
        float width = 0, height = 0, ascent = 0;
    };
    // What a layout depends on; colours and alignment are applied when drawing.
    struct LayoutKey {
        std::string text;
        float width, height;
        int fontSize, minSize, maxSize;
        engine::FontStyle fontStyle;
        float lineSpacing;
        bool wrap, truncate, richText, bestFit;
        bool operator==(const LayoutKey&) const = default;
    };
    struct LayoutKeyHash {
        size_t operator()(const LayoutKey& k) const;
    };
    struct CachedLayout {
        std::vector<Line> lines;
        float total = 0;
        uint64_t usedAt = 0;
    };
    const CachedLayout& LayoutFor(const std::string& text, const engine::Rect& rect, const Style& style);
    std::vector<Char> Parse(const std::string& text, const Style& style, float size) const;
    std::vector<Line> Layout(const std::vector<Char>& chars, float width, const Style& style) const;
    float Advance(const Char& c, const Char* next) const;
    const Glyph* GlyphFor(Batch2D& batch, int face, int pixelSize, uint32_t code);
    void ResetAtlas(Batch2D& batch);

    std::vector<std::unique_ptr<Face>> faces_;
    GLuint atlas_ = 0;
    int atlasSize_ = 1024;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    bool warned_ = false;
    std::unordered_map<LayoutKey, CachedLayout, LayoutKeyHash> layouts_;
    uint64_t frame_ = 0;
    long layoutsMade_ = 0;
};

}  // namespace game
