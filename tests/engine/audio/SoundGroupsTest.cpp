/*
 * Plays sounds by group name and checks the voice that comes back: its clip, volume, pitch, bus,
 * place and how long it sounds. The fixture writes a group file and can steer the random source,
 * so a test knows which variation it will get. Later questions by name, such as which voices or
 * groups are playing, are asked after time has passed. Groups and buses are reached through static
 * calls, so a test that rewrites the file resets the game loop and sets the resource root again
 * before it asks for the new definitions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioSource;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::SoundGroups;
using engine::Vector3;

namespace {

class SoundGroupsTest : public audiotest::AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        res.Clip("coin_a", 0.5);
        res.Clip("coin_b", 1.0);
        res.Clip("horn", 1.0);
        // The bus volume of 0.5 is kept apart from the voices: the tests expect a voice's volume()
        // without it. "Broken" is a valid group whose clip is never written, which is a different
        // case from an unknown name.
        res.WriteText("Audio/SoundGroups.json", R"({
          "buses": {"Effects": {"volume": 0.5}},
          "groups": {
            "Coin": {"bus": "Effects", "variations": [
              {"clip": "Audio/coin_a", "volume": 0.5, "pitch": 1.5},
              {"clip": "Audio/coin_b", "volume": 1, "pitch": 1, "randomPitch": 0.2}]},
            "Horn": {"bus": "Effects", "retriggerLimit": 0.5, "spatialBlend": 0.8,
                     "variations": [{"clip": "Audio/horn"}]},
            "Broken": {"variations": [{"clip": "Audio/missing"}]}
          }})");
    }
    void TearDown() override {
        // Choose leaves its function in the static random source, so it is taken out here before
        // the base tears down.
        engine::Random::ResetSource();
        AudioTest::TearDown();
    }
    // Makes the next variation choice land on `index` of two.
    static void Choose(int index) {
        // The lowest and the highest 32-bit value pick the first and the last variation. Each draw
        // gives the same number, so index 1 also pushes a random pitch to its upper end: 1 + 0.2
        // for coin_b. The index is captured by value because the function is called after Choose
        // has returned.
        engine::Random::SetSource([index] { return index == 0 ? 0u : 0xFFFFFFFFu; });
    }
};

TEST_F(SoundGroupsTest, PlayByNamePicksAVariationAndReturnsItsSource) {
    struct Case {
        int choice;
        const char* clip;
        float volume;
        float pitch;
    };
    // Volume and pitch of the call scale the variation's own; the random pitch of the
    // second variation swings by its full range either way.
    const Case cases[] = {{0, "coin_a", 0.5f * 0.8f, 1.5f * 2}, {1, "coin_b", 0.8f, (1 + 0.2f) * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        Choose(c.choice);
        // With volume 0.8 and pitch 2, coin_a comes to 0.5 x 0.8 = 0.4 and 1.5 x 2 = 3, and coin_b
        // to 0.8 and 1.2 x 2 = 2.4.
        AudioSource* voice = SoundGroups::Play("Coin", 0.8f, 2);
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->clip->GetName(), c.clip);
        EXPECT_NEAR(voice->volume(), c.volume, 1e-4);
        EXPECT_NEAR(voice->pitch(), c.pitch, 1e-3);
        EXPECT_EQ(voice->route(), engine::AudioRoute::SoundGroup);
        EXPECT_EQ(voice->bus(), "Effects");
        EXPECT_TRUE(voice->isPlaying());
        EXPECT_TRUE(voice->gameObject()->scene()->isPersistent) << "sounds outlive the scene that asked";
        SoundGroups::Stop("Coin");
    }
    // Stopping a group does not take it out of the history, and a repeated name is kept twice.
    EXPECT_EQ(SoundGroups::History(), (std::vector<std::string>{"Coin", "Coin"}));
}

TEST_F(SoundGroupsTest, WhatPlaysCanBeAskedByNameUntilItEnds) {
    Choose(0);  // the half-second variation
    AudioSource* first = SoundGroups::Play("Coin");
    Choose(1);
    AudioSource* second = SoundGroups::Play("Coin");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "a sounding voice is never taken over";
    EXPECT_TRUE(SoundGroups::IsPlaying("Coin"));
    EXPECT_EQ(SoundGroups::PlayingVoices("Coin").size(), 2u);
    // Two voices of one group give its name once.
    EXPECT_EQ(SoundGroups::PlayingGroups(), std::vector<std::string>{"Coin"});
    // First at pitch 1.5 ends after a third of a second, the second (pitch 1 + 0.2) after about 0.83 s.
    Seconds(0.5);
    // 0.5 s lies between the two ends; after the next wait, at 1 s, both are past.
    EXPECT_EQ(SoundGroups::PlayingVoices("Coin"), std::vector<AudioSource*>{second});
    Seconds(0.5);
    EXPECT_FALSE(SoundGroups::IsPlaying("Coin"));
    EXPECT_TRUE(SoundGroups::PlayingGroups().empty());
}

TEST_F(SoundGroupsTest, UnknownGroupsAndMissingClipsLogOnceAndPlayNothing) {
    Log::Capture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SoundGroups::Play("Nope"), nullptr);
        EXPECT_EQ(SoundGroups::Play("Broken"), nullptr);
    }
    // Six failed plays give two warnings, one for each group name and not one for each call.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound group 'Nope'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip of 'Broken' could be loaded"));
    // An empty name is an error rather than a warning, and it does not enter the history: 3 rounds
    // of 2 names make the 6 entries below.
    EXPECT_EQ(SoundGroups::Play(""), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Play without a group name"));
    EXPECT_EQ(SoundGroups::History().size(), 6u) << "every named request is remembered, played or not";
}

TEST_F(SoundGroupsTest, AnAttachedSoundFollowsItsTransformAndOutlivesIt) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(1, 2, 3));
    // After the name come volume, pitch, delay in seconds and the transform to follow.
    AudioSource* horn = SoundGroups::Play("Horn", 1, 1, 0, car->transform());
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->transform()->position(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(horn->spatialBlend(), 0.8f);
    car->transform()->SetPosition(Vector3(10, 0, 0));
    // The voice is moved as frames run, not by SetPosition itself, so a frame has to pass before
    // its place is compared.
    Frames(1);
    EXPECT_EQ(horn->transform()->position(), Vector3(10, 0, 0));
    engine::Destroy(car);
    // The car goes at the end of the first frame; the second runs the voice without the transform
    // it followed.
    Frames(2);
    EXPECT_TRUE(horn->isPlaying());
    EXPECT_EQ(horn->transform()->position(), Vector3(10, 0, 0)) << "stays where the car was";

    // A 2D sound afterwards on the same voice is not dragged anywhere.
    Seconds(1);
    // The 1 s horn is over by now, so its voice may be used again. Its blend of 0.8 must not carry
    // over to a group that sets none.
    AudioSource* flat = SoundGroups::Play("Coin");
    ASSERT_NE(flat, nullptr);
    EXPECT_FLOAT_EQ(flat->spatialBlend(), 0);
}

TEST_F(SoundGroupsTest, TheRetriggerLimitHoldsBackQuickRepeats) {
    ASSERT_NE(SoundGroups::Play("Horn"), nullptr);
    EXPECT_EQ(SoundGroups::Play("Horn"), nullptr);
    Seconds(0.3);
    EXPECT_EQ(SoundGroups::Play("Horn"), nullptr);
    Seconds(0.3);
    // 0.6 s after the first horn, past the limit of 0.5. The refused play at 0.3 s must not
    // restart the wait, or this one would come only 0.3 s after it. The first horn lasts 1 s and
    // still sounds, so the limit goes by time and not by whether a voice is busy.
    EXPECT_NE(SoundGroups::Play("Horn"), nullptr);
}

TEST_F(SoundGroupsTest, StopEndsEveryVoiceOfTheGroupAndFadeOutRampsThemDown) {
    AudioSource* horn = SoundGroups::Play("Horn");
    AudioSource* coin = SoundGroups::Play("Coin");
    ASSERT_TRUE(horn && coin);
    // No variation was chosen here, so the volume may be 0.5 or 1; it is read instead of assumed.
    const float start = coin->volume();
    SoundGroups::FadeOut("Coin", 0.2f);
    Seconds(0.1);
    // Half of the 0.2 s fade has passed, so about half the volume is left; the tolerance leaves
    // room for the frame steps.
    EXPECT_NEAR(coin->volume(), start * 0.5f, 0.05f);
    EXPECT_TRUE(coin->isPlaying());
    // Now 0.25 s in. Even the shorter variation would sound for 0.33 s, so it is the fade that
    // ended the voice.
    Seconds(0.15);
    EXPECT_FALSE(coin->isPlaying());
    EXPECT_TRUE(horn->isPlaying()) << "other groups play on";
    SoundGroups::Stop("Horn");
    EXPECT_FALSE(horn->isPlaying());

    // A fade of no length is a stop; a later play starts at the group's own volume.
    Choose(1);
    coin = SoundGroups::Play("Coin");
    SoundGroups::FadeOut("Coin", 0);
    EXPECT_FALSE(coin->isPlaying());
    Choose(1);
    // Variation 1 has a volume of exactly 1, so anything left over from an earlier fade would
    // show.
    EXPECT_FLOAT_EQ(SoundGroups::Play("Coin")->volume(), 1);
}

TEST_F(SoundGroupsTest, ADelayedPlayWaitsBeforeItSounds) {
    AudioSource* horn = SoundGroups::Play("Horn", 1, 1, 0.5f);
    ASSERT_NE(horn, nullptr);
    // A voice that still waits out its delay already counts as playing.
    EXPECT_TRUE(SoundGroups::IsPlaying("Horn"));
    Seconds(0.4);
    EXPECT_FLOAT_EQ(horn->time(), 0);
    // 0.6 s in total, which is 0.1 s past the delay.
    Seconds(0.2);
    EXPECT_GT(horn->time(), 0);
}

TEST_F(SoundGroupsTest, GroupsDefinedInCodeWinAndBusesKeepTheirVolumes) {
    engine::SoundGroupDef coin;
    coin.name = "Coin";
    coin.bus = "UI";
    coin.variations.push_back({"Audio/horn"});
    // Comes before this test has asked for a group, so the file's own "Coin" must not replace this
    // one, whichever of them is taken in first.
    SoundGroups::Define(coin);
    AudioSource* voice = SoundGroups::Play("Coin");
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->clip->GetName(), "horn");

    EXPECT_FLOAT_EQ(SoundGroups::BusVolume("Effects"), 0.5f) << "from the file";
    EXPECT_FLOAT_EQ(SoundGroups::BusGain("UI"), 1) << "an unknown bus is audible";
    SoundGroups::SetBusMute("Effects", true);
    EXPECT_FLOAT_EQ(SoundGroups::BusGain("Effects"), 0);
    SoundGroups::SetBusMute("Effects", false);
    // A volume above 1 is brought down to 1, so a bus can lower its sounds but not amplify them.
    SoundGroups::SetBusVolume("Effects", 3);
    EXPECT_FLOAT_EQ(SoundGroups::BusGain("Effects"), 1);
}

TEST_F(SoundGroupsTest, ABrokenGroupFileLeavesOutWhatItCannotUse) {
    // One fault of each kind: a volume out of range is corrected and its group kept, a variation
    // without a clip leaves its group out, and so does a group that is no object. None of them may
    // take "Ok" along.
    res.WriteText("Audio/SoundGroups.json", R"({"groups": {
        "Ok": {"variations": [{"clip": "Audio/horn", "volume": 7}]},
        "NoClip": {"variations": [{"volume": 1}]},
        "NotAnObject": 3}})");
    // The definitions already held have to go before the new file counts. The root is set after
    // the reset, so the reset cannot undo it. The capture starts later still and sees the
    // messages, because the file is read when a group is first asked for.
    engine::GameLoop::ResetAll();
    engine::Resources::SetRoot(res.root);
    Log::Capture log;
    EXPECT_TRUE(SoundGroups::HasGroup("Ok"));
    EXPECT_FALSE(SoundGroups::HasGroup("NoClip"));
    EXPECT_FALSE(SoundGroups::HasGroup("NotAnObject"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "volume 7 is outside 0..1; using 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "group 'NoClip' variation 0: no clip"));

    res.WriteText("Audio/SoundGroups.json", "{ not json");
    engine::GameLoop::ResetAll();
    engine::Resources::SetRoot(res.root);
    // "Ok" was known before this reset; with an unreadable file nothing of the earlier definitions
    // may linger.
    EXPECT_EQ(SoundGroups::Play("Ok"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken JSON"));
}

}  // namespace
