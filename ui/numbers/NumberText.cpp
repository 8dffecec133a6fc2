/*
 * Converts between display text and int, replacing unusable input with a fallback value instead of
 * throwing.
 */
#include "ui/numbers/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"

namespace numbertext {

int ReadInt(const std::string& text, const engine::Object* context) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (begin != std::string::npos) {
        const char* first = text.data() + begin;
        const char* last = text.data() + end + 1;
        // std::from_chars does not accept a leading plus sign, so it is skipped.
        if (*first == '+') ++first;
        int value = 0;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // The whole trimmed text must be consumed: "12a" fails, and so does a number too large for
        // int.
        if (ec == std::errc() && ptr == last) return value;
    }
    engine::Log::Error("number display: \"" + text + "\" is not a whole number; 0 is used", context);
    return 0;
}

int Truncate(double value) {
    if (std::isnan(value)) return 0;
    // Limits are tested before the cast, because converting an out-of-range double to int is
    // undefined.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace numbertext
