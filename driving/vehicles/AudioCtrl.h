#pragma once
#include "driving/vehicles/VehicleController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

// The engine sound of a vehicle on the simple controller: an idle loop and a running loop
// whose pitch follows the speed, cross-faded by the throttle; silent while the game is paused.
class AudioCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::AudioClip> lowClip;
    engine::Ref<engine::AudioClip> hightClip;
    float motoPitch = 0.6f;
    float maxPitch = 0.6f;
    engine::Ref<engine::AudioSource> motoSound;
    engine::Ref<engine::AudioSource> runSound;
    engine::Ref<VehicleController> car;
    float pitch = 0;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeInfo<AudioCtrl>& t);
};
