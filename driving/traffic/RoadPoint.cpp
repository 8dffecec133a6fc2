/*
 * Joins waypoint chains when the end of one touches another waypoint, by taking over its next link
 * and destroying its game object.
 */
#include "driving/traffic/RoadPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"

using namespace engine;

bool RoadPoint::Splice(RoadPoint* other) {
    if (!other || other == this || next) return false;
    // With A leading to B, splicing A into B would make B follow itself and hold a car there.
    if (other->next.get() == this) {
        Log::Warning("RoadPoint: " + gameObject()->name + " would become its own next; splice refused");
        return false;
    }
    next = other->next;
    engine::Destroy(other->gameObject());
    return true;
}

void RoadPoint::OnTriggerEnter(Collider* other) {
    if (!other || next) return;
    if (auto* point = other->gameObject()->GetComponent<RoadPoint>()) Splice(point);
}

void RoadPoint::Reflect(TypeInfo<RoadPoint>& t) { t.field("next", &RoadPoint::next); }

ENGINE_COMPONENT(RoadPoint)
