/*
 * Checks the samples that AudioMixer::Mix writes, mostly by calling it directly instead of waiting
 * for frames. The fixture writes short float clips and the JSON for one sound group and one
 * playlist; Plain makes a source, Mixed renders a block, and Scaled builds the block to expect.
 * Mixing leaves the playing position alone, so repeated calls without a frame between them start
 * from the same sample. Sounds that play together add up, so tests stop or destroy one before
 * measuring the next alone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistController.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestSupport.h"

using audiotest::WavBytes;
using audiotest::WavKind;
using engine::AudioClip;
using engine::AudioLayer;
using engine::AudioMixer;
using engine::AudioSource;
using engine::GameObject;
using engine::SoundGroups;

namespace {

// The clip every case mixes: eight known samples at 8 kHz.
const std::vector<float> kWave = {0.5f, -0.5f, 0.25f, 1.0f, -1.0f, 0.0f, 0.75f, -0.25f};

class AudioMixerTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        res.Write("Audio/wave.wav", WavBytes(WavKind::Float32, 1, 8000, kWave));
        res.Write("Audio/stereo.wav", WavBytes(WavKind::Float32, 2, 8000, {0.5f, -0.5f, 0.25f, 0.75f}));
        res.WriteText("Audio/SoundGroups.json", R"({"buses": {"Effects": {}},
            "groups": {"Wave": {"bus": "Effects", "variations": [{"clip": "Audio/wave"}]}}})");
        res.WriteText("Audio/Playlists.json", R"({"playlists": {"Song": {"songs": ["Audio/wave"]}}})");
    }
    AudioSource* Plain(const char* clip = "Audio/wave") {
        auto* s = GameObject::Create("Plain")->AddComponent<AudioSource>();
        s->clip = engine::Resources::Load<AudioClip>(clip);
        return s;
    }
    static std::vector<float> Mixed(int frames, int channels = 1, int rate = 8000) {
        // The buffer starts at 99, far outside the output range, so a sample that the mixer leaves
        // unwritten shows up as a mismatch.
        std::vector<float> out(static_cast<size_t>(frames) * channels, 99.0f);
        AudioMixer::Mix(out.data(), frames, channels, rate);
        return out;
    }
    static std::vector<float> Scaled(float gain, int frames) {
        std::vector<float> out;
        // Past the clip's eight samples the expected output is silence.
        for (int i = 0; i < frames; ++i) out.push_back(i < static_cast<int>(kWave.size()) ? kWave[i] * gain : 0);
        return out;
    }
    static void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
        // A size mismatch must leave the helper here, or the loop could read beyond the end of the
        // shorter vector.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], want[i], 1e-5f) << "sample " << i;
        }
    }
};

TEST_F(AudioMixerTest, APlainSourceMixesItsSamplesTimesItsVolume) {
    struct Case {
        const char* what;
        float volume;
        bool mute;
        float listener;
        float expected;
    };
    const Case cases[] = {
        {"as recorded", 1, false, 1, 1},
        {"half volume", 0.5f, false, 1, 0.5f},
        {"muted", 1, true, 1, 0},
        {"listener at a quarter", 1, false, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioSource* s = Plain();
        s->SetVolume(c.volume);
        s->mute = c.mute;
        engine::AudioListener::SetVolume(c.listener);
        s->Play();
        ExpectNear(Mixed(10), Scaled(c.expected, 10));  // silence after the clip's end
        // The source has not moved on, so it would still sound in the next case's mix if it were
        // left alive.
        engine::DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioMixerTest, GroupVoicesFollowTheirBusAndTheMixerVolumeSongsTheMusicVolume) {
    struct Case {
        const char* what;
        float mixer;
        float music;
        float bus;
        bool busMuted;
        float group;  // gain of the sound group's voice
        float song;   // gain of the playlist's song
    };
    // Mixer volume and bus settings reach only the group's voice, and music volume only the song.
    // With the bus at half, the voice has gain 0.5 while the song stays at 1.
    const Case cases[] = {
        {"all full", 1, 1, 1, false, 1, 1},
        {"sound off", 0, 1, 1, false, 0, 1},
        {"music off", 1, 0, 1, false, 1, 0},
        {"bus at half", 1, 1, 0.5f, false, 0.5f, 1},
        {"bus muted", 1, 1, 1, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioLayer::SetMixerVolume(c.mixer);
        AudioLayer::SetMusicVolume(c.music);
        SoundGroups::SetBusVolume("Effects", c.bus);
        SoundGroups::SetBusMute("Effects", c.busMuted);

        SoundGroups::Play("Wave");
        ExpectNear(Mixed(8), Scaled(c.group, 8));
        SoundGroups::StopAll();

        ASSERT_TRUE(engine::PlaylistController::StartPlaylist("Song"));
        ExpectNear(Mixed(8), Scaled(c.song, 8));
        engine::PlaylistController::Stop();

        // Sources of game code answer to neither: the game mutes them itself.
        AudioSource* plain = Plain();
        plain->Play();
        ExpectNear(Mixed(8), Scaled(1, 8));
        engine::DestroyImmediate(plain->gameObject());
    }
}

TEST_F(AudioMixerTest, PitchRateDelayLoopAndChannelsShapeTheOutput) {
    AudioSource* s = Plain();
    // Pitch 2 reads every second sample.
    s->SetPitch(2);
    s->Play();
    // The source steps through samples 0, 2, 4 and 6; the fifth read would be sample 8, past the
    // end, and gives silence.
    ExpectNear(Mixed(5), {0.5f, 0.25f, -1.0f, 0.75f, 0});
    // Twice the output rate interpolates between samples.
    s->SetPitch(1);
    // At 16 kHz each output frame moves half a sample. The second value is the mean of 0.5 and
    // -0.5, which is 0, and the fourth the mean of -0.5 and 0.25, which is -0.125. No new Play is
    // needed because the earlier mix did not advance the source.
    ExpectNear(Mixed(4, 1, 16000), {0.5f, 0.0f, -0.5f, -0.125f});
    // A delay starts the clip later; a looping clip wraps round.
    s->Stop();
    s->loop = true;
    // At 8 kHz this delay is two silent frames. The eight samples follow, and the last two of the
    // twelve frames are the start of the loop again.
    s->PlayDelayed(2.0f / 8000);
    ExpectNear(Mixed(12), {0, 0, 0.5f, -0.5f, 0.25f, 1.0f, -1.0f, 0.0f, 0.75f, -0.25f, 0.5f, -0.5f});
    // Mono fills every output channel.
    s->Stop();
    s->Play();
    ExpectNear(Mixed(2, 2), {0.5f, 0.5f, -0.5f, -0.5f});

    // Stereo keeps its sides, and folds to their mean on a mono output.
    engine::DestroyImmediate(s->gameObject());
    AudioSource* st = Plain("Audio/stereo");
    st->Play();
    ExpectNear(Mixed(2, 2), {0.5f, -0.5f, 0.25f, 0.75f});
    // The two frames fold to (0.5 - 0.5) / 2 = 0 and (0.25 + 0.75) / 2 = 0.5.
    ExpectNear(Mixed(2, 1), {0.0f, 0.5f});
    // Two sources add up, and the sum stays within -1..1.
    AudioSource* other = Plain("Audio/stereo");
    other->Play();
    // Doubling 0.75 gives 1.5, which is cut to 1; the other three sums are already within range.
    ExpectNear(Mixed(2, 2), {1.0f, -1.0f, 0.5f, 1.0f});
}

TEST_F(AudioMixerTest, PausedSourcesAreSilentAndMixingDoesNotMoveAnythingOn) {
    AudioSource* s = Plain();
    s->Play();
    Mixed(4);
    EXPECT_FLOAT_EQ(s->time(), 0);
    s->Pause();
    ExpectNear(Mixed(3), {0, 0, 0});
    engine::AudioListener::SetPause(true);
    // This lifts the source's own pause, so the silence that follows comes from the listener's
    // pause alone.
    s->UnPause();
    ExpectNear(Mixed(3), {0, 0, 0});
}

TEST_F(AudioMixerTest, A3DSoundFadesWithItsDistanceToTheListener) {
    GameObject::Create("Ears")->AddComponent<engine::AudioListener>();
    AudioSource* s = Plain();
    s->SetSpatialBlend(1);
    s->minDistance = 1;
    s->transform()->SetPosition(engine::Vector3(4, 0, 0));
    s->Play();
    // At distance 4 with a minimum distance of 1 the gain is 1/4.
    ExpectNear(Mixed(2), {0.5f / 4, -0.5f / 4});
    s->SetSpatialBlend(0.5f);
    // Half of the sound ignores distance and half fades with it: 0.5 + 0.5 / 4 = 0.625, so the
    // first sample is 0.3125.
    ExpectNear(Mixed(2), {0.5f * (0.5f + 0.5f / 4), -0.5f * (0.5f + 0.5f / 4)});
}

TEST_F(AudioMixerTest, AnAttachedBackendGetsEachFramesSoundInOrder) {
    engine::NullAudioBackend backend(8000, 1);
    AudioLayer::SetBackend(&backend);
    AudioSource* s = Plain();
    s->Play();
    // One frame of 1/1000 s is exactly eight samples: the whole clip.
    Frames(1, 1.0 / 1000);
    EXPECT_EQ(backend.totalFrames, 8);
    ExpectNear(backend.samples(), kWave);
    // The backend got the whole clip although the source has ended by now, so a frame's sound is
    // taken from where the source stood before that frame moved it.
    EXPECT_FALSE(s->isPlaying()) << "the frame moved the source past its end";
    // Fractions of a sample frame carry over: three frames of 1/3 ms make eight samples.
    backend.Clear();
    // Each frame is worth 8000 / 3000, about 2.67 samples. Rounding every frame down on its own
    // would give only 6 in total.
    for (int i = 0; i < 3; ++i) Frames(1, 1.0 / 3000);
    EXPECT_EQ(backend.totalFrames, 8);
    // The backend is a local variable, so it is detached before it goes out of scope.
    AudioLayer::SetBackend(nullptr);
}

TEST_F(AudioMixerTest, BadArgumentsAreHarmless) {
    // A source is playing, so the zeros expected at the end come from the refused rate and not
    // from having nothing to mix.
    Plain()->Play();
    AudioMixer::Mix(nullptr, 10, 1, 8000);
    std::vector<float> out(4, 99.0f);
    AudioMixer::Mix(out.data(), 0, 1, 8000);
    EXPECT_FLOAT_EQ(out[0], 99.0f);
    // With a rate of 0 the buffer is cleared to silence, whereas a request for 0 frames leaves it
    // as it was.
    AudioMixer::Mix(out.data(), 4, 1, 0);
    ExpectNear(out, {0, 0, 0, 0});
}

}  // namespace
