#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

// The debugging overlay laid over a level. Once the level's vehicle (an object with
// `vehicleTag`) is there, it gets the speed viewer (`viewerType`, by its registered name, since
// vehicles live above this layer) with its readout on. Each link fills a reference field of a
// component under the overlay with an object of the level, found by name once it exists, so
// the overlay's test panels reach the level they lie over. A screen can carry one without a
// viewer (an empty `viewerType`) just to link its parts to a placed resource.
class DebugOverlay : public engine::Behaviour {
public:
    struct Link {
        std::string component;  // type name of a component under the overlay
        std::string field;      // its reference field
        std::string source;     // name or path of the level's object
        std::string sourceComponent;  // a registered type on it to link instead of the object
        bool done = false;
        static void Reflect(engine::TypeInfo<Link>& t);
    };

    std::string vehicleTag = "Player";
    std::string viewerType = "RigidbodyInfos";
    bool showGUIInfo = true;
    std::vector<Link> links;

    void Update() override;
    // The viewer put on the vehicle, null until one is.
    engine::Component* viewer() const { return viewer_.get(); }

    static void Reflect(engine::TypeInfo<DebugOverlay>& t);

private:
    void AttachViewer();
    void Bind(Link& link);
    engine::Ref<engine::Component> viewer_;
    bool viewerFailed_ = false;
};
