/*
 * Streams a Vector4 as "(x, y, z, w)" under the stream's current number formatting.
 */
#include "engine/core/Vector4.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
