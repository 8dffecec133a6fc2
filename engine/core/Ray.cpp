/*
 * Writes a ray as text, origin first and then direction.
 */
#include "engine/core/Ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const Ray& r) {
    return os << "Origin: " << r.origin << ", Dir: " << r.direction;
}

}  // namespace engine
