/*
 * Plays two looping sources at once and shifts volume between them, with the throttle choosing the
 * direction of the fade. Start creates both sources, and Update does nothing without them. Under
 * throttle the mix follows the running pitch; otherwise it drifts back to idle.
 */
#include "driving/vehicles/AudioCtrl.h"

#include "core/sound/SoundSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

void AudioCtrl::Start() {
    auto make = [&](AudioClip* clip) {
        AudioSource* s = gameObject()->AddComponent<AudioSource>();
        SoundSetting::AdditionSoundAudio(s, true);
        s->clip = clip;
        s->SetSpatialBlend(0.5f);
        s->loop = true;
        s->Play();
        return s;
    };
    motoSound = make(lowClip.get());
    runSound = make(hightClip.get());
    motoSound->SetPitch(motoPitch);
    car = GetComponent<VehicleController>();
}

void AudioCtrl::Update() {
    if (!motoSound || !runSound) return;
    float step = Time::deltaTime();
    bool throttle = car && VehicleController::ReadAxis(car->ThrottleAxisName) != 0;
    if (throttle) {
        float speed = car->rigibody ? car->rigibody->velocity().magnitude() : 0.f;
        // With the default maxPitch of 0.6, a speed of 3 gives pitch 0.3 and aims at an even mix;
        // from 6 upward the running loop takes it all.
        pitch = Mathf::Clamp(speed * 0.1f, 0.f, maxPitch);
        float share = maxPitch > 0 ? pitch / maxPitch : 0.f;
        runSound->SetVolume(Mathf::MoveTowards(runSound->volume(), share, step));
        motoSound->SetVolume(Mathf::MoveTowards(motoSound->volume(), 1 - share, step));
    } else {
        motoSound->SetVolume(Mathf::MoveTowards(motoSound->volume(), 1, step));
        runSound->SetVolume(Mathf::MoveTowards(runSound->volume(), 0, step));
        // Pitch falls gradually here, at 1 per second, but jumps straight to its speed-based value
        // under throttle.
        pitch = Mathf::MoveTowards(pitch, 0, step);
    }
    runSound->SetPitch(pitch);
    // At zero time scale the step is zero too, so the fades cannot silence anything and the
    // volumes are cut directly.
    if (Time::timeScale() == 0) {
        motoSound->SetVolume(0);
        runSound->SetVolume(0);
    }
}

void AudioCtrl::Reflect(TypeInfo<AudioCtrl>& t) {
    t.field("lowClip", &AudioCtrl::lowClip)
        .field("hightClip", &AudioCtrl::hightClip)
        .field("motoPitch", &AudioCtrl::motoPitch)
        .field("maxPitch", &AudioCtrl::maxPitch)
        .field("motoSound", &AudioCtrl::motoSound)
        .field("runSound", &AudioCtrl::runSound)
        .field("car", &AudioCtrl::car)
        .field("pitch", &AudioCtrl::pitch);
}

ENGINE_COMPONENT(AudioCtrl)
