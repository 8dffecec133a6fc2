/*
 * Starts the playlist named by MusicName once delayTime has passed after Start.
 */
#include "core/sound/BGMStayCtrl.h"

#include "core/sound/SoundSetting.h"
#include "engine/core/Registration.h"

ENGINE_COMPONENT(BGMStayCtrl)

void BGMStayCtrl::Start() { Invoke("PlayBGM", delayTime); }

void BGMStayCtrl::PlayBGM() { SoundSetting::StartPlaylist(MusicName); }

void BGMStayCtrl::Reflect(engine::TypeInfo<BGMStayCtrl>& t) {
    // The method name registered here has to equal the text Start gives Invoke.
    t.field("MusicName", &BGMStayCtrl::MusicName)
        .field("delayTime", &BGMStayCtrl::delayTime)
        .method("PlayBGM", &BGMStayCtrl::PlayBGM);
}
