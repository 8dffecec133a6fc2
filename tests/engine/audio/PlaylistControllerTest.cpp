/*
 * Starts playlists by name, lets time pass and checks which song sounds, how far it has got, and
 * which state and playlist name the player reports. The fixture first writes short clips and a
 * playlist file, so song changes fall at known moments. The tests then go through the static
 * PlaylistController and ask it again after Seconds or Frames, because songs move on as frames
 * run. Log captures check that refused requests and a lost music object are reported.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioSource;
using engine::Log;
using engine::LogLevel;
using engine::PlaylistController;
using engine::PlaylistState;

namespace {

class PlaylistControllerTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The second argument is the length in seconds, and the waits in the tests are chosen
        // against it.
        res.Clip("Music/menu", 1.0);
        res.Clip("Music/drive1", 0.5);
        res.Clip("Music/drive2", 0.5);
        // A song may be a bare path or an object with a clip, and "ingame" mixes both. "Lost" is a
        // known playlist whose clip is never written, so it can be found by name but has nothing
        // to play.
        res.WriteText("Audio/Playlists.json", R"({"playlists": {
            "Cover": {"songs": [{"clip": "Audio/Music/menu", "volume": 0.7}]},
            "ingame": {"songs": ["Audio/Music/drive1", {"clip": "Audio/Music/drive2"}]},
            "Once": {"loop": false, "songs": ["Audio/Music/drive1"]},
            "Lost": {"songs": ["Audio/Music/none"]}}})");
    }
    // No source, no clip and a source that is not playing all give an empty string, so a match on
    // a clip name also proves that the song is sounding.
    static std::string Song() {
        AudioSource* s = PlaylistController::CurrentSource();
        return s && s->clip && s->isPlaying() ? s->clip->GetName() : "";
    }
};

TEST_F(PlaylistControllerTest, StartingAPlaylistPlaysItsFirstSongUnderItsName) {
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped);
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "");
    ASSERT_TRUE(PlaylistController::StartPlaylist("Cover"));
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    EXPECT_TRUE(PlaylistController::IsPlaying());
    EXPECT_EQ(Song(), "menu");
    // Kept across the scene load below: the time read through this pointer afterwards needs the
    // same source to have survived.
    AudioSource* music = PlaylistController::CurrentSource();
    EXPECT_EQ(music->route(), engine::AudioRoute::Music);
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);

    // A single song loops seamlessly, and the music survives a scene change.
    engine::SceneManager::LoadSceneFromJson("Garage", engine::Json::parse(R"({"objects": []})"));
    // 2.5 s of a 1 s clip is two full rounds and 0.5 s of the third, the position expected below.
    Seconds(2.5);
    EXPECT_EQ(Song(), "menu");
    EXPECT_NEAR(music->time(), 0.5, 1e-3);

    // Started while "Cover" still plays: the new playlist takes over without a stop in between.
    ASSERT_TRUE(PlaylistController::StartPlaylist("ingame"));
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "ingame");
    EXPECT_EQ(Song(), "drive1");
}

TEST_F(PlaylistControllerTest, SongsFollowEachOtherAndNextSongSkipsAhead) {
    ASSERT_TRUE(PlaylistController::StartPlaylist("ingame"));
    // drive1 lasts 0.5 s, so this is about 0.1 s into drive2, index 1 counted from 0.
    Seconds(0.6);
    EXPECT_EQ(Song(), "drive2");
    EXPECT_EQ(PlaylistController::CurrentSongIndex(), 1);
    // About 1.1 s from the start: both half-second songs are over and the index has wrapped to 0.
    Seconds(0.5);
    EXPECT_EQ(Song(), "drive1") << "back to the first after the last";
    PlaylistController::NextSong();
    EXPECT_EQ(Song(), "drive2");

    ASSERT_TRUE(PlaylistController::StartPlaylist("Once"));
    Seconds(0.6);
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped) << "a playlist without loop ends";
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "");
}

TEST_F(PlaylistControllerTest, PauseUnPauseAndStopAll) {
    ASSERT_TRUE(PlaylistController::StartPlaylist("Cover"));
    Seconds(0.25);
    PlaylistController::PauseAllPlaylists();
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Paused);
    // Unlike a stop, a pause keeps the playlist name.
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    Seconds(1);
    AudioSource* music = PlaylistController::CurrentSource();
    EXPECT_NEAR(music->time(), 0.25, 1e-3) << "a paused song keeps its place and is not skipped";
    EXPECT_TRUE(music->isPaused());
    PlaylistController::UnpauseAllPlaylists();
    EXPECT_TRUE(PlaylistController::IsPlaying());
    // 0.25 s before the pause and 0.25 s after it make 0.5; the paused second adds nothing.
    Seconds(0.25);
    EXPECT_NEAR(music->time(), 0.5, 1e-3);

    PlaylistController::UnPause();  // not paused: nothing happens
    EXPECT_TRUE(PlaylistController::IsPlaying());
    PlaylistController::StopAllPlaylists();
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped);
    EXPECT_FALSE(music->isPlaying());
    // Pausing a stopped player must not turn it into a paused one, or the next call would start
    // it.
    PlaylistController::Pause();
    PlaylistController::UnPause();
    EXPECT_EQ(PlaylistController::State(), PlaylistState::Stopped) << "a stopped player is not woken by unpause";
}

TEST_F(PlaylistControllerTest, BadRequestsLeaveTheMusicAsItWas) {
    ASSERT_TRUE(PlaylistController::StartPlaylist("Cover"));
    Log::Capture log;
    EXPECT_FALSE(PlaylistController::StartPlaylist("Nope"));
    EXPECT_FALSE(PlaylistController::StartPlaylist(""));
    // This name is in the file and fails only when its clip is loaded, so the running song may not
    // be given up before the new one is known to have something to play.
    EXPECT_FALSE(PlaylistController::StartPlaylist("Lost"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no playlist 'Nope'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no song of 'Lost' could be loaded"));
    EXPECT_EQ(PlaylistController::CurrentPlaylistName(), "Cover");
    EXPECT_EQ(Song(), "menu");
}

TEST_F(PlaylistControllerTest, ADestroyedMusicObjectIsReplacedAndTheMusicGoesOn) {
    ASSERT_TRUE(PlaylistController::StartPlaylist("Cover"));
    engine::Destroy(PlaylistController::CurrentSource()->gameObject());
    Log::Capture log;
    // A destroyed object goes at the end of a frame, so the loss can show only in the frame after
    // it. Song() then asks for the current source afresh, as the old one is gone.
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "the music source was destroyed"));
    EXPECT_EQ(Song(), "menu");
    EXPECT_TRUE(PlaylistController::IsPlaying());
}

}  // namespace
