/*
 * Plays named lists of songs, one at a time, through a single music source under the AudioLayer
 * object. Lists come from code through Define or from the playlist file, which is read on the
 * first lookup that needs it. StartPlaylist and NextSong both go through PlaySong, which picks a
 * song that loads and starts it. Tick watches the source and moves on when the song has ended, so
 * it has to run after the sources have advanced. All of this shares one Player state.
 */
#include "engine/audio/PlaylistController.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

struct Player {
    // Searched before the file's lists, so a list defined in code hides one of the same name in
    // the file.
    std::map<std::string, PlaylistDef> defined;
    std::map<std::string, PlaylistDef> file;
    bool fileLoaded = false;
    std::string fileRoot;
    std::string current;
    PlaylistState state = PlaylistState::Stopped;
    // Index of the song that really plays, which may lie past the one asked for when songs were
    // skipped.
    int song = 0;
    Ref<AudioSource> source;
};

Player& S() {
    static Player state;
    return state;
}

void EnsureFile() {
    Player& s = S();
    std::string root = Resources::Root().generic_string();
    // The file is read again only when the resource root changes. The flag is set before reading,
    // so a missing or unreadable file is not tried again on each lookup.
    if (s.fileLoaded && s.fileRoot == root) return;
    s.fileLoaded = true;
    s.fileRoot = root;
    // Pointers that Find returned into this map end here, so look a list up again rather than
    // keeping the pointer.
    s.file.clear();
    auto path = Resources::Resolve("Audio/Playlists", {".json"});
    if (path.empty()) return;
    if (auto doc = ReadJsonFile(path)) s.file = ParsePlaylists(*doc, "Audio/Playlists.json");
}

AudioSource* MusicSource() {
    Player& s = S();
    if (AudioSource* src = s.source.get()) return src;
    GameObject* go = GameObject::Create("PlaylistController");
    go->transform()->SetParent(AudioLayer::Instance()->transform(), false);
    auto* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    // Makes the mixer apply the music volume instead of a bus and the mixer volume.
    src->SetRoute(AudioRoute::Music);
    s.source = src;
    return src;
}

// Plays song `index` of the list, or the next one that loads; false when none does.
bool PlaySong(const PlaylistDef& list, int index) {
    const int n = static_cast<int>(list.songs.size());
    for (int i = 0; i < n; ++i) {
        // The search wraps round: with 3 songs and index 2 it tries 2, 0 and 1.
        int k = (index + i) % n;
        const SongDef& song = list.songs[k];
        AudioClip* clip = Resources::Load<AudioClip>(song.clip);
        // Skipped before the source is touched, so when no song loads, whatever was playing
        // carries on.
        if (!clip || clip->samples() == 0) continue;
        AudioSource* src = MusicSource();
        // Resets the time and any pause left from the previous song, so the new clip starts at 0.
        src->Stop();
        src->clip = clip;
        // A single song loops on the source itself, without a gap at the seam.
        src->loop = list.loop && n == 1;
        src->SetVolume(song.volume);
        src->Play();
        S().song = k;
        return true;
    }
    return false;
}

}  // namespace

bool PlaylistController::StartPlaylist(const std::string& name) {
    if (name.empty()) {
        Log::Warning("PlaylistController: StartPlaylist without a name");
        return false;
    }
    const PlaylistDef* list = Find(name);
    if (!list) {
        Log::Warning("PlaylistController: no playlist '" + name + "'");
        return false;
    }
    // The name and state change only after a song has started; a failed call leaves the current
    // playlist as it was.
    if (!PlaySong(*list, 0)) {
        Log::Warning("PlaylistController: no song of '" + name + "' could be loaded");
        return false;
    }
    Player& s = S();
    s.current = name;
    s.state = PlaylistState::Playing;
    return true;
}

const std::string& PlaylistController::CurrentPlaylistName() { return S().current; }
PlaylistState PlaylistController::State() { return S().state; }
int PlaylistController::CurrentSongIndex() { return S().song; }
AudioSource* PlaylistController::CurrentSource() { return S().source.get(); }

void PlaylistController::Pause() {
    Player& s = S();
    if (s.state != PlaylistState::Playing) return;
    if (AudioSource* src = s.source.get()) src->Pause();
    s.state = PlaylistState::Paused;
}

// If the source was destroyed during the pause, the state still becomes Playing, and the next Tick
// starts the song again on a new source.
void PlaylistController::UnPause() {
    Player& s = S();
    if (s.state != PlaylistState::Paused) return;
    if (AudioSource* src = s.source.get()) src->UnPause();
    s.state = PlaylistState::Playing;
}

// The source object stays and is used again by the next playlist; only the song, the name and the
// index are cleared.
void PlaylistController::Stop() {
    Player& s = S();
    if (AudioSource* src = s.source.get()) src->Stop();
    s.state = PlaylistState::Stopped;
    s.current.clear();
    s.song = 0;
}

void PlaylistController::NextSong() {
    Player& s = S();
    if (s.state == PlaylistState::Stopped) return;
    const PlaylistDef* list = Find(s.current);
    if (!list || !PlaySong(*list, (s.song + 1) % static_cast<int>(list->songs.size()))) {
        Stop();
        return;
    }
    // Starting a song clears the source's pause, so skipping ahead while paused resumes the music
    // and the state has to follow.
    s.state = PlaylistState::Playing;
}

bool PlaylistController::HasPlaylist(const std::string& name) { return Find(name) != nullptr; }

void PlaylistController::Define(PlaylistDef playlist) {
    // NextSong divides by the number of songs, so an empty list is turned away here.
    if (playlist.name.empty() || playlist.songs.empty()) {
        Log::Error("PlaylistController: a playlist needs a name and at least one song");
        return;
    }
    // Copied first, because the move below may empty the name inside the playlist.
    std::string name = playlist.name;
    S().defined[name] = std::move(playlist);
}

const PlaylistDef* PlaylistController::Find(const std::string& name) {
    Player& s = S();
    if (auto it = s.defined.find(name); it != s.defined.end()) return &it->second;
    EnsureFile();
    if (auto it = s.file.find(name); it != s.file.end()) return &it->second;
    return nullptr;
}

void PlaylistController::Reset() {
    // Stopped while the reference still exists; after the next line nothing here knows the source
    // any more.
    if (AudioSource* src = S().source.get()) src->Stop();
    S() = {};
}

void PlaylistController::Tick() {
    Player& s = S();
    if (s.state != PlaylistState::Playing) return;
    AudioSource* src = s.source.get();
    const PlaylistDef* list = Find(s.current);
    if (!list) {
        Stop();
        return;
    }
    if (!src) {
        // The music object went away under us; the player should still hear the music.
        Log::Warning("PlaylistController: the music source was destroyed; restarting '" + s.current + "'");
        if (!PlaySong(*list, s.song)) Stop();
        return;
    }
    // A switched-off music object waits; playing on it would only fail every frame.
    if (src->isPlaying() || src->isPaused() || !src->isActiveAndEnabled()) return;
    // With 3 songs, index 2 is the last. A looping list goes on to NextSong, where (2 + 1) % 3
    // leads back to 0; any other list stops here, as NextSong itself would wrap.
    bool last = s.song + 1 >= static_cast<int>(list->songs.size());
    if (last && !list->loop) {
        Stop();
        return;
    }
    NextSong();
}

}  // namespace engine
