#pragma once
// Linear RGBA colour (floats, usually 0..1) and 8-bit Color32, plus HTML colour string helpers.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "engine/core/Mathf.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // (0, 0, 0, 0).
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // The game's yellow (1, 0.92, 0.016), not pure #FFFF00 (TryParseHtmlString("yellow") is #FFFF00).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr float& operator[](int i) { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }
    constexpr float operator[](int i) const { return i == 0 ? r : (i == 1 ? g : (i == 2 ? b : a)); }

    // Rec.601 luma: 0.299 r + 0.587 g + 0.114 b.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }

    constexpr Color& operator+=(const Color& o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
    constexpr Color& operator-=(const Color& o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
    constexpr Color& operator*=(const Color& o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
    constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
    constexpr Color& operator/=(float s) { r /= s; g /= s; b /= s; a /= s; return *this; }
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }
    static constexpr bool Approximately(const Color& x, const Color& y, float eps = 1e-5f) {
        return Mathf::Abs(x.r - y.r) <= eps && Mathf::Abs(x.g - y.g) <= eps && Mathf::Abs(x.b - y.b) <= eps &&
               Mathf::Abs(x.a - y.a) <= eps;
    }

    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // h, s, v in 0..1 (h wraps); alpha 1. Values above 1 for v give HDR colours.
    static Color HSVToRGB(float h, float s, float v);
    // h, s, v in 0..1 (h is 0 for greys).
    static void RGBToHSV(const Color& c, float& h, float& s, float& v);
};

constexpr Color operator+(const Color& x, const Color& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(const Color& x, const Color& y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator*(float s, const Color& x) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
constexpr Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }

// 8-bit per channel colour. Converts to/from Color implicitly.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Clamps each channel to 0..1, scales by 255 and rounds halves to even (Mathf::Round).
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each channel / 255.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color32& o) const { return !(*this == o); }

    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        t = Mathf::Clamp01(t);
        return LerpUnclamped(x, y, t);
    }
    static Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        auto ch = [t](uint8_t p, uint8_t q) {
            return static_cast<uint8_t>(Mathf::Clamp(p + (q - p) * t, 0.0f, 255.0f));
        };
        return {ch(x.r, y.r), ch(x.g, y.g), ch(x.b, y.b), ch(x.a, y.a)};
    }

private:
    static uint8_t ToByte(float f) {
        // Clamp01 maps NaN to NaN; treat it as 0.
        float v = f == f ? Mathf::Round(Mathf::Clamp01(f) * 255.0f) : 0.0f;
        return static_cast<uint8_t>(v);
    }
};

struct ColorUtility {
    // "RRGGBB", uppercase hex, via Color32 (clamped, rounded).
    static std::string ToHtmlStringRGB(const Color& c);
    // "RRGGBBAA".
    static std::string ToHtmlStringRGBA(const Color& c);
    // Accepts "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex is case-insensitive; alpha defaults to 1)
    // and the names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white,
    // silver, grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta
    // (case-insensitive). On failure returns false and leaves `color` unchanged.
    static bool TryParseHtmlString(std::string_view html, Color& color);
};

std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
