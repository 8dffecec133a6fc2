/*
 * Follows an AudioSource through simulated time and checks its position and whether it counts as
 * playing. Each test makes its sources with Source, then uses Seconds to run frames and reads the
 * state between them. Only positions and flags are looked at here, never mixed samples. The time
 * scale and the listener's pause are set through static calls and affect every source, so the
 * tests that change the time scale set it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::Resources;

namespace {

class AudioSourceTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The clips differ in length, which is what these tests depend on; their samples are a
        // constant level.
        res.Clip("one", 1.0);
        res.Clip("short", 0.25);
    }
    AudioSource* Source(const char* clip = "one") {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = Resources::Load<AudioClip>(std::string("Audio/") + clip);
        return s;
    }
};

TEST_F(AudioSourceTest, APlayedClipRunsToItsEndOrLoops) {
    AudioSource* once = Source();
    AudioSource* looped = Source();
    looped->loop = true;
    once->Play();
    looped->Play();
    EXPECT_TRUE(once->isPlaying());
    Seconds(0.5);
    EXPECT_NEAR(once->time(), 0.5, 1e-3);
    EXPECT_TRUE(once->isPlaying());
    // 1.1 s have now passed on clips of 1 s. The single play has ended and its position is back at
    // 0, while the loop is at 1.1 - 1 = 0.1.
    Seconds(0.6);
    EXPECT_FALSE(once->isPlaying()) << "ended at the clip's length";
    EXPECT_FLOAT_EQ(once->time(), 0);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.1, 1e-3) << "wrapped round to the start";
}

TEST_F(AudioSourceTest, PitchScalesHowFastTimeRunsAndTheTimeScaleDoesNot) {
    struct Case {
        float pitch;
        float timeScale;
        double expected;  // seconds into the clip after 0.25 s of frames
    };
    // Pitch 2 covers 0.5 s of the clip in 0.25 s. A time scale of 0 changes nothing, since sound
    // runs on real time. Pitch 0 holds the position at 0, yet the source still counts as playing.
    // No row reaches the end of the 1 s clip.
    const Case cases[] = {{1, 1, 0.25}, {2, 1, 0.5}, {0.5f, 1, 0.125}, {1, 0, 0.25}, {0, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
        engine::Time::SetTimeScale(c.timeScale);
        AudioSource* s = Source();
        s->SetPitch(c.pitch);
        s->Play();
        Seconds(0.25);
        EXPECT_NEAR(s->time(), c.expected, 1e-3);
        EXPECT_TRUE(s->isPlaying());
        engine::DestroyImmediate(s->gameObject());
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PauseHoldsTheSoundWhereItIsAndUnPauseGoesOn) {
    AudioSource* s = Source();
    s->Play();
    Seconds(0.25);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    // Two seconds are longer than the clip, so a pause that let time run on would have ended it.
    Seconds(2);
    EXPECT_NEAR(s->time(), 0.25, 1e-3);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.25);
    EXPECT_NEAR(s->time(), 0.5, 1e-3);

    // Play restarts; Stop forgets the place.
    s->Play();
    // Play on a source that is already running goes back to the start.
    EXPECT_FLOAT_EQ(s->time(), 0);
    Seconds(0.1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);
    s->UnPause();
    EXPECT_FALSE(s->isPlaying()) << "unpausing a stopped source does not start it";

    // A time set while stopped is where the next Play starts.
    s->SetTime(0.75f);
    s->Play();
    Seconds(0.1);
    EXPECT_NEAR(s->time(), 0.85, 1e-3);
}

TEST_F(AudioSourceTest, ADelayedStartWaitsInRealTime) {
    AudioSource* s = Source();
    engine::Time::SetTimeScale(0);
    s->PlayDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying()) << "counts as playing while it waits";
    // 0.4 s is still inside the 0.5 s wait. The next 0.2 s use up the remaining 0.1 s of waiting
    // and play 0.1 s of the clip, all with the time scale at 0.
    Seconds(0.4);
    EXPECT_FLOAT_EQ(s->time(), 0);
    Seconds(0.2);
    EXPECT_NEAR(s->time(), 0.1, 1e-3);
    engine::Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipWithoutTouchingIt) {
    AudioSource* s = Source();
    s->Play();
    s->PlayOneShot(Resources::Load<AudioClip>("Audio/short"), 0.5f);
    ASSERT_EQ(s->oneShots().size(), 1u);
    // The one-shot lasts 0.25 s, so it is over and removed from the list while the 1 s clip is
    // still running.
    Seconds(0.3);
    EXPECT_TRUE(s->oneShots().empty()) << "the one-shot ended";
    EXPECT_NEAR(s->time(), 0.3, 1e-3);
    EXPECT_EQ(s->clip.get(), Resources::Load<AudioClip>("Audio/one"));

    // A one-shot alone keeps the source playing until it ends.
    s->Stop();
    // The main clip is stopped, so from here isPlaying depends on the one-shot alone.
    s->PlayOneShot(Resources::Load<AudioClip>("Audio/short"));
    EXPECT_TRUE(s->isPlaying());
    Seconds(0.3);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SwitchedOffSourcesFallSilentAndPlayOnAwakeStartsThemAgain) {
    AudioSource* s = Source();
    s->playOnAwake = true;
    s->Play();
    Seconds(0.2);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    engine::Log::Capture log;
    // Play on an inactive object is refused with a warning and is not remembered for later.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot play a disabled source"));
    s->gameObject()->SetActive(true);
    // Switching the object on is what starts the sound, through playOnAwake, and it begins at 0
    // instead of the 0.2 s reached before.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0);

    // A destroyed clip leaves a source that plays nothing, not a crash.
    Resources::UnloadAll();
    Seconds(0.1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, BadValuesAreRefusedOrClamped) {
    AudioSource* s = Source();
    engine::Log::Capture log;
    // Values that are not finite are refused and leave the old ones, here the defaults of 1.
    s->SetVolume(NAN);
    s->SetPitch(INFINITY);
    EXPECT_FLOAT_EQ(s->volume(), 1);
    EXPECT_FLOAT_EQ(s->pitch(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a number"));
    // Finite values out of range are clamped instead: volume and spatial blend to at most 1, and
    // pitch to no less than 0.
    s->SetVolume(4);
    s->SetPitch(-2);
    s->SetSpatialBlend(3);
    EXPECT_FLOAT_EQ(s->volume(), 1);
    EXPECT_FLOAT_EQ(s->pitch(), 0);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 1);
    s->SetTime(5);
    EXPECT_FLOAT_EQ(s->time(), 1) << "no further than the clip's end";
}

TEST_F(AudioSourceTest, TheListenersPauseHoldsAllButTheSourcesThatIgnoreIt) {
    AudioSource* held = Source();
    AudioSource* menu = Source();
    menu->ignoreListenerPause = true;
    held->Play();
    menu->Play();
    AudioListener::SetPause(true);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(held->time(), 0);
    EXPECT_NEAR(menu->time(), 0.25, 1e-3);
    // The held source was still at 0, so it reaches 0.25 only after another quarter second; the
    // time spent paused is not made up.
    AudioListener::SetPause(false);
    Seconds(0.25);
    EXPECT_NEAR(held->time(), 0.25, 1e-3);
}

TEST_F(AudioSourceTest, ASceneFileSetsTheSourceAndPlayOnAwakeStartsIt) {
    // The JSON says nothing about playOnAwake, so the source is expected to start by itself unless
    // told otherwise. The "$res" entry names the clip by the same path that Resources::Load takes.
    auto* scene = engine::SceneManager::LoadSceneFromJson("Radio", engine::Json::parse(R"({"objects": [
        {"name": "Radio", "components": [{"type": "AudioSource", "clip": {"$res": "Audio/one"}, "loop": true,
          "volume": 0.25, "pitch": 2, "spatialBlend": 0.5}]}]})"));
    ASSERT_NE(scene, nullptr);
    auto* s = GameObject::Find("Radio")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    EXPECT_FLOAT_EQ(s->pitch(), 2);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.5f);
}

}  // namespace
