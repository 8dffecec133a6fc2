/*
 * Flips the shared switches in SoundSetting on a press, reads them back and updates the matching
 * images. The fields sound and music are copies taken at start and after a press here, so a switch
 * flipped elsewhere does not show until then.
 */
#include "core/sound/EasySetting.h"

#include "core/sound/SoundSetting.h"
#include "engine/canvas/Image.h"
#include "engine/core/Registration.h"

ENGINE_COMPONENT(EasySetting)

void EasySetting::Start() {
    sound = !SoundSetting::MixerMuted();
    music = !SoundSetting::MusicMuted();
    FreashSoundImage();
    FreashMusicImage();
}

// Either pointer may be null and is then skipped. With isHide false only the off image changes: on
// = false enables it, and onObject is left alone.
void EasySetting::Show(bool on, engine::Image* off, engine::GameObject* onObject) {
    if (!isHide) {
        if (off) off->SetEnabled(!on);
        return;
    }
    if (off) off->gameObject()->SetActive(!on);
    if (onObject) onObject->SetActive(on);
}

void EasySetting::FreashSoundImage() { Show(sound, soundOff.get(), soundOn.get()); }
void EasySetting::FreashMusicImage() { Show(music, musicOff.get(), musicOn.get()); }

void EasySetting::OnSound() {
    // Flips the stored switch, not the local copy, which may be out of date.
    SoundSetting::MixerMuted(!SoundSetting::MixerMuted());
    sound = !SoundSetting::MixerMuted();
    FreashSoundImage();
}

void EasySetting::OnMusic() {
    SoundSetting::MusicMuted(!SoundSetting::MusicMuted());
    music = !SoundSetting::MusicMuted();
    FreashMusicImage();
}

void EasySetting::Reflect(engine::TypeInfo<EasySetting>& t) {
    t.field("isHide", &EasySetting::isHide)
        .field("music", &EasySetting::music)
        .field("musicOff", &EasySetting::musicOff)
        .field("musicOn", &EasySetting::musicOn)
        .field("sound", &EasySetting::sound)
        .field("soundOff", &EasySetting::soundOff)
        .field("soundOn", &EasySetting::soundOn)
        .method("OnSound", &EasySetting::OnSound)
        .method("OnMusic", &EasySetting::OnMusic)
        .method("FreashSoundImage", &EasySetting::FreashSoundImage)
        .method("FreashMusicImage", &EasySetting::FreashMusicImage);
}
