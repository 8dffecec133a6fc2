/*
 * Turns the values of one property into gauge levels by dividing them by fullValue. The overloads
 * taking one, two or three values send each value with its gauge to the ProcessBar overload, which
 * alone does the division. The vector overloads repeat such a call on each displayer in a list.
 */
#include "ui/numbers/PropertyDisplayer.h"

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "ui/numbers/ProcessBar.h"

ENGINE_COMPONENT(PropertyDisplayer)

void PropertyDisplayer::Fill(ProcessBar* bar, float value) {
    // A gauge left unset is skipped silently, and before fullValue is looked at, so it logs
    // nothing.
    if (!bar) return;
    if (fullValue == 0) {
        engine::Log::Error("PropertyDisplayer: fullValue is 0; the gauge keeps its level", this);
        return;
    }
    // With fullValue 120, a value of 30 gives a level of 0.25. The share is passed on unclamped:
    // 150 gives 1.25.
    bar->Fill(value / fullValue);
}

void PropertyDisplayer::Fill(float currentValue) { Fill(current.get(), currentValue); }

void PropertyDisplayer::Fill(float currentValue, float targetValue) {
    Fill(current.get(), currentValue);
    Fill(target.get(), targetValue);
}

void PropertyDisplayer::Fill(float currentValue, float targetValue, float maxValue) {
    Fill(current.get(), currentValue);
    Fill(target.get(), targetValue);
    Fill(max.get(), maxValue);
}

void PropertyDisplayer::Fill(const std::vector<PropertyDisplayer*>& displayer, float currentValue) {
    for (PropertyDisplayer* d : displayer)
        if (d) d->Fill(currentValue);
}

void PropertyDisplayer::Fill(const std::vector<PropertyDisplayer*>& displayer, float currentValue, float targetValue) {
    for (PropertyDisplayer* d : displayer)
        if (d) d->Fill(currentValue, targetValue);
}

void PropertyDisplayer::Fill(const std::vector<PropertyDisplayer*>& displayer, float currentValue, float targetValue,
                             float maxValue) {
    for (PropertyDisplayer* d : displayer)
        if (d) d->Fill(currentValue, targetValue, maxValue);
}

void PropertyDisplayer::Reflect(engine::TypeInfo<PropertyDisplayer>& t) {
    // Fill is overloaded, so the cast is needed to pick the one-value member for the method entry.
    t.field("fullValue", &PropertyDisplayer::fullValue)
        .field("max", &PropertyDisplayer::max)
        .field("target", &PropertyDisplayer::target)
        .field("current", &PropertyDisplayer::current)
        .method("Fill", static_cast<void (PropertyDisplayer::*)(float)>(&PropertyDisplayer::Fill));
}
