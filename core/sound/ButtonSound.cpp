/*
 * Adds an audio source to its object at start, gives it the assigned clip and registers it with
 * SoundSetting outside the freeze list, so it follows the sound switch but is not silenced by a
 * time freeze.
 */
#include "core/sound/ButtonSound.h"

#include "core/sound/SoundSetting.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registration.h"

ENGINE_COMPONENT(ButtonSound)

void ButtonSound::Start() {
    auto* added = gameObject()->AddComponent<engine::AudioSource>();
    added->playOnAwake = false;
    added->clip = click;
    added->loop = false;
    source = added;
    SoundSetting::AdditionSoundAudio(added, false);
}

void ButtonSound::OnPointerDown(engine::PointerEventData&) {}

void ButtonSound::Reflect(engine::TypeInfo<ButtonSound>& t) {
    t.field("click", &ButtonSound::click).field("source", &ButtonSound::source);
}
