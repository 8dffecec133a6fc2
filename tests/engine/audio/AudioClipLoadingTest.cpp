/*
 * Checks how WAV bytes become an AudioClip. Most tests build a file in memory, write it to the
 * fixture's temporary folder and load it by name through Resources, then compare the clip's format
 * and samples or look for the logged reason of a refusal. Clips made in code are checked for
 * clamping and bounds. The last test is a plain TEST without the fixture: it reads the game's own
 * JSON and sounds, so it resets the world and sets the resource root itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDefinitions.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

using audiotest::WavBytes;
using audiotest::WavKind;
using engine::AudioClip;
using engine::Log;
using engine::LogLevel;
using engine::Resources;

namespace {

class AudioClipLoadingTest : public audiotest::AudioTest {};

TEST_F(AudioClipLoadingTest, EachSupportedFormatLoadsWithItsSamples) {
    struct Case {
        const char* name;
        WavKind kind;
        int channels;
        int rate;
        float tolerance;  // what the format's resolution allows
    };
    // The tolerance covers rounding while encoding. One 8-bit step is about 1/127, so an error of
    // half a step, near 0.004, fits within 1/100. Float samples are stored bit for bit and get no
    // allowance beyond the 1e-6 added at the comparison.
    const Case cases[] = {
        {"pcm8_mono", WavKind::Pcm8, 1, 8000, 1.0f / 100},
        {"pcm8_stereo", WavKind::Pcm8, 2, 11025, 1.0f / 100},
        {"pcm16_mono", WavKind::Pcm16, 1, 22050, 1.0f / 20000},
        {"pcm16_stereo", WavKind::Pcm16, 2, 44100, 1.0f / 20000},
        {"float_mono", WavKind::Float32, 1, 48000, 0},
        {"float_stereo_extensible", WavKind::Float32Extensible, 2, 32000, 0},
    };
    // The count must divide by both channel counts: these eight values give 8 mono frames or 4
    // stereo frames.
    const std::vector<float> wave = {0.0f, 0.5f, -0.5f, 0.25f, -1.0f, 0.75f, 0.125f, -0.25f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        res.Write(std::string("Audio/") + c.name + ".wav", WavBytes(c.kind, c.channels, c.rate, wave));
        AudioClip* clip = Resources::Load<AudioClip>(std::string("Audio/") + c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetName(), c.name);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), static_cast<int>(wave.size()) / c.channels);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(clip->samples()) / c.rate);
        std::vector<float> back(wave.size());
        ASSERT_TRUE(clip->GetData(back.data(), static_cast<int>(back.size()), 0));
        for (size_t i = 0; i < wave.size(); ++i) {
            EXPECT_NEAR(back[i], wave[i], c.tolerance + 1e-6f) << "sample " << i;
        }
        // Sample takes a frame and a channel, while GetData fills an interleaved array. For
        // stereo, frame 1 of channel 1 is back[2 + 1]; for mono, frame 1 is back[1].
        EXPECT_FLOAT_EQ(clip->Sample(1, c.channels - 1), back[c.channels + c.channels - 1]);
    }
}

TEST_F(AudioClipLoadingTest, ChunksBeforeTheSamplesAreSkipped) {
    // Editors put "LIST" chunks (with odd sizes, padded) between the format and the samples.
    auto bytes = WavBytes(WavKind::Pcm16, 1, 8000, {0.5f, -0.5f});
    // The chunk states a size of 3 but takes up 4 bytes of content, because RIFF pads odd chunks
    // to an even length. A reader that skips only 3 bytes would look for the next tag one byte too
    // early.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk starts: 12 bytes of RIFF header, 8 of format chunk header
    // and 16 of format fields.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    auto clip = engine::WavFile::Decode(bytes, "listed");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_NEAR(clip->Sample(1, 0), -0.5f, 1e-4f);
}

TEST_F(AudioClipLoadingTest, BrokenFilesLogWhyAndGiveNull) {
    const auto good = WavBytes(WavKind::Pcm16, 1, 8000, std::vector<float>(100, 0.25f));
    // Returns a copy of the good file with some bytes overwritten. The patch must fit inside the
    // file, since std::copy does not grow the vector.
    auto with = [&](size_t at, std::vector<uint8_t> patch) {
        auto b = good;
        std::copy(patch.begin(), patch.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // The good file has 44 header bytes and 200 sample bytes. Dropping 50 leaves 150 of the 200
    // that the data chunk announces; 12 bytes end after "WAVE"; 30 end 10 bytes into the 16-byte
    // format fields; 36 end just before the data chunk. The patches hit little-endian fields:
    // format tag at 20, channels at 22, rate at 24, block size at 32 and bits at 34.
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"garbage", std::vector<uint8_t>(64, 0x5A), "not a RIFF/WAVE file"},
        {"truncated_samples", std::vector<uint8_t>(good.begin(), good.end() - 50), "truncated sample data"},
        {"header_only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
        {"cut_in_format", std::vector<uint8_t>(good.begin(), good.begin() + 30), "truncated format chunk"},
        {"compressed", with(20, {2, 0}), "unsupported sample format 2"},
        {"pcm24", with(34, {24, 0}), "unsupported sample size of 24 bits"},
        {"six_channels", with(22, {6, 0}), "unsupported channel count 6"},
        {"zero_rate", with(24, {0, 0, 0, 0}), "bad sample rate"},
        {"bad_block", with(32, {7, 0}), "bad block size"},
        {"no_samples", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no sample data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        res.Write(std::string("Audio/") + c.name + ".wav", c.bytes);
        // A new capture for each case keeps a reason logged by an earlier case from satisfying
        // this one.
        Log::Capture log;
        EXPECT_EQ(Resources::Load<AudioClip>(std::string("Audio/") + c.name), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << "expected the reason in the log";
    }
    // A missing file is an error line too.
    Log::Capture log;
    EXPECT_EQ(Resources::Load<AudioClip>("Audio/none"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio/none"));
}

TEST_F(AudioClipLoadingTest, MadeClipsKeepTheirSamplesInRange) {
    // Zero channels and a negative length are both refused with null.
    EXPECT_EQ(AudioClip::Create("bad", 10, 0, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", -1, 1, 8000), nullptr);
    auto clip = AudioClip::Create("made", 4, 1, 8000);
    ASSERT_NE(clip, nullptr);
    // One value above the range, one below it, one that is no number and one that is valid: they
    // are expected back as 1, -1, 0 and 0.5.
    const float values[] = {2.0f, -3.0f, NAN, 0.5f};
    ASSERT_TRUE(clip->SetData(values, 4, 0));
    EXPECT_FLOAT_EQ(clip->Sample(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), -1.0f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(clip->Sample(4, 0), 0.0f) << "outside the clip reads silence";
    // Four frames from offset 1 would need frames 1 to 4, but the clip ends at frame 3.
    EXPECT_FALSE(clip->SetData(values, 4, 1)) << "would run past the end";
}

// The game's own sound data: every group and playlist names clips that load.
TEST(ShippedSoundData, EveryGroupAndPlaylistLoadsItsClips) {
    engine::GameLoop::ResetAll();
    Resources::SetRoot(std::string(GAME_SOURCE_DIR) + "/data/Resources");
    Log::Capture log;
    auto groupsDoc = engine::ReadJsonFile(Resources::Resolve("Audio/SoundGroups", {".json"}));
    auto listsDoc = engine::ReadJsonFile(Resources::Resolve("Audio/Playlists", {".json"}));
    ASSERT_TRUE(groupsDoc && listsDoc);
    auto file = engine::ParseSoundGroups(*groupsDoc, "SoundGroups.json");
    auto lists = engine::ParsePlaylists(*listsDoc, "Playlists.json");
    // Warnings count as well as errors, so both files must parse without any complaint.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);

    const std::set<std::string> used = {"Buy", "upgrade", "ready", "go", "Ready", "Menu_Click01", "GetReward",
                                        "LevelComplete", "level_star1", "level_star2", "level_star3", "Fail",
                                        "TimeOut", "Crash", "EatStar", "Explo_Small", "RockStartBreak",
                                        "RockBreaked", "Fireball", "Ride", "good", "Paint", "WheelUpdate"};
    // The lookup is case-sensitive: "ready" and "Ready" are separate groups and both must exist.
    for (const auto& name : used) {
        EXPECT_TRUE(file.groups.count(name)) << "no sound group " << name;
    }
    EXPECT_TRUE(lists.count("Cover")) << "the menu music's playlist";
    for (auto& [name, group] : file.groups) {
        // A group may leave its bus empty; a bus that is named must be declared in the same file.
        EXPECT_TRUE(group.bus.empty() || file.buses.count(group.bus)) << name << " names an unknown bus";
        for (auto& v : group.variations) {
            AudioClip* clip = Resources::Load<AudioClip>(v.clip);
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_EQ(clip->frequency(), 22050) << v.clip;
            EXPECT_EQ(clip->channels(), 1) << v.clip;
            EXPECT_LT(clip->length(), 2.0f) << v.clip << " is meant to be a short effect";
        }
    }
    for (auto& [name, list] : lists)
        for (auto& song : list.songs) {
            EXPECT_NE(Resources::Load<AudioClip>(song.clip), nullptr) << name;
        }
    Resources::SetRoot("data/Resources");
}

}  // namespace
