/*
 * Tests a ray against a box by narrowing one distance interval across the three axes, and prints
 * boxes as text.
 */
#include "engine/core/Bounds.h"

#include <ostream>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    Vector3 mn = min(), mx = max();
    float tmin = 0.0f;
    float tmax = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        if (Mathf::Abs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;  // parallel to and outside this slab
            continue;
        }
        float inv = 1.0f / d;
        float t1 = (mn[i] - o) * inv, t2 = (mx[i] - o) * inv;
        // A negative direction meets the max face first; swapping keeps t1 the entry and t2 the
        // exit, as the narrowing below requires.
        if (t1 > t2) { float t = t1; t1 = t2; t2 = t; }
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return false;
    }
    if (distance) *distance = tmin;
    return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center << ", Extents: " << b.extents;
}

}  // namespace engine
