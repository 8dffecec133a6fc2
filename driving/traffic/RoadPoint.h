#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

// A waypoint of a traffic chain. Two waypoints that touch splice their chains: the one with
// no next takes over the other's next and the other goes away.
class RoadPoint : public engine::Behaviour {
public:
    engine::Ref<RoadPoint> next;

    // Splices `other` into this chain; false (nothing changed) when it cannot.
    bool Splice(RoadPoint* other);
    void OnTriggerEnter(engine::Collider* other) override;
    static void Reflect(engine::TypeInfo<RoadPoint>& t);
};
