#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Transform.h"

// Shakes the scale of a list of icons one after another (the garage's stunt list).
class ShakeItem : public engine::Behaviour {
public:
    float duration = 1;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    float shakeDelay = 0;
    float itemDelayOffset = 0.25f;
    std::vector<engine::Ref<engine::Transform>> items;

    // Resets, then item i starts shaking shakeDelay + itemDelayOffset x i seconds later.
    void ShakeItems();
    // Stops every shake; scales back to one.
    void ResetItems();

    static void Reflect(engine::TypeInfo<ShakeItem>& t);
};
