#pragma once
#include "engine/core/TypeRegistry.h"

namespace engine {

// Padding inside a layout group, in whole canvas units. File form {"left": 10, "top": 5, ...}.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }

    static void Reflect(TypeInfo<RectOffset>& t) {
        t.field("left", &RectOffset::left)
            .field("right", &RectOffset::right)
            .field("top", &RectOffset::top)
            .field("bottom", &RectOffset::bottom);
    }
};

}  // namespace engine
