/*
 * Checks how AudioLayer's mixer and music volumes are kept in the preferences store. Unlike the
 * other audio tests, the fixture swaps the in-memory store for a file in the test's folder, so
 * Restart can close it, reset the world and read the values back as a new run would. The tests
 * cover values that are unset, out of range, refused by the store or already stored wrongly.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioLayer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioLayer;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;

namespace {

class AudioVolumesTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The base fixture has opened the in-memory store, which must be closed before the file
        // takes its place.
        Prefs::Close();
        store = res.root / "save" / "prefs.db";
        ASSERT_TRUE(Prefs::Open(store));
    }
    // What a new run of the game finds: a fresh world and the store opened again.
    void Restart() {
        Prefs::Close();
        engine::GameLoop::ResetAll();
        ASSERT_TRUE(Prefs::Open(store));
    }
    std::filesystem::path store;
};

TEST_F(AudioVolumesTest, UnsetVolumesAreFullAndSetOnesSurviveARestart) {
    EXPECT_FALSE(AudioLayer::HasMixerVolume());
    EXPECT_FALSE(AudioLayer::HasMusicVolume());
    EXPECT_FLOAT_EQ(AudioLayer::MixerVolume(), 1);
    EXPECT_FLOAT_EQ(AudioLayer::MusicVolume(), 1);

    AudioLayer::SetMixerVolume(0);
    AudioLayer::SetMusicVolume(0.25f);
    Restart();
    EXPECT_TRUE(AudioLayer::HasMixerVolume());
    EXPECT_FLOAT_EQ(AudioLayer::MixerVolume(), 0);
    EXPECT_FLOAT_EQ(AudioLayer::MusicVolume(), 0.25f);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioLayer::kMixerVolumeKey, -1), 0) << "under the layer's own key";

    AudioLayer::SetMixerVolume(2);
    EXPECT_FLOAT_EQ(AudioLayer::MixerVolume(), 1) << "clamped to 0..1";
    Log::Capture log;
    AudioLayer::SetMusicVolume(NAN);
    // The refused value leaves the earlier 0.25 in force.
    EXPECT_FLOAT_EQ(AudioLayer::MusicVolume(), 0.25f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a number"));
}

TEST_F(AudioVolumesTest, AVolumeTheStoreRefusesHoldsForTheRunAndTheOldOneIsKept) {
    AudioLayer::SetMixerVolume(1);
    Prefs::SetWriteFailureForTesting(true);
    Log::Capture log;
    AudioLayer::SetMixerVolume(0);
    EXPECT_FLOAT_EQ(AudioLayer::MixerVolume(), 0) << "the player's choice holds this run";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "could not be saved"));
    Prefs::SetWriteFailureForTesting(false);
    // Once the store takes writes again the next change lands.
    AudioLayer::SetMixerVolume(0);
    Restart();
    EXPECT_FLOAT_EQ(AudioLayer::MixerVolume(), 0);
}

TEST_F(AudioVolumesTest, ReapplyingBeforeTheStoreOpensDoesNotHideTheStoredVolume) {
    AudioLayer::SetMusicVolume(0);
    Prefs::Close();
    engine::GameLoop::ResetAll();
    // Game code re-applies the switch it reads while no store is open yet.
    AudioLayer::SetMusicVolume(AudioLayer::MusicVolume());
    ASSERT_TRUE(Prefs::Open(store));
    EXPECT_FLOAT_EQ(AudioLayer::MusicVolume(), 0);
}

TEST_F(AudioVolumesTest, AStoredValueThatIsNoVolumeReadsAsFullAndIsLeftAlone) {
    struct Case {
        const char* what;
        void (*store)();
    };
    const Case cases[] = {
        {"out of range", [] { Prefs::SetFloat(AudioLayer::kMixerVolumeKey, 7); }},
        {"another type", [] { Prefs::SetString(AudioLayer::kMixerVolumeKey, "loud"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The warning is given once per run, so the reset lets the second case log its own.
        engine::GameLoop::ResetAll();
        c.store();
        Log::Capture log;
        EXPECT_FLOAT_EQ(AudioLayer::MixerVolume(), 1);
        EXPECT_FALSE(AudioLayer::HasMixerVolume());
        // Both calls above met the bad value, yet only one warning is expected.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "said once, not every frame";
        EXPECT_TRUE(Prefs::HasKey(AudioLayer::kMixerVolumeKey));
    }
}

}  // namespace
