#pragma once
// Axis-aligned bounding box stored as center and extents (half the size).
#include <iosfwd>

#include "engine/core/Ray.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3& s) { extents = s * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMin(const Vector3& v) { SetMinMax(v, max()); }
    constexpr void SetMax(const Vector3& v) { SetMinMax(min(), v); }
    constexpr void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }

    constexpr void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    // Grows the size by `amount` along every axis (extents by amount / 2).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(const Vector3& amount) { extents += amount * 0.5f; }

    // Inclusive of the faces.
    constexpr bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    // Inclusive: touching boxes intersect.
    constexpr bool Intersects(const Bounds& b) const {
        Vector3 mn = min(), mx = max(), bmn = b.min(), bmx = b.max();
        return mn.x <= bmx.x && mx.x >= bmn.x && mn.y <= bmx.y && mx.y >= bmn.y && mn.z <= bmx.z &&
               mx.z >= bmn.z;
    }
    // Slab test. On a hit stores the distance along the ray to the entry point in *distance
    // (0 when the origin is inside). Hits behind the origin do not count.
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
    // The point on or inside the box nearest to p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3& p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
    constexpr float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }

    constexpr bool operator==(const Bounds& o) const { return center == o.center && extents == o.extents; }
    constexpr bool operator!=(const Bounds& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
