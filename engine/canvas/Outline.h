#pragma once
#include "engine/canvas/Shadow.h"

namespace engine {

// A shadow in four directions around a graphic.
class Outline : public Shadow {
public:
    static void Reflect(TypeInfo<Outline>& t);
};

}  // namespace engine
