#pragma once
#include <string_view>

namespace engine {
class Transform;
}

// Paths find objects by name, so two siblings of one name make the second unreachable. Logs a
// warning (naming the tool and the path) when another sibling of t, other than `except`, bears
// t's name; true when one does.
bool WarnIfSiblingNameClash(const engine::Transform* t, const engine::Transform* except, std::string_view tool);
