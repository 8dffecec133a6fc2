#pragma once
// JSON numbers into C++ numbers without overflow. nlohmann's get<float>() or get<int>() on a
// value such as 1e300 is a cast out of range (undefined behaviour); these refuse it instead.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

// The value as T when it is a number T can hold: whole and in range for integers, in range
// for floats. Empty for anything else.
template <class T, class J>
std::optional<T> JsonNumberAs(const J& j) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!j.is_number()) return std::nullopt;
    using L = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            auto u = j.template get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(L::max())) return std::nullopt;
            return static_cast<T>(u);
        }
        if (j.is_number_integer()) {
            auto i = j.template get<std::int64_t>();
            if (i < 0 ? (!L::is_signed || i < static_cast<std::int64_t>(L::min()))
                      : static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max()))
                return std::nullopt;
            return static_cast<T>(i);
        }
        double d = j.template get<double>();
        const double limit = std::ldexp(1.0, L::digits);  // exact, unlike double(L::max())
        if (!(std::trunc(d) == d) || d >= limit || d < (L::is_signed ? -limit : 0.0)) return std::nullopt;
        return static_cast<T>(d);
    } else {
        double d = j.template get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(L::max())) return std::nullopt;
        return static_cast<T>(d);
    }
}

// The value as T, or the fallback when it is not a number T can hold.
template <class T, class J>
T JsonNumberOr(const J& j, T fallback) {
    auto v = JsonNumberAs<T>(j);
    return v ? *v : fallback;
}

// What a field of type T takes, for messages.
template <class T>
std::string NumberRangeText() {
    using L = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>)
        return "a whole number from " + std::to_string(+L::min()) + " to " + std::to_string(+L::max());
    else if constexpr (std::is_same_v<T, float>)
        return "a number within the range of a float";
    else
        return "a number";
}

}  // namespace engine
