/*
 * Draws rich text as textured quads, with glyphs rasterised on demand into one atlas texture. Load
 * comes first and needs a current GL context; it reads the faces and creates the atlas. Draw asks
 * LayoutFor for a cached layout, which on a miss runs Parse for the tags and Layout for the lines,
 * then fetches each character's bitmap through GlyphFor. Layouts are in text units and hold no
 * base colour or alignment, so Draw applies those. EndFrame belongs after the frame's last Draw,
 * as it drops the layouts that frame did not use.
 */
#include "apps/game/TextRenderer.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "apps/game/Batch2D.h"
#include "engine/core/Log.h"

namespace game {

namespace {
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
// The order is part of the logic: Parse computes the index as 1 for bold plus 2 for italic.
const char* kFaceFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                             "DejaVuSans-BoldOblique.ttf"};
// Sideways shift per unit of height above the baseline: a point 10 units up moves 2 to the right.
constexpr float kShear = 0.2f;

// Decodes one UTF-8 sequence; broken bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    // Needs i inside the string, and moves it on by at least one byte, so the loop in Parse ends
    // even on broken text.
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    // The lead byte's high bits tell how many bytes follow; a stray continuation byte matches no
    // pattern and gives -1.
    int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F, leaving 3; then
    // 3 * 64 + 0x29 = 233, which is U+00E9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is read again as the start of the next
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool IsBold(engine::FontStyle s) { return s == engine::FontStyle::Bold || s == engine::FontStyle::BoldAndItalic; }
bool IsItalic(engine::FontStyle s) { return s == engine::FontStyle::Italic || s == engine::FontStyle::BoldAndItalic; }
}  // namespace

// The stb font info points into data, so the bytes must stay unchanged and in place as long as
// info is used. Descent is normally negative, which is why line height is ascent - descent +
// lineGap.
struct TextRenderer::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float ascent = 0, descent = 0, lineGap = 0;  // per unit of font size
    float EmScale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

TextRenderer::TextRenderer() = default;

// Needs the GL context that made the atlas to be current still, if Load got that far.
TextRenderer::~TextRenderer() {
    if (atlas_) glDeleteTextures(1, &atlas_);
}

bool TextRenderer::Load() {
    faces_.clear();
    for (const char* name : kFaceFiles) {
        std::string path = std::string(kFontDir) + name;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // An empty slot keeps the later faces at their index; Parse picks a substitute for it.
            faces_.push_back(nullptr);
            continue;
        }
        auto face = std::make_unique<Face>();
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
            engine::Log::Warning("font " + path + " is not readable");
            faces_.push_back(nullptr);
            continue;
        }
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
        // Metrics are stored for size 1 and multiplied by the size later. With 2048 units per em,
        // an ascent of 1536 becomes 0.75, or 15 at size 20.
        float unit = face->EmScale(1);
        face->ascent = asc * unit;
        face->descent = desc * unit;
        face->lineGap = gap * unit;
        faces_.push_back(std::move(face));
    }
    if (!ready()) {
        engine::Log::Error(std::string("no font at ") + kFontDir + kFaceFiles[0] + "; texts are not drawn");
        return false;
    }
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    std::vector<uint8_t> zero(static_cast<size_t>(atlasSize_) * atlasSize_, 0);
    // Rows are single bytes without padding; GL's default alignment of 4 would misread rows whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize_, atlasSize_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha over white, so the vertex colour tints the glyphs.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    return true;
}

// Keeps a stack of styles whose top applies to the next character. A tag that is unknown, has a
// bad value or closes out of order is not an error: it stays in the output as plain text.
std::vector<TextRenderer::Char> TextRenderer::Parse(const std::string& text, const Style& style, float size) const {
    struct State {
        engine::Color color;
        float size;
        bool bold, italic;
        // Set once a color tag applies, so Draw knows to use the character's own colour instead of
        // the style's.
        bool tagged;
    };
    std::vector<State> stack{{style.color, size, IsBold(style.fontStyle), IsItalic(style.fontStyle), false}};
    // Names of the open tags, pushed and popped together with stack, which thus has one entry
    // more: the base style at the bottom is not popped.
    std::vector<std::string> open;
    std::vector<Char> out;
    auto emit = [&](uint32_t code) {
        const State& s = stack.back();
        int face = (s.bold ? 1 : 0) + (s.italic ? 2 : 0);
        bool shear = false;
        if (!faces_[static_cast<size_t>(face)]) {
            // Missing italic faces lean the upright glyphs instead.
            shear = s.italic;
            // If the bold italic file is missing, the bold face is used and sheared; if bold is
            // missing too, face 0 is. Missing plain bold falls back to face 0 without a lean.
            face = s.bold && faces_[1] ? 1 : 0;
        }
        out.push_back({code, s.color, s.size, face, shear, s.tagged});
    };
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool ending = !tag.empty() && tag[0] == '/';
                std::string body = ending ? tag.substr(1) : tag;
                // Splits size=20 into name and value; a tag without '=' has an empty value. Quotes
                // around the value are taken off below.
                auto eq = body.find('=');
                std::string name = body.substr(0, eq), value = eq == std::string::npos ? "" : body.substr(eq + 1);
                if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
                bool known = name == "b" || name == "i" || name == "color" || name == "size";
                if (known && ending) {
                    // Only the innermost tag can be closed: in <b><i>x</b> the last tag is printed
                    // and both styles go on.
                    if (!open.empty() && open.back() == name) {
                        open.pop_back();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                } else if (known) {
                    State next = stack.back();
                    bool ok = true;
                    if (name == "b") next.bold = true;
                    else if (name == "i") next.italic = true;
                    else if (name == "color") {
                        engine::Color parsed;
                        ok = engine::ColorUtility::TryParseHtmlString(value, parsed);
                        if (ok) {
                            next.color = parsed;
                            next.tagged = true;
                        }
                    } else {
                        char* endp = nullptr;
                        float v = std::strtof(value.c_str(), &endp);
                        // The whole value has to be a number, so 20px is refused, and an empty
                        // value fails as 0.
                        ok = endp && *endp == '\0' && v > 0 && v < 1000;
                        // An absolute size: best fit shrinks the text around it but not the tagged
                        // run.
                        if (ok) next.size = v;
                    }
                    if (ok) {
                        stack.push_back(next);
                        open.push_back(name);
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // For a refused tag this emits just the '<'; the rest of it follows as ordinary
        // characters.
        emit(NextCodepoint(text, i));
    }
    return out;
}

// Width in text units up to the next character. Kerning is added only between neighbours of the
// same face and size, since the font's pair table says nothing about mixed ones.
float TextRenderer::Advance(const Char& c, const Char* next) const {
    const Face& f = *faces_[static_cast<size_t>(c.face)];
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(c.code), &adv, &lsb);
    float scale = f.EmScale(c.size);
    float w = adv * scale;
    if (next && next->face == c.face && next->size == c.size)
        w += stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(c.code), static_cast<int>(next->code)) * scale;
    return w;
}

std::vector<TextRenderer::Line> TextRenderer::Layout(const std::vector<Char>& chars, float width,
                                                     const Style& style) const {
    // Starting with one line means that empty text still gives a line with a height.
    std::vector<Line> lines(1);
    auto measure = [&](Line& line) {
        line.width = 0;
        for (size_t k = 0; k < line.chars.size(); ++k)
            line.width += Advance(line.chars[k], k + 1 < line.chars.size() ? &line.chars[k + 1] : nullptr);
    };
    for (const Char& c : chars) {
        if (c.code == '\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        line.chars.push_back(c);
        // A space never causes a break, so spaces may hang over the edge; they are trimmed at the
        // end.
        if (!style.wrap || c.code == ' ') continue;
        measure(line);
        // The small allowance absorbs rounding. A lone character stays even if it is too wide, as
        // moving it would only leave an empty line.
        if (line.width <= width + 0.01f || line.chars.size() == 1) continue;
        // Break after the last space; a single word wider than the rect breaks where it overflows.
        Line rest;
        auto space = std::find_if(line.chars.rbegin(), line.chars.rend(), [](const Char& x) { return x.code == ' '; });
        if (space != line.chars.rend()) {
            // The space itself is dropped: if "one tw" overflows, "one" stays and "tw" starts the
            // next line, where the rest of the word joins it.
            auto at = space.base();  // just after the space
            rest.chars.assign(at, line.chars.end());
            line.chars.erase(at - 1, line.chars.end());
        } else {
            rest.chars.push_back(line.chars.back());
            line.chars.pop_back();
        }
        // Adding a line can move the others in memory, so the reference line must not be used
        // after this.
        lines.push_back(std::move(rest));
    }
    for (Line& line : lines) {
        // Trailing spaces take no room at the line's end.
        while (!line.chars.empty() && line.chars.back().code == ' ') line.chars.pop_back();
        measure(line);
        float size = static_cast<float>(style.fontSize);
        const Face* f = faces_[0].get();
        // The base face at the base size sets the minimum, so blank lines keep their height;
        // larger tagged characters can only raise it.
        line.ascent = f->ascent * size;
        line.height = (f->ascent - f->descent + f->lineGap) * size;
        for (const Char& c : line.chars) {
            const Face& cf = *faces_[static_cast<size_t>(c.face)];
            line.ascent = std::max(line.ascent, cf.ascent * c.size);
            line.height = std::max(line.height, (cf.ascent - cf.descent + cf.lineGap) * c.size);
        }
        // Spacing changes the step to the next line but not the ascent, so the first baseline
        // stays where it was relative to the block's top.
        line.height *= style.lineSpacing;
    }
    return lines;
}

// Quads already batched still point at the old glyphs, so they must be drawn before their space is
// reused. Clearing the map also ends any Glyph pointer handed out earlier.
void TextRenderer::ResetAtlas(Batch2D& batch) {
    batch.Flush();
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

// Finds or rasterises a glyph. A later call may reset the atlas, so use the pointer before asking
// for the next glyph. Null means the glyph is larger than the whole atlas.
const TextRenderer::Glyph* TextRenderer::GlyphFor(Batch2D& batch, int face, int pixelSize, uint32_t code) {
    // The code takes the low 32 bits, the pixel size the next 24 and the face the top 8; Draw's
    // limit of 512 keeps the size inside its field.
    uint64_t key = (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(pixelSize) << 32) | code;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    const Face& f = *faces_[static_cast<size_t>(face)];
    float scale = f.EmScale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&f.info, static_cast<int>(code), scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Characters without ink, such as a space, are cached as empty and take no atlas room.
    Glyph g{0, 0, 0, 0, x0, y0, x1, y1, w <= 0 || h <= 0};
    if (!g.empty) {
        // Each glyph goes up inside a cleared one-pixel border: after an atlas reset the old glyphs stay in
        // the texture, and linear filtering at a quad's edge would pick them up as faint lines.
        const int pw = w + 2, ph = h + 2;
        if (pw > atlasSize_ || ph > atlasSize_) return nullptr;
        // Glyphs fill shelves from left to right. If neither this shelf nor a new one has room,
        // the atlas is reset and the second pass places the glyph at the origin, where it fits
        // because of the size check above.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (shelfX_ + pw > atlasSize_) {
                shelfX_ = 0;
                shelfY_ += shelfH_;
                shelfH_ = 0;
            }
            if (shelfY_ + ph <= atlasSize_) break;
            ResetAtlas(batch);
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(pw) * ph, 0);
        // Starts one row down and one column in, with pw as the row stride, so the border stays
        // zero.
        stbtt_MakeCodepointBitmap(&f.info, bitmap.data() + pw + 1, w, h, pw, scale, scale, static_cast<int>(code));
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, pw, ph, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
        float inv = 1.0f / atlasSize_;
        // The coordinates leave the border out: with shelfX_ 10 and w 8 they run from 11 to 19
        // over the atlas size.
        g.u0 = (shelfX_ + 1) * inv;
        g.v0 = (shelfY_ + 1) * inv;  // the bitmap's top row
        g.u1 = (shelfX_ + 1 + w) * inv;
        g.v1 = (shelfY_ + 1 + h) * inv;
        shelfX_ += pw;
        shelfH_ = std::max(shelfH_, ph);
    }
    // Stored last, because a reset during placement would have wiped an earlier entry.
    return &glyphs_.emplace(key, g).first->second;
}

// Fields that overlap when packed merely cause more collisions; telling keys apart is the job of
// equality.
size_t TextRenderer::LayoutKeyHash::operator()(const LayoutKey& k) const {
    size_t h = std::hash<std::string>()(k.text);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<float>()(k.width));
    mix(std::hash<float>()(k.height));
    mix(static_cast<size_t>(k.fontSize) | static_cast<size_t>(k.minSize) << 16 | static_cast<size_t>(k.maxSize) << 32);
    mix(static_cast<size_t>(k.fontStyle) | static_cast<size_t>(k.wrap) << 4 | static_cast<size_t>(k.truncate) << 5 |
        static_cast<size_t>(k.richText) << 6 | static_cast<size_t>(k.bestFit) << 7);
    mix(std::hash<float>()(k.lineSpacing));
    return h;
}

// The reference holds until EndFrame discards the entry. Whatever changes line breaks or sizes
// must be in the key, or a stale layout would be reused.
const TextRenderer::CachedLayout& TextRenderer::LayoutFor(const std::string& text, const engine::Rect& rect,
                                                          const Style& style) {
    LayoutKey key{text,          rect.width,    rect.height, style.fontSize, style.minSize, style.maxSize, style.fontStyle,
                  style.lineSpacing, style.wrap, style.truncate, style.richText, style.bestFit};
    auto [it, made] = layouts_.try_emplace(std::move(key));
    CachedLayout& out = it->second;
    out.usedAt = frame_;
    if (!made) return out;
    ++layoutsMade_;
    Style s = style;
    // Colour is not in the key, so a neutral one is laid out and a fading text keeps its layout.
    s.color = engine::Color::white();
    std::vector<Line> lines;
    auto fits = [&](const std::vector<Line>& ls) {
        float h = 0, w = 0;
        for (auto& l : ls) {
            h += l.height;
            w = std::max(w, l.width);
        }
        // Wrapped lines were already broken to the width, so just their height is tested.
        return h <= rect.height + 0.5f && (s.wrap || w <= rect.width + 0.5f);
    };
    if (s.bestFit) {
        // Tries sizes from the largest down and stops at the first that fits; if none does, the
        // smallest tried is kept.
        for (int size = std::max(s.maxSize, 1); size >= std::max(1, s.minSize); --size) {
            s.fontSize = size;
            lines = Layout(Parse(text, s, static_cast<float>(size)), rect.width, s);
            if (fits(lines)) break;
        }
    } else {
        lines = Layout(Parse(text, s, static_cast<float>(s.fontSize)), rect.width, s);
    }
    if (s.truncate) {
        float used = 0;
        // Whole lines are kept while they fit, and the first even if it doesn't. With height 50
        // and lines of 20, two stay, since 60 exceeds 50.5.
        size_t keep = 0;
        while (keep < lines.size() && (keep == 0 || used + lines[keep].height <= rect.height + 0.5f)) used += lines[keep++].height;
        lines.resize(keep);
    }
    for (Line& line : lines) {
        float pen = 0;
        for (size_t k = 0; k < line.chars.size(); ++k) {
            line.chars[k].pen = pen;
            pen += Advance(line.chars[k], k + 1 < line.chars.size() ? &line.chars[k + 1] : nullptr);
        }
        // Summed after truncation, so vertical alignment uses just the lines that are drawn.
        out.total += line.height;
    }
    out.lines = std::move(lines);
    return out;
}

void TextRenderer::EndFrame() {
    // Texts that change every frame (clocks, counters) would otherwise pile up.
    std::erase_if(layouts_, [this](const auto& entry) { return entry.second.usedAt != frame_; });
    // A layout used in frame 7 survives that frame's end, but goes at the end of frame 8 if not
    // used again by then.
    ++frame_;
}

void TextRenderer::Draw(Batch2D& batch, const std::string& text, const engine::Rect& rect, const Style& style,
                        const engine::Matrix4x4& localToWorld, float pixelsPerUnit) {
    if (!ready()) {
        if (!warned_) engine::Log::Error("texts are not drawn: no font");
        warned_ = true;
        return;
    }
    // Tag colours are multiplied by the style's alpha too, so at zero nothing would show.
    if (text.empty() || style.color.a <= 0) return;
    const CachedLayout& layout = LayoutFor(text, rect, style);
    const Style& s = style;
    float total = layout.total;
    // Alignment counts row by row from the top left: 5 gives column 2 and row 1, the right edge at
    // middle height.
    int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // Y points up here, so this is the block's upper edge and each line steps down from it.
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + total / 2 : rect.yMin() + total;
    batch.SetTexture(atlas_);
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    for (const Line& line : layout.lines) {
        float baseline = top - line.ascent;
        top -= line.height;
        float penStart = column == 0 ? rect.xMin() : column == 1 ? rect.center().x - line.width / 2 : rect.xMax() - line.width;
        for (size_t k = 0; k < line.chars.size(); ++k) {
            const Char& c = line.chars[k];
            float pen = penStart + c.pen;
            // A tagged colour keeps its hue but fades with the text: alpha 0.5 under a style alpha
            // of 0.5 gives 0.25. forceColor overrides tags.
            engine::Color color = c.tagged && !s.forceColor ? engine::Color(c.color.r, c.color.g, c.color.b, c.color.a * s.color.a)
                                                            : s.color;
            // Rasterises at the size seen on screen to stay sharp: size 20 at 1.5 pixels per unit
            // gives 30. Above 512 the bitmap is stretched instead.
            int pixelSize = std::clamp(static_cast<int>(std::lround(c.size * ppu)), 1, 512);
            const Glyph* g = GlyphFor(batch, c.face, pixelSize, c.code);
            // GlyphFor may have flushed the batch and bound the texture itself, so the atlas is
            // set again before the quad.
            batch.SetTexture(atlas_);
            if (g && !g->empty) {
                // Converts bitmap pixels back to text units: 20 / 30 in the example above. The
                // glyph box counts y downwards, so y0 = -15 puts the top 10 units above the
                // baseline.
                float k2 = c.size / static_cast<float>(pixelSize);
                float x0 = pen + g->x0 * k2, x1 = pen + g->x1 * k2;
                float yTop = baseline - g->y0 * k2, yBottom = baseline - g->y1 * k2;
                float lean = c.shear ? kShear : 0;
                engine::Vector3 p[4] = {
                    localToWorld.MultiplyPoint3x4({x0 + (yBottom - baseline) * lean, yBottom, 0}),
                    localToWorld.MultiplyPoint3x4({x0 + (yTop - baseline) * lean, yTop, 0}),
                    localToWorld.MultiplyPoint3x4({x1 + (yTop - baseline) * lean, yTop, 0}),
                    localToWorld.MultiplyPoint3x4({x1 + (yBottom - baseline) * lean, yBottom, 0})};
                // Same corner order as p: bottom left, top left, top right, bottom right; v0 is
                // the bitmap's top row.
                engine::Vector2 uv[4] = {{g->u0, g->v1}, {g->u0, g->v0}, {g->u1, g->v0}, {g->u1, g->v1}};
                batch.Quad(p, uv, color);
            }
        }
    }
}

}  // namespace game
