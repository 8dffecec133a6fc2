#pragma once
#include <vector>

#include "core/bus/NotificationCenter.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

// The garage's fire cans: a burst of flame and the "Fireball" sound on "PlayFire".
class GarageFireCan : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> list;

    void Start() override;
    void PlayFire(NotificationCenter::Notification* n);

    static void Reflect(engine::TypeInfo<GarageFireCan>& t);
};
