#pragma once
// Axis-aligned 2D rectangle: (x, y) is the minimum corner, width/height may be negative.
#include <iosfwd>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // Raw edges: xMin() == x and xMax() == x + width even for a negative width.
    constexpr float xMin() const { return x; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMin() const { return y; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Setters keep the opposite edge fixed (SetXMin moves the left edge, the right edge stays).
    constexpr void SetXMin(float v) { float oldMax = x + width; x = v; width = oldMax - x; }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMin(float v) { float oldMax = y + height; y = v; height = oldMax - y; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetMin(const Vector2& v) { SetXMin(v.x); SetYMin(v.y); }
    constexpr void SetMax(const Vector2& v) { SetXMax(v.x); SetYMax(v.y); }
    constexpr void SetPosition(const Vector2& p) { x = p.x; y = p.y; }
    constexpr void SetSize(const Vector2& s) { width = s.x; height = s.y; }
    constexpr void SetCenter(const Vector2& c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
    constexpr void Set(float x_, float y_, float w, float h) { x = x_; y = y_; width = w; height = h; }

    // Half-open: the lower edges are inside, the upper edges outside. Negative sizes are handled.
    constexpr bool Contains(const Vector2& p) const {
        float x0 = Mathf::Min(x, x + width), x1 = Mathf::Max(x, x + width);
        float y0 = Mathf::Min(y, y + height), y1 = Mathf::Max(y, y + height);
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    // Strict overlap (rects that only touch do not overlap). Negative sizes are handled.
    constexpr bool Overlaps(const Rect& o) const {
        float ax0 = Mathf::Min(x, x + width), ax1 = Mathf::Max(x, x + width);
        float ay0 = Mathf::Min(y, y + height), ay1 = Mathf::Max(y, y + height);
        float bx0 = Mathf::Min(o.x, o.x + o.width), bx1 = Mathf::Max(o.x, o.x + o.width);
        float by0 = Mathf::Min(o.y, o.y + o.height), by1 = Mathf::Max(o.y, o.y + o.height);
        return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
    }

    // Point at normalised (0..1, clamped) coordinates inside the rect.
    static constexpr Vector2 NormalizedToPoint(const Rect& r, const Vector2& n) {
        return {Mathf::Lerp(r.x, r.x + r.width, n.x), Mathf::Lerp(r.y, r.y + r.height, n.y)};
    }
    // Normalised (0..1, clamped) coordinates of a point.
    static constexpr Vector2 PointToNormalized(const Rect& r, const Vector2& p) {
        return {Mathf::InverseLerp(r.x, r.x + r.width, p.x), Mathf::InverseLerp(r.y, r.y + r.height, p.y)};
    }

    constexpr bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace engine
