#pragma once
#include <string>

#include "engine/audio/AudioDefinitions.h"

namespace engine {

class AudioSource;

enum class PlaylistState { Stopped, Playing, Paused };

// The one music player: playlists by name (Audio/Playlists.json or Define), each a list of
// songs played in order on the audio layer's music source, under the music volume.
class PlaylistController {
public:
    PlaylistController() = delete;

    // Starts the playlist from its first song, also when it is the one playing.
    // False, with a line logged, for an empty or unknown name or a playlist without a playable song.
    static bool StartPlaylist(const std::string& name);
    // Empty while stopped.
    static const std::string& CurrentPlaylistName();
    static PlaylistState State();
    static bool IsPlaying() { return State() == PlaylistState::Playing; }
    static int CurrentSongIndex();
    // The source the songs play on; null while nothing was started.
    static AudioSource* CurrentSource();

    static void Pause();
    static void UnPause();
    static void Stop();
    // One controller holds every playlist; these name what the game means.
    static void PauseAllPlaylists() { Pause(); }
    static void UnpauseAllPlaylists() { UnPause(); }
    static void StopAllPlaylists() { Stop(); }
    // Moves to the following song (the first after the last).
    static void NextSong();

    static bool HasPlaylist(const std::string& name);
    static void Define(PlaylistDef playlist);
    static const PlaylistDef* Find(const std::string& name);

    static void Reset();
    // Frame loop side, after the sources moved on: a finished song gives way to the next.
    static void Tick();
};

}  // namespace engine
