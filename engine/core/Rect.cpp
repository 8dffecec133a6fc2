/*
 * Writes a rectangle's stored corner and size as text, keeping negative sizes unchanged.
 */
#include "engine/core/Rect.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ')';
}

}  // namespace engine
