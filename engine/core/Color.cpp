/*
 * Converts colours between RGB, HSV and HTML strings, and prints them. The HSV pair works on
 * unclamped floats, while HTML output passes through Color32 and so is limited to 8 bits per
 * channel. Parsing takes either hex digits after '#' or a name from a fixed table, and writes the
 * result only on success.
 */
#include "engine/core/Color.h"

#include <cmath>
#include <ostream>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    h = h - std::floor(h);  // wrap to [0, 1)
    float h6 = h * 6.0f;
    int sector = static_cast<int>(h6);
    // Rounding can wrap a tiny negative hue to exactly 1, giving sector 6. Using sector 5 with f =
    // 1 makes q equal p, which is the same red as hue 0.
    if (sector > 5) sector = 5;
    float f = h6 - static_cast<float>(sector);
    // p is the lowest channel, q falls and t rises across a sector. Hue 0.25 with s = v = 1 gives
    // sector 1 and f = 0.5, so the result is (0.5, 1, 0).
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    float mx = Mathf::Max(Mathf::Max(c.r, c.g), c.b);
    float mn = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
    float d = mx - mn;
    v = mx;
    s = mx > 0.0f ? d / mx : 0.0f;
    // Greys have no hue, and returning here avoids dividing by a zero d.
    if (d <= 0.0f) {
        h = 0.0f;
        return;
    }
    float hh;
    // The largest channel picks the offset 0, 2 or 4 in sixths of the circle. For (1, 0, 0.5) hh
    // is -0.5, which becomes about 0.917 after scaling and wrapping.
    if (mx == c.r) hh = (c.g - c.b) / d;
    else if (mx == c.g) hh = 2.0f + (c.b - c.r) / d;
    else hh = 4.0f + (c.r - c.g) / d;
    hh /= 6.0f;
    if (hh < 0.0f) hh += 1.0f;
    // Adding 1 to a tiny negative value can round to 1, which is folded to 0.
    h = hh >= 1.0f ? 0.0f : hh;
}

namespace {

void AppendHex(std::string& out, uint8_t v) {
    static const char kDigits[] = "0123456789ABCDEF";
    out.push_back(kDigits[v >> 4]);
    out.push_back(kDigits[v & 15]);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

constexpr NamedColor kNamed[] = {
    {"red", 0xFF0000},      {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x0000A0},
    {"lightblue", 0xADD8E6}, {"purple", 0x800080}, {"yellow", 0xFFFF00},  {"lime", 0x00FF00},
    {"fuchsia", 0xFF00FF},  {"white", 0xFFFFFF},  {"silver", 0xC0C0C0},  {"grey", 0x808080},
    {"gray", 0x808080},     {"black", 0x000000},  {"orange", 0xFFA500},  {"brown", 0xA52A2A},
    {"maroon", 0x800000},   {"green", 0x008000},  {"olive", 0x808000},   {"navy", 0x000080},
    {"teal", 0x008080},     {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
};

}  // namespace

std::string ColorUtility::ToHtmlStringRGB(const Color& c) {
    Color32 c32(c);
    std::string s;
    s.reserve(6);
    AppendHex(s, c32.r);
    AppendHex(s, c32.g);
    AppendHex(s, c32.b);
    return s;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& c) {
    Color32 c32(c);
    std::string s = ToHtmlStringRGB(c);
    AppendHex(s, c32.a);
    return s;
}

bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
    if (html.empty()) return false;
    if (html[0] == '#') {
        std::string_view hex = html.substr(1);
        int digits[8];
        // This length check also keeps the loop within the eight entries of digits.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
        for (size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexValue(hex[i]);
            if (digits[i] < 0) return false;
        }
        uint8_t ch[4] = {0, 0, 0, 255};
        if (hex.size() <= 4) {
            // Multiplying by 17 repeats the digit: 8 becomes 136, or 0x88. With three digits ch[3]
            // keeps its opaque 255.
            for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<uint8_t>(digits[i] * 17);
        } else {
            for (size_t i = 0; i < hex.size() / 2; ++i)
                ch[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
        }
        color = Color32(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    for (const NamedColor& n : kNamed) {
        if (EqualsIgnoreCase(html, n.name)) {
            color = Color32(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>((n.rgb >> 8) & 0xFF),
                            static_cast<uint8_t>(n.rgb & 0xFF), 255);
            return true;
        }
    }
    return false;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Without the int casts the stream would print the bytes as characters.
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

}  // namespace engine
