/*
 * Formats into a stack buffer; %g output such as -1.79769e+308 fits its 32 bytes.
 */
#include "engine/core/NumberText.h"

#include <cstdio>

namespace engine {

std::string NumberText(double value) {
    char buffer[32];
    int n = std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace engine
