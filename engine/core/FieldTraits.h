/*
 * Gives enumerations a table of names and converts between value and text with it.
 * ENGINE_ENUM_NAMES specialises EnumTraits for one enumeration; EnumName and EnumParse test
 * hasNames at compile time, so an enumeration without a table still prints as a number but never
 * parses.
 */
#pragma once
// Enumeration name tables, and the declarations of the field conversions. Light enough for any
// header; the conversions themselves are in engine/core/Reflection.h (for the files that define
// Reflect, through engine/core/Registration.h).
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// Belongs at global scope, because it specialises engine::EnumTraits by its qualified name. The
// arguments are {"name", value} pairs.
#define ENGINE_ENUM_NAMES(E, ...)                                                      \
    template <>                                                                        \
    struct engine::EnumTraits<E> {                                                     \
        static constexpr bool hasNames = true;                                         \
        static const std::vector<std::pair<std::string, E>>& names() {                 \
            static const std::vector<std::pair<std::string, E>> table = {__VA_ARGS__}; \
            return table;                                                              \
        }                                                                              \
    };

// When two names share a value, the one listed first is returned.
template <class E>
std::string EnumName(E value) {
    if constexpr (EnumTraits<E>::hasNames) {
        for (auto& [n, v] : EnumTraits<E>::names())
            if (v == value) return n;
    }
    return std::to_string(static_cast<long long>(value));
}

// The match is exact, including case. A number printed by EnumName for an unnamed value does not
// parse back.
template <class E>
std::optional<E> EnumParse(std::string_view text) {
    if constexpr (EnumTraits<E>::hasNames) {
        for (auto& [n, v] : EnumTraits<E>::names())
            if (n == text) return v;
    }
    return std::nullopt;
}

template <class S>
concept HasReflect = requires(TypeInfo<S>& t) { S::Reflect(t); };

}  // namespace engine
