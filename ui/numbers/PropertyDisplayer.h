/*
 * Declares a display that shows up to three values of a property against a common full value.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

class ProcessBar;

// Three gauges of one property (current, target, max), each value a share of fullValue.
class PropertyDisplayer : public engine::Behaviour {
public:
    // The divisor for all three gauges. At 0 they keep their level and an error is logged.
    float fullValue = 1;
    // Each gauge is optional; an unset one is skipped.
    engine::Ref<ProcessBar> max;
    engine::Ref<ProcessBar> target;
    engine::Ref<ProcessBar> current;

    void Fill(float currentValue);
    void Fill(ProcessBar* bar, float value);
    void Fill(float currentValue, float targetValue);
    void Fill(float currentValue, float targetValue, float maxValue);

    // The list overloads skip null entries.
    static void Fill(const std::vector<PropertyDisplayer*>& displayer, float currentValue);
    static void Fill(const std::vector<PropertyDisplayer*>& displayer, float currentValue, float targetValue);
    static void Fill(const std::vector<PropertyDisplayer*>& displayer, float currentValue, float targetValue,
                     float maxValue);

    static void Reflect(engine::TypeInfo<PropertyDisplayer>& t);
};
