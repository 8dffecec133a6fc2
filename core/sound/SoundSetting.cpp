/*
 * Stores the two switches as volumes in AudioLayer and carries each change over to the registered
 * audio sources. Sources join through the Addition calls, which bring them to the current mute
 * state. Update compares the static freeze flag with the time manager and mutes or wakes the
 * freeze list when they differ. Toggle events arrive in OnSound and OnMusic, while the button
 * handlers flip a switch and then refresh the listed panels; a shared counter keeps that refresh
 * from feeding back into the switches.
 */
#include "core/sound/SoundSetting.h"

#include <algorithm>
#include <sstream>

#include "core/time/TimeManager.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

using engine::AudioLayer;
using engine::AudioSource;
using engine::Log;
using engine::PlaylistController;
using engine::Ref;
using engine::SoundGroups;

ENGINE_COMPONENT(SoundSetting)

namespace {

std::string RealTime() {
    std::ostringstream out;
    out << engine::Time::realtimeSinceStartup();
    return out.str();
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Showing the switches on the toggles raises their change events. Handlers reached that way
// (a toggle also bound to a button handler, several panels) would flip the switch back and
// forth without end; while the toggles are refreshed those events only show.
int g_refreshing = 0;
// Counts instead of setting a flag, so when one refresh runs inside another, the end of the inner
// one leaves the guard up until the outer one is done.
struct Refreshing {
    Refreshing() { ++g_refreshing; }
    ~Refreshing() { --g_refreshing; }
};

// The registries are static: a fresh world (tests, shut-down) starts them empty again.
const int g_SoundSettingResetHook = engine::GameLoop::AddResetHook([] {
    SoundSetting::soundSettingList.clear();
    SoundSetting::additionSoundList.clear();
    SoundSetting::additionSoundMuteInTimeFreezeList.clear();
    SoundSetting::additionMusicList.clear();
    SoundSetting::preNotMuteTimeFreeze = false;
    SoundSetting::TimeFreezeChecker = nullptr;
});

}  // namespace

// ---- switches ----

bool SoundSetting::MixerMuted() { return AudioLayer::HasMixerVolume() && AudioLayer::MixerVolume() == 0; }

void SoundSetting::MixerMuted(bool value) {
    // The volume serves as a plain on/off value: a stored 0.5 counts as on, and a call with false
    // rewrites it as 1.
    AudioLayer::SetMixerVolume(value ? 0.0f : 1.0f);
    ToggleMute(additionSoundList, value);
    // Switching the sound on during a freeze leaves the freeze list muted until the freeze ends.
    if (value || !IsTimeFreeze()) ToggleMute(additionSoundMuteInTimeFreezeList, value);
}

bool SoundSetting::MusicMuted() { return AudioLayer::HasMusicVolume() && AudioLayer::MusicVolume() == 0; }

void SoundSetting::MusicMuted(bool value) {
    AudioLayer::SetMusicVolume(value ? 0.0f : 1.0f);
    ToggleMute(additionMusicList, MusicMuted());
    if (value) PlaylistController::PauseAllPlaylists();
    else PlaylistController::UnpauseAllPlaylists();
}

bool SoundSetting::IsTimeFreeze() { return TimeManager::IsTimeFreeze(); }

// ---- registries ----

void SoundSetting::AdditionSoundAudio(AudioSource* source, bool muteInTimeFreeze) {
    // The checker must exist before a source can depend on it: in a scene without a settings panel
    // nothing else here would run Update and notice the freeze.
    CheckTimeFreezeCheckerManager();
    if (muteInTimeFreeze) {
        // A source that joins while the list is held silent for a freeze joins it silent too;
        // the end of the freeze wakes it with the rest.
        AddToList(additionSoundMuteInTimeFreezeList, source, MixerMuted() || preNotMuteTimeFreeze);
    } else {
        AddToList(additionSoundList, source, MixerMuted());
    }
}

void SoundSetting::AdditionSoundAudio(const std::vector<AudioSource*>& sources, bool muteInTimeFreeze) {
    CheckTimeFreezeCheckerManager();
    if (muteInTimeFreeze) AddToList(additionSoundMuteInTimeFreezeList, sources, MixerMuted() || preNotMuteTimeFreeze);
    else AddToList(additionSoundList, sources, MixerMuted());
}

void SoundSetting::AdditionMusicAudio(AudioSource* source) { AddToList(additionMusicList, source, MusicMuted()); }

void SoundSetting::AdditionMusicAudio(const std::vector<AudioSource*>& sources) {
    AddToList(additionMusicList, sources, MusicMuted());
}

void SoundSetting::ToggleMute(SourceList& list, bool mute) {
    // Pausing or unpausing never touches the lists, but a copy keeps this safe if that changes.
    SourceList copy = list;
    // Sources already in the wanted state are skipped whole. Switching on twice therefore does not
    // unpause a source that was paused for another reason while unmuted.
    for (auto& ref : copy) {
        AudioSource* source = ref.get();
        if (!source || source->mute == mute) continue;
        source->mute = mute;
        if (mute && source->isPlaying()) source->Pause();
        else if (!mute && !source->isPlaying()) source->UnPause();
    }
}

void SoundSetting::AddToList(SourceList& list, AudioSource* source, bool mute) {
    // The lists are static and outlive scenes, so entries whose source is gone are dropped at each
    // registration; otherwise they would pile up.
    RemoveNullElement(list);
    if (!source) {
        Log::Warning("SoundSetting: an empty audio source was not registered");
        return;
    }
    // Registering the same source again keeps a single entry but still sets its mute flag. Only
    // the flag is set here; the group form below also pauses or unpauses.
    if (std::find(list.begin(), list.end(), source) == list.end()) list.emplace_back(source);
    source->mute = mute;
}

void SoundSetting::AddToList(SourceList& list, const std::vector<AudioSource*>& sources, bool mute) {
    RemoveNullElement(list);
    // Holds the sources of this call, including those listed before, so the state is applied to
    // the given group and the rest of the list is left alone. Null entries are passed over without
    // a warning.
    SourceList added;
    for (AudioSource* source : sources) {
        if (!source) continue;
        if (std::find(list.begin(), list.end(), source) == list.end()) list.emplace_back(source);
        added.emplace_back(source);
    }
    ToggleMute(added, mute);
}

void SoundSetting::RemoveNullElement(SourceList& list) {
    std::erase_if(list, [](const Ref<AudioSource>& s) { return !s; });
}

// Keeps one instance alive across scene loads so that its Update goes on following the freeze. It
// is a SoundSetting without toggles, so FreshState has nothing to set on it. Init calls this too,
// and the pointer test ends that call once the checker is known.
void SoundSetting::CheckTimeFreezeCheckerManager() {
    if (TimeFreezeChecker) return;
    engine::GameObject* go = engine::GameObject::Create("SoundsTimeFreezeChecker");
    TimeFreezeChecker = go->AddComponent<SoundSetting>();
    engine::DontDestroyOnLoad(go);
}

void SoundSetting::CheckTimeScaleAdditionMixerMuted() {
    // The flag keeps its old value while the sound is off, and Update catches up later. Example: a
    // freeze begins with the sound off and the flag false; the sound goes on and the list stays
    // muted; the next Update sets the flag to true, and the end of the freeze then wakes the list.
    if (MixerMuted()) return;  // the list is muted already
    preNotMuteTimeFreeze = IsTimeFreeze();
    ToggleMute(additionSoundMuteInTimeFreezeList, preNotMuteTimeFreeze);
}

// ---- playing through the audio layer ----

void SoundSetting::PlaySound(const std::string& sType, float volume, float pitch, float delay) {
    if (sType.empty()) return;
    SoundGroups::Play(sType, volume, pitch, delay);
}

void SoundSetting::PlaySound(const std::string& sType, const engine::Vector3&, engine::Transform* parent,
                             float volume, float pitch, float delay) {
    if (sType.empty()) return;
    SoundGroups::Play(sType, volume, pitch, delay, parent);
}

void SoundSetting::PlaySoundDelay(const std::string& sType, float delay) { PlaySound(sType, 1, 1, delay); }

// Gives null for an empty name, so callers must test the result before using it.
AudioSource* SoundSetting::PlaySoundWithReturn(const std::string& sType, float pitch) {
    if (sType.empty()) return nullptr;
    return SoundGroups::Play(sType, 1, pitch);
}

void SoundSetting::StopSound(const std::string& sType) { SoundGroups::Stop(sType); }

void SoundSetting::FadeOutAllOfSound(const std::string& sType, float fadeTime) { SoundGroups::FadeOut(sType, fadeTime); }

void SoundSetting::PlayMusic(const std::string& playlistName, float delayTime, bool ignoreTimeScale) {
    if (playlistName.empty()) return;
    if (delayTime <= 0) {
        StartPlaylist(playlistName);
        return;
    }
    // The name is captured by value because the call runs after this function has returned, when
    // the caller's string may be gone. Which playlist is already playing is checked when the delay
    // ends, not now.
    engine::Tween::DelayedCall(delayTime, [playlistName] { StartPlaylist(playlistName); }, ignoreTimeScale);
}

void SoundSetting::StartPlaylist(const std::string& playlistName) {
    // A playlist starts when nothing is playing or when another one is. With "Cover" playing, a
    // request for "Cover" does not restart it.
    if (!PlaylistController::IsPlaying()) {
        PlaylistController::StartPlaylist(playlistName);
    } else if (PlaylistController::CurrentPlaylistName() != playlistName) {
        PlaylistController::StartPlaylist(playlistName);
    }
    // Music switched off: the new song waits, paused, for the switch as muted music always does.
    if (MusicMuted()) PlaylistController::PauseAllPlaylists();
}

void SoundSetting::PauseMusic() { PlaylistController::PauseAllPlaylists(); }
void SoundSetting::ResumeMusic() { PlaylistController::UnpauseAllPlaylists(); }
void SoundSetting::StopMusic() { PlaylistController::StopAllPlaylists(); }

// ---- instance ----

void SoundSetting::Start() {
    // The checker lists itself here like a panel does. Entries of destroyed instances stay until
    // ForceAllFreshState removes them.
    soundSettingList.emplace_back(this);
    Init();
}

void SoundSetting::Init() {
    // Init is also exposed by name and can be called apart from Start. A second pass would add the
    // listeners again and handle each toggle change twice.
    if (hasInit) return;
    CheckTimeFreezeCheckerManager();
    hasInit = true;
    if (addChangeEventListener) {
        // The toggles may outlive this panel: the listeners check that it still exists.
        Ref<SoundSetting> self(this);
        if (engine::Toggle* t = sound.get())
            t->onValueChanged.AddListener([self](bool ison) {
                if (SoundSetting* s = self.get()) s->OnSound(ison);
            });
        if (engine::Toggle* t = music.get())
            t->onValueChanged.AddListener([self](bool ison) {
                if (SoundSetting* s = self.get()) s->OnMusic(ison);
            });
    }
    // The listeners are attached by now, so setting the toggles can call them; the guard inside
    // FreshState makes OnSound and OnMusic ignore those events.
    FreshState();
    FreshStaticList();
}

void SoundSetting::FreshState() {
    // Lives to the end of the function, so both SetIsOn calls fall under the guard.
    Refreshing refreshing;
    const std::string& name = gameObject()->name;
    if (debugLog) Log::Error(name + " -> FreshState " + RealTime(), this);
    if (engine::Toggle* t = sound.get()) {
        bool value = !MixerMuted();
        t->SetIsOn(value);
        if (debugLog)
            Log::Error(name + " -> sound toggle item (" + t->gameObject()->name + ") -> set isOn " + TrueFalse(value) +
                           " -> " + RealTime(),
                       this);
    }
    if (engine::Toggle* t = music.get()) {
        bool value = !MusicMuted();
        t->SetIsOn(value);
        if (debugLog)
            Log::Error(name + " -> music toggle item (" + t->gameObject()->name + ") -> set isOn " + TrueFalse(value) +
                           " -> " + RealTime(),
                       this);
    }
}

void SoundSetting::FreshStaticList() {
    // These point at the static vectors themselves, so they show the live contents and stay valid
    // when the lists grow.
    viewAdditionSoundList = &additionSoundList;
    viewAdditionSoundMuteInTimeFreezeList = &additionSoundMuteInTimeFreezeList;
    viewAdditionMusicList = &additionMusicList;
}

void SoundSetting::ForceAllFreshState() {
    std::erase_if(soundSettingList, [](const Ref<SoundSetting>& s) { return !s; });
    // SetIsOn can run listeners, and one that starts another panel would append to the list during
    // the loop. The copy avoids that, and each entry is tested again in case its panel has gone
    // meanwhile.
    auto copy = soundSettingList;
    for (auto& s : copy)
        if (SoundSetting* setting = s.get()) setting->FreshState();
}

// Takes the state from the toggle instead of flipping the switch, so a repeated event with the
// same value ends in the same state.
void SoundSetting::OnSound(bool ison) {
    if (g_refreshing) return;
    if (debugLog)
        Log::Error(gameObject()->name + " -> OnSound set isOn " + TrueFalse(ison) + " -> " + RealTime(), this);
    MixerMuted(!ison);
}

void SoundSetting::OnMusic(bool ison) {
    if (g_refreshing) return;
    if (debugLog)
        Log::Error(gameObject()->name + " -> OnMusic set isOn " + TrueFalse(ison) + " -> " + RealTime(), this);
    MusicMuted(!ison);
}

// For callers that carry no state: flips the stored switch, then refreshes the listed panels so
// that their toggles agree with it.
void SoundSetting::OnSoundToggle() {
    if (g_refreshing) return;
    MixerMuted(!MixerMuted());
    ForceAllFreshState();
}

void SoundSetting::OnMusicToggle() {
    if (g_refreshing) return;
    MusicMuted(!MusicMuted());
    ForceAllFreshState();
}

void SoundSetting::CheckAudioLayer() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    std::string current = active ? active->name : std::string();
    // While the layer is alive only the scene name is tracked. Example: nowScene starts empty, so
    // the first frame in a named scene finds no layer and a new name, fetches the instance and
    // applies both switches; the next frame returns here.
    if (audioLayer) {
        nowScene = current;
        return;
    }
    // Allows one lookup per change of scene name, even if no layer was found. Without it the
    // volumes and lists would be written again every frame.
    if (current == nowScene) return;
    nowScene = current;
    audioLayer = AudioLayer::Instance();
    // A newly loaded scene's audio follows the switches.
    MusicMuted(MusicMuted());
    MixerMuted(MixerMuted());
}

void SoundSetting::Update() {
    // The flag is shared by all instances: with the sound on, the first one to notice a change
    // updates it and the others find nothing left to do.
    if (preNotMuteTimeFreeze != IsTimeFreeze()) CheckTimeScaleAdditionMixerMuted();
    CheckAudioLayer();
}

void SoundSetting::Reflect(engine::TypeInfo<SoundSetting>& t) {
    t.field("debugLog", &SoundSetting::debugLog)
        .field("addChangeEventListener", &SoundSetting::addChangeEventListener)
        .field("music", &SoundSetting::music)
        .field("sound", &SoundSetting::sound)
        .field("nowScene", &SoundSetting::nowScene)
        .method("Init", &SoundSetting::Init)
        .method("FreshState", &SoundSetting::FreshState)
        .method("FreshStaticList", &SoundSetting::FreshStaticList)
        .method("ForceAllFreshState", &SoundSetting::ForceAllFreshState)
        .method("OnSound", &SoundSetting::OnSound)
        .method("OnMusic", &SoundSetting::OnMusic)
        .method("OnSoundToggle", &SoundSetting::OnSoundToggle)
        .method("OnMusicToggle", &SoundSetting::OnMusicToggle)
        .method("CheckAudioLayer", &SoundSetting::CheckAudioLayer);
}
