#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hud {

// A number in a fixed-point format such as "f0" or "f1" (digits after the point); any other
// format reads as "f0".
inline std::string Fixed(float value, const std::string& format) {
    int digits = 0;
    if (format.size() >= 2 && (format[0] == 'f' || format[0] == 'F')) digits = std::atoi(format.c_str() + 1);
    if (digits < 0 || digits > 9) digits = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(value));
    return buf;
}

// Minutes and seconds of a clock, both at least two digits: 125.7 -> "02:05".
inline std::string MinutesSeconds(float seconds) {
    if (!(seconds > 0)) seconds = 0;
    int m = static_cast<int>(seconds / 60);
    int s = static_cast<int>(seconds - 60.0f * static_cast<float>(m));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", m, s);
    return buf;
}

}  // namespace hud
