/*
 * Holds the panel's control references together with its own state: the scanned folder and file
 * list, the chosen video and the playback speed. The two text-field handlers defined here only
 * store what was typed; scanning and loading are separate calls.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace PromotSystem {
class PromotVideoPlayer;
}
namespace engine {
class Button;
class InputField;
class Text;
class Toggle;
class VideoPlayer;
}  // namespace engine

// Video test panel over the promotion video player: the video files of a folder as buttons,
// the chosen one played, and the player's state, speed, loop and mute shown.
class MedaiPlayerTestDemo : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> folderInputField;
    // Compared with the lower-cased extension, without a dot.
    std::vector<std::string> videoFormats{"mp4"};
    // Stored without a trailing slash by ScanVideoFile; Start overwrites this initial value with
    // the cache folder.
    std::string videoFolder = "/storage/emulated/0/DCIM/Camera/Video";
    // Bare file names, sorted; entry i belongs to buttons[i].
    std::vector<std::string> videoFiles;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Toggle> videoSoundMute;
    std::vector<engine::Ref<engine::Button>> buttons;
    float currentSpeed = 1;
    std::vector<float> speedList{0.5f, 1, 2, 4};
    engine::Ref<engine::InputField> videoFileInputField;
    // LoadVideo replaces this with the path it was given.
    std::string currentVideoName = "4_sample.mp4";
    engine::Ref<PromotSystem::PromotVideoPlayer> videoPlayer;
    engine::Ref<engine::VideoPlayer> scrMedia;
    engine::Ref<engine::Text> stateInfoText;

    void Start() override;
    void Update() override;

    void ScanVideoFile(std::string folder);
    void ChangeToStreamFolder();
    void ChangeToCacheDir();
    void OnPlayVideoButtonClick(engine::Button* button);
    void LoadVideo(const std::string& videoName);
    void ToggleInverseLoop();
    void NextSpeed();
    void SetSpeed(float speed);
    void NormalSpeed() { SetSpeed(1); }
    void UnLoad();
    void Play();
    void Pause();
    void Stop();
    void ChangeMuteState(bool flag);
    // Leaves videoFiles and the button labels as they were until the next ScanVideoFile.
    void FoldEndEditor(const std::string& text) { videoFolder = text; }
    // Does not start the video; that takes a call to LoadVideo.
    void FileEndEditor(const std::string& text) { currentVideoName = text; }
    std::string StateLine() const;

    static void Reflect(engine::TypeInfo<MedaiPlayerTestDemo>& t);

private:
    void RefreshMuteLine();
    static void SetLabel(engine::Button* button, const std::string& text);
};
