#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Vector2.h"

namespace engine {

class GameObject;

// What the script driver asks of layers it does not know: where an object sits on
// screen (for clicks through the pointer), what text it shows, and a screenshot.
struct ScriptHooks {
    static inline std::function<std::optional<Vector2>(GameObject*)> screenPoint;
    static inline std::function<std::optional<std::string>(GameObject*)> textOf;
    static inline std::function<bool(const std::string& file)> screenshot;
};

}  // namespace engine
