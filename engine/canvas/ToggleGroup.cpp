/*
 * Holds the registered toggles and enforces that one being on turns the rest off. Toggle::Set
 * calls NotifyToggleOn, which calls Set on the others with fromGroup true; switching off does not
 * notify the group, so the exchange ends there.
 */
#include "engine/canvas/ToggleGroup.h"

#include <algorithm>

#include "engine/canvas/Toggle.h"
#include "engine/core/Registration.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Null and repeated registrations are ignored.
    if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also sweeps out references that have become empty.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    // Works on a copy, because listeners may enable or disable toggles and so change toggles_
    // during the loop.
    auto toggles = toggles_;
    for (auto& other : toggles)
        if (other && other.get() != t && other->isOn()) other->Set(false, sendCallback, true);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    auto toggles = toggles_;
    // Passing fromGroup as true gets past the rule that keeps one toggle on.
    for (auto& t : toggles)
        if (t && t->isOn()) t->Set(false, sendCallback, true);
}

void ToggleGroup::EnsureValidState() {
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
    auto on = ActiveToggles();
    if (!allowSwitchOff && on.empty() && !toggles_.empty()) {
        toggles_.front()->SetIsOn(true);
        return;
    }
    // The earliest registered toggle that is on stays on; the others go off with events.
    for (size_t i = 1; i < on.size(); ++i) on[i]->Set(false, true, true);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Reflect(TypeInfo<ToggleGroup>& t) {
    t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff).method("EnsureValidState", &ToggleGroup::EnsureValidState);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::ToggleGroup, "ToggleGroup")
