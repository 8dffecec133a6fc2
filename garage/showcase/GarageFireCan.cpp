/*
 * Plays every wired particle system and one "Fireball" sound when the notification bus calls
 * PlayFire, which Start registers under the name Reflect gives the method.
 */
#include "garage/showcase/GarageFireCan.h"

#include "engine/audio/SoundGroups.h"
#include "engine/core/Registration.h"

using namespace engine;

void GarageFireCan::Start() {
    if (auto* bus = NotificationCenter::DefaultCenter()) bus->AddObserver(this, "PlayFire");
}

void GarageFireCan::PlayFire(NotificationCenter::Notification*) {
    for (const auto& p : list)
        if (p) p->Play();
    SoundGroups::Play("Fireball");
}

void GarageFireCan::Reflect(TypeInfo<GarageFireCan>& t) {
    t.field("list", &GarageFireCan::list).method("PlayFire", &GarageFireCan::PlayFire);
}

ENGINE_COMPONENT(GarageFireCan)
