/*
 * Translates between key codes and their two names, using a table built from the same macro list
 * as the enum, so that a code is directly the index of its names. Name lookup scans the table; the
 * other two functions index it after a range check.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {

struct KeyNames {
    std::string_view name;
    std::string_view input;
};

constexpr std::array<KeyNames, kKeyCodeCount> kNames = {{
    {"None", ""},
#define ENGINE_KEY_NAMES(name, input) {#name, input},
    ENGINE_KEY_CODES(ENGINE_KEY_NAMES)
#undef ENGINE_KEY_NAMES
}};

// Folds only ASCII A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool InRange(KeyCode key) {
    int i = static_cast<int>(key);
    return i > 0 && i < kKeyCodeCount;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    // Starts past the None entry, whose code is also the failure result.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        if (EqualsIgnoreCase(name, kNames[i].name) || EqualsIgnoreCase(name, kNames[i].input))
            return static_cast<KeyCode>(i);
    }
    return KeyCode::None;
}

std::string KeyCodeName(KeyCode key) {
    return std::string(InRange(key) ? kNames[static_cast<int>(key)].name : kNames[0].name);
}

std::string KeyInputName(KeyCode key) {
    return InRange(key) ? std::string(kNames[static_cast<int>(key)].input) : std::string();
}

}  // namespace engine
