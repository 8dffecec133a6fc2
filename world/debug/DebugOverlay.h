#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

// The debugging overlay laid over a level: once the level's vehicle (an object with
// `vehicleTag`) is there, it gets the speed viewer ("RigidbodyInfos", by its registered name,
// since the vehicles live above this layer) with its GUI readout switched on.
class DebugOverlay : public engine::Behaviour {
public:
    std::string vehicleTag = "Player";
    std::string viewerType = "RigidbodyInfos";
    bool showGUIInfo = true;

    void Update() override;
    // The viewer put on the vehicle, null until one is.
    engine::Component* viewer() const { return viewer_.get(); }

    static void Reflect(engine::TypeInfo<DebugOverlay>& t);

private:
    engine::Ref<engine::Component> viewer_;
};
