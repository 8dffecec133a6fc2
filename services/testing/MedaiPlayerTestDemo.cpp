/*
 * Lists the video files of one folder on a row of buttons and plays the one that is clicked.
 * ScanVideoFile fills videoFolder and videoFiles, and a button's position in buttons is the index
 * of its file in videoFiles, so the two lists must keep the same order. A click joins folder and
 * name and passes the path through LoadVideo to videoPlayer, while play, pause, stop, loop, speed
 * and mute act on scrMedia, a separate reference. Update rewrites the state and mute lines from
 * scrMedia on every frame.
 */
#include "services/testing/MedaiPlayerTestDemo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "engine/canvas/Button.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/device/Application.h"
#include "engine/time/Time.h"
#include "engine/video/VideoPlayer.h"
#include "promotion/cache/PromotCache.h"
#include "promotion/views/PromotVideoPlayer.h"

namespace fs = std::filesystem;

namespace {
std::string Now() { return std::to_string(engine::Time::realtimeSinceStartup()); }
const char* TF(bool b) { return b ? "True" : "False"; }
// Uses %g to drop trailing zeros: 0.5 gives "0.5" and 1 gives "1", where std::to_string would give
// "1.000000".
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// Looks for the label among the button's children; a null button or one without a Text is left
// alone, so callers may pass empty slots.
void MedaiPlayerTestDemo::SetLabel(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>(true)) label->SetText(text);
}

// Wires the controls once. The listeners hold Ref copies and test them before use, since they can
// be called long after this method has returned.
void MedaiPlayerTestDemo::Start() {
    engine::Ref<MedaiPlayerTestDemo> self(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* b = buttons[i].get();
        if (!b) continue;
        SetLabel(b, std::to_string(i));
        // Captured as a Ref rather than the raw pointer b, so the handler can test the button
        // before using it.
        engine::Ref<engine::Button> ref(b);
        b->onClick.AddListener([self, ref] {
            if (self && ref) self->OnPlayVideoButtonClick(ref.get());
        });
    }
    // Replaces the initial videoFolder with the cache folder and relabels the buttons, so it has
    // to come before the folder field is filled from videoFolder.
    ScanVideoFile(PromotSystem::PromotCache::CachesDir());
    if (folderInputField) {
        folderInputField->SetTextWithoutNotify(videoFolder);
        folderInputField->onEndEdit.AddListener([self](std::string text) {
            if (self) self->FoldEndEditor(text);
        });
    }
    if (videoFileInputField) {
        videoFileInputField->SetTextWithoutNotify(currentVideoName);
        videoFileInputField->onEndEdit.AddListener([self](std::string text) {
            if (self) self->FileEndEditor(text);
        });
    }
    if (videoSoundMute) {
        // The toggle takes the player's current mute state before its listener is attached, so
        // this first value does not come back as a user's change.
        videoSoundMute->SetIsOnWithoutNotify(PromotSystem::PromotVideoPlayer::GetMute(scrMedia.get()));
        videoSoundMute->onValueChanged.AddListener([self](bool flag) {
            if (self) self->ChangeMuteState(flag);
        });
    }
    // The end of a clip needs no answer here.
    if (scrMedia) scrMedia->loopPointReached.AddListener([](engine::VideoPlayer*) {});
}

void MedaiPlayerTestDemo::Update() {
    if (stateInfoText) stateInfoText->SetText(StateLine());
    RefreshMuteLine();
}

void MedaiPlayerTestDemo::RefreshMuteLine() {
    if (infoText) infoText->SetText(std::string(" -> mute :") + TF(PromotSystem::PromotVideoPlayer::GetMute(scrMedia.get())));
}

// Builds the text from the player's live values and returns an empty string without a player. The
// speed is the exception: it is the panel's own currentSpeed, not read back from the player.
std::string MedaiPlayerTestDemo::StateLine() const {
    engine::VideoPlayer* p = scrMedia.get();
    if (!p) return "";
    // The player may have no texture, in which case " null" stands in place of "width.height".
    std::string texture = p->texture() ? std::to_string(p->texture()->width()) + "." + std::to_string(p->texture()->height())
                                       : " null";
    // The Duration pair is the current frame and the frame count, not seconds.
    return std::string("") + " ->loop " + TF(p->isLooping) + " ->Szie :(" + std::to_string(p->width()) + " , " +
           std::to_string(p->height()) + ")" + " -> texture size " + texture + " ->Speed :" + Number(currentSpeed) +
           " ->Duration :(" + std::to_string(p->frame()) + " / " + std::to_string(p->frameCount()) + ")" +
           " \n->State :-> isPlaying " + TF(p->isPlaying()) + "-> isPaused " + TF(p->isPaused()) + "-> isPrepared " +
           TF(p->isPrepared());
}

// Takes the folder by value because it trims one trailing slash: "/a/" is stored as "/a", and
// OnPlayVideoButtonClick adds the slash back when it joins the path. A folder that does not exist
// leaves the list empty, so the buttons read "Null".
void MedaiPlayerTestDemo::ScanVideoFile(std::string folder) {
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    videoFolder = folder;
    videoFiles.clear();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (!entry.is_regular_file(ec)) continue;
            std::string name = entry.path().filename().string();
            // The extension starts after the last dot, so "a.b.MP4" is compared as "mp4"; a name
            // without a dot is passed over. Entries in videoFormats therefore have to be lower
            // case and without the dot.
            auto dot = name.rfind('.');
            if (dot == std::string::npos) continue;
            std::string ext = name.substr(dot + 1);
            // The unsigned char parameter matters: std::tolower is undefined for negative values,
            // which plain char can hold in non-ASCII names.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            if (std::find(videoFormats.begin(), videoFormats.end(), ext) != videoFormats.end()) found.push_back(name);
        }
        // The folder's own order differs between file systems; the buttons should not.
        std::sort(found.begin(), found.end());
        // The order is by character, not by number, so "10.mp4" comes before "2.mp4".
        videoFiles = std::move(found);
    }
    engine::Log::Error("ScanVideoFile: " + std::to_string(videoFiles.size()) + " in Folder" + folder + "->" + Now());
    // Files beyond the number of buttons stay in videoFiles but get no label, and buttons beyond
    // the number of files show "Null".
    for (size_t i = 0; i < buttons.size(); ++i) SetLabel(buttons[i].get(), i < videoFiles.size() ? videoFiles[i] : "Null");
    if (folderInputField) folderInputField->SetTextWithoutNotify(videoFolder);
}

void MedaiPlayerTestDemo::ChangeToStreamFolder() { ScanVideoFile(engine::Application::streamingAssetsPath()); }
void MedaiPlayerTestDemo::ChangeToCacheDir() { ScanVideoFile(PromotSystem::PromotCache::CachesDir()); }

void MedaiPlayerTestDemo::OnPlayVideoButtonClick(engine::Button* button) {
    // Finds the button by pointer identity; its position then selects the file.
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const engine::Ref<engine::Button>& b) { return b.get() == button; });
    if (it == buttons.end()) return;
    size_t index = static_cast<size_t>(it - buttons.begin());
    // A click on a "Null" button has an index past the list and does nothing.
    if (index < videoFiles.size()) LoadVideo(videoFolder + "/" + videoFiles[index]);
}

// Keeps the path in currentVideoName and in the file field, even when there is no videoPlayer to
// receive it.
void MedaiPlayerTestDemo::LoadVideo(const std::string& videoName) {
    currentVideoName = videoName;
    if (videoFileInputField) videoFileInputField->SetTextWithoutNotify(currentVideoName);
    engine::Log::Error("LoadVideo:" + videoName + " -> " + Now());
    if (videoPlayer) videoPlayer->SetVideoFilePath(currentVideoName);
}

void MedaiPlayerTestDemo::Play() {
    engine::VideoPlayer* p = scrMedia.get();
    if (!p) return;
    // A paused player is stopped first, so Play is called on a stopped player and not on a paused
    // one.
    if (p->isPaused() && !p->isPlaying()) p->Stop();
    p->Play();
}
void MedaiPlayerTestDemo::Pause() {
    if (scrMedia) scrMedia->Pause();
}
void MedaiPlayerTestDemo::Stop() {
    if (scrMedia) scrMedia->Stop();
}
void MedaiPlayerTestDemo::UnLoad() { Stop(); }

void MedaiPlayerTestDemo::ToggleInverseLoop() {
    if (scrMedia) scrMedia->isLooping = !scrMedia->isLooping;
}

// The speed is remembered even without a player, so NextSpeed can still step on from it.
void MedaiPlayerTestDemo::SetSpeed(float speed) {
    currentSpeed = speed;
    if (scrMedia) scrMedia->playbackSpeed = speed;
}

// With 0.5, 1, 2, 4 a speed of 1 goes to 2, 4 wraps to 0.5, and 3, not being in the list, also
// gives 0.5. The end test must come before the increment, because an end iterator may not be
// advanced. An empty list leaves the speed unchanged.
void MedaiPlayerTestDemo::NextSpeed() {
    if (speedList.empty()) return;
    auto it = std::find(speedList.begin(), speedList.end(), currentSpeed);
    // After the last, or from a speed not in the list, the first one.
    if (it == speedList.end() || ++it == speedList.end()) it = speedList.begin();
    SetSpeed(*it);
}

void MedaiPlayerTestDemo::ChangeMuteState(bool flag) {
    engine::Log::Error(std::string("ChangeMuteState") + TF(flag) + " -> " + Now());
    PromotSystem::PromotVideoPlayer::SetMute(scrMedia.get(), flag);
    // Reads the state back from the player, so the line shows what took effect instead of echoing
    // flag.
    RefreshMuteLine();
}

void MedaiPlayerTestDemo::Reflect(engine::TypeInfo<MedaiPlayerTestDemo>& t) {
    t.field("folderInputField", &MedaiPlayerTestDemo::folderInputField)
        .field("videoFormats", &MedaiPlayerTestDemo::videoFormats)
        .field("videoFolder", &MedaiPlayerTestDemo::videoFolder)
        .field("videoFiles", &MedaiPlayerTestDemo::videoFiles)
        .field("infoText", &MedaiPlayerTestDemo::infoText)
        .field("videoSoundMute", &MedaiPlayerTestDemo::videoSoundMute)
        .field("buttons", &MedaiPlayerTestDemo::buttons)
        .field("currentSpeed", &MedaiPlayerTestDemo::currentSpeed)
        .field("speedList", &MedaiPlayerTestDemo::speedList)
        .field("videoFileInputField", &MedaiPlayerTestDemo::videoFileInputField)
        .field("currentVideoName", &MedaiPlayerTestDemo::currentVideoName)
        .field("videoPlayer", &MedaiPlayerTestDemo::videoPlayer)
        .field("scrMedia", &MedaiPlayerTestDemo::scrMedia)
        .field("stateInfoText", &MedaiPlayerTestDemo::stateInfoText)
        .method("ScanVideoFile", &MedaiPlayerTestDemo::ScanVideoFile)
        .method("ChangeToStreamFolder", &MedaiPlayerTestDemo::ChangeToStreamFolder)
        .method("ChangeToCacheDir", &MedaiPlayerTestDemo::ChangeToCacheDir)
        .method("LoadVideo", &MedaiPlayerTestDemo::LoadVideo)
        .method("ToggleInverseLoop", &MedaiPlayerTestDemo::ToggleInverseLoop)
        .method("NextSpeed", &MedaiPlayerTestDemo::NextSpeed)
        .method("SetSpeed", &MedaiPlayerTestDemo::SetSpeed)
        .method("NormalSpeed", &MedaiPlayerTestDemo::NormalSpeed)
        .method("UnLoad", &MedaiPlayerTestDemo::UnLoad)
        .method("Play", &MedaiPlayerTestDemo::Play)
        .method("Pause", &MedaiPlayerTestDemo::Pause)
        .method("Stop", &MedaiPlayerTestDemo::Stop)
        .method("ChangeMuteState", &MedaiPlayerTestDemo::ChangeMuteState)
        .method("FoldEndEditor", &MedaiPlayerTestDemo::FoldEndEditor)
        .method("FileEndEditor", &MedaiPlayerTestDemo::FileEndEditor);
}

ENGINE_COMPONENT(MedaiPlayerTestDemo)
