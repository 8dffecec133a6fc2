/*
 * Prints a Vector2 as (x, y), keeping <ostream> out of the header.
 */
#include "engine/core/Vector2.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
