#pragma once
#include <string>

namespace engine {

// A number as messages and labels show it: six significant digits, no trailing zeros
// (0.5, 2, 0.333333, 1e+06), the same on every machine whatever its locale.
std::string NumberText(double value);

// A flag as messages show it: "True" or "False".
inline std::string FlagText(bool value) { return value ? "True" : "False"; }

}  // namespace engine
