#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"

namespace engine {
class AudioLayer;
class AudioSource;
class Toggle;
}  // namespace engine

// The game's sound and music switches over the audio layer. The switches are the layer's
// persistent mixer and music volumes (0 = off, 1 = on). Extra audio sources that do not play
// through the layer (engine loops, click sources, jingles) register here to follow the switches;
// those registered for the time freeze also fall silent while time is frozen.
class SoundSetting : public engine::Behaviour {
public:
    using SourceList = std::vector<engine::Ref<engine::AudioSource>>;

    bool debugLog = false;
    bool addChangeEventListener = true;
    engine::Ref<engine::Toggle> music;  // on = music audible
    engine::Ref<engine::Toggle> sound;  // on = sound audible

    static inline std::vector<engine::Ref<SoundSetting>> soundSettingList;
    static inline SourceList additionSoundList;
    static inline SourceList additionSoundMuteInTimeFreezeList;
    static inline SourceList additionMusicList;

    engine::Ref<engine::AudioLayer> audioLayer;
    // The three static lists, for inspection.
    SourceList* viewAdditionSoundList = nullptr;
    SourceList* viewAdditionSoundMuteInTimeFreezeList = nullptr;
    SourceList* viewAdditionMusicList = nullptr;

    bool hasInit = false;
    static inline bool preNotMuteTimeFreeze = false;
    static inline engine::Ref<SoundSetting> TimeFreezeChecker;
    std::string nowScene;

    // True when the stored volume exists and is 0; an unset volume is not muted.
    static bool MixerMuted();
    static void MixerMuted(bool value);
    static bool MusicMuted();
    static void MusicMuted(bool value);
    static bool IsTimeFreeze();

    static void AdditionSoundAudio(engine::AudioSource* source, bool muteInTimeFreeze);
    static void AdditionSoundAudio(const std::vector<engine::AudioSource*>& sources, bool muteInTimeFreeze);
    static void AdditionMusicAudio(engine::AudioSource* source);
    static void AdditionMusicAudio(const std::vector<engine::AudioSource*>& sources);
    static void ToggleMute(SourceList& list, bool mute);
    static void AddToList(SourceList& list, engine::AudioSource* source, bool mute);
    static void AddToList(SourceList& list, const std::vector<engine::AudioSource*>& sources, bool mute);
    static void RemoveNullElement(SourceList& list);
    static void CheckTimeFreezeCheckerManager();
    static void CheckTimeScaleAdditionMixerMuted();

    static void PlaySound(const std::string& sType, float volume = 1, float pitch = 1, float delay = 0);
    static void PlaySound(const std::string& sType, const engine::Vector3& sposition, engine::Transform* parent,
                          float volume = 1, float pitch = 1, float delay = 0);
    static void PlaySoundDelay(const std::string& sType, float delay);
    static engine::AudioSource* PlaySoundWithReturn(const std::string& sType, float pitch = 1);
    static void StopSound(const std::string& sType);
    static void FadeOutAllOfSound(const std::string& sType, float fadeTime);
    static void PlayMusic(const std::string& playlistName, float delayTime = 0, bool ignoreTimeScale = true);
    static void StartPlaylist(const std::string& playlistName);
    static void PauseMusic();
    static void ResumeMusic();
    static void StopMusic();

    void Init();
    void FreshState();
    void FreshStaticList();
    void ForceAllFreshState();
    void OnSound(bool ison);
    void OnMusic(bool ison);
    void OnSoundToggle();
    void OnMusicToggle();
    void CheckAudioLayer();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<SoundSetting>& t);
};
