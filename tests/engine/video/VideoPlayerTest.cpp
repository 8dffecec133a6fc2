/*
 * Runs VideoPlayer, and once VideoDecoder directly, over small files written for the purpose,
 * checking timing, picture orientation, looping, audio routing and refusal of bad input. Most
 * tests get a player from MakePlayer, attach listeners or settings, then call Prepare or Play and
 * move the clock by hand with Advance, so the expected frame follows from arithmetic. The shared
 * clip is 2 seconds at 10 frames a second, red and then blue, which lets a centre pixel tell which
 * half is on show.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoDecoder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestVideo.h"

namespace {

namespace fs = std::filesystem;

class VideoPlayerTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = fs::temp_directory_path() / ("video-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        clip = (dir / "clip.mp4").string();
        ASSERT_TRUE(testsupport::WriteTestClip(clip));
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    engine::VideoPlayer* MakePlayer(const std::string& url) {
        auto* go = engine::GameObject::Create("video");
        auto* p = go->AddComponent<engine::VideoPlayer>();
        p->playOnAwake = false;
        p->url = url;
        return p;
    }
    // The centre pixel of the frame on show.
    static engine::Color32 Centre(const engine::VideoPlayer* p) {
        return p->texture()->GetPixel32(p->width() / 2, p->height() / 2);
    }
    fs::path dir;
    std::string clip;
};

TEST_F(VideoPlayerTest, DecodesTheClipFrameByFrameOnTime) {
    auto* p = MakePlayer("file://" + clip);
    p->Prepare();
    ASSERT_TRUE(p->isPrepared()) << p->lastError();
    EXPECT_EQ(p->width(), 160);
    EXPECT_EQ(p->height(), 120);
    EXPECT_EQ(p->frameCount(), 20);
    // The tolerance is a little over one frame, which lasts 0.1 s at this rate.
    EXPECT_NEAR(p->length(), 2.0, 0.11);
    EXPECT_DOUBLE_EQ(p->frameRate(), 10);
    ASSERT_NE(p->texture(), nullptr);
    EXPECT_EQ(p->frame(), 0);

    // Red for the first second, blue for the second.
    auto c = Centre(p);
    // The colour limits are loose because video compression does not give back exact values.
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.b, 60);
    p->Play();
    // 0.55 s times 10 frames a second is 5.5, so frame 5 is showing. Times halfway through a frame
    // keep rounding from deciding the result.
    p->Advance(0.55);
    EXPECT_EQ(p->frame(), 5);
    p->Advance(0.7);  // 1.25 s
    EXPECT_EQ(p->frame(), 12);
    c = Centre(p);
    EXPECT_LT(c.r, 50);
    EXPECT_GT(c.b, 190);

    int ends = 0;
    p->loopPointReached.AddListener([&](engine::VideoPlayer*) { ++ends; });
    // This reaches 2.25 s, past the end at 2.0 s. The end event fires once even without looping,
    // and playback then stops.
    p->Advance(1.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_GE(p->frame(), 18);  // the container may hold the last frame back for its edit list
}

TEST_F(VideoPlayerTest, PicturesKeepTheirRowsTheRightWayUp) {
    // Top half green, bottom half white: texture rows count from the bottom.
    testsupport::TestClip c;
    c.withAudio = false;
    // Here y counts from the top of the 120-row picture, the reverse of the texture's rows.
    c.pixel = [](int, int, int y, std::uint8_t rgb[3]) {
        bool top = y < 60;
        rgb[0] = top ? 20 : 240, rgb[1] = top ? 200 : 240, rgb[2] = top ? 20 : 240;
    };
    std::string file = (dir / "halves.mp4").string();
    ASSERT_TRUE(testsupport::WriteTestClip(file, c));
    auto* p = MakePlayer(file);
    p->Prepare();
    ASSERT_TRUE(p->isPrepared());
    // Texture row 100 is picture row 119 - 100 = 19, in the green half; texture row 20 is picture
    // row 99, in the white half.
    auto top = p->texture()->GetPixel32(80, 100), bottom = p->texture()->GetPixel32(80, 20);
    EXPECT_GT(top.g, 170);
    EXPECT_LT(top.r, 60);
    EXPECT_GT(bottom.r, 200);
    EXPECT_EQ(p->audioTrackCount(), 0);
}

TEST_F(VideoPlayerTest, LoopsPauseAndStop) {
    auto* p = MakePlayer(clip);
    p->isLooping = true;
    int ends = 0;
    p->loopPointReached.AddListener([&](engine::VideoPlayer*) { ++ends; });
    // Play with no Prepare before it has to prepare the player itself.
    p->Play();
    ASSERT_TRUE(p->isPlaying());
    for (int i = 0; i < 25; ++i) p->Advance(0.1);  // 2.5 s
    // 2.5 s over a 2 s clip passes the end once and leaves 0.5 s on the clock.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->time(), 0.5, 0.11);
    EXPECT_GT(Centre(p).r, 200);  // back in the red second

    p->Pause();
    long shown = p->frame();
    // A whole second is offered while paused and must be ignored, not saved up for later.
    p->Advance(1);
    EXPECT_EQ(p->frame(), shown);
    EXPECT_TRUE(p->isPaused());

    // Frames run on unscaled time through Update as well.
    p->Play();
    // Starting near frame 5, half a second leads to about frame 10. A wait long enough to wrap
    // round the loop would break the comparison below.
    Seconds(0.5);
    EXPECT_GT(p->frame(), shown);

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->texture(), nullptr);
    // Stop gives up the texture and the position, so playing again begins at frame 0, unlike Play
    // after Pause.
    p->Play();
    EXPECT_EQ(p->frame(), 0);
}

TEST_F(VideoPlayerTest, AudioTracksPlayOnTheirSourcesAndMuteThere) {
    auto* p = MakePlayer(clip);
    auto* source = p->gameObject()->AddComponent<engine::AudioSource>();
    // The target is set before Play, which gives the source the track's clip and starts it.
    p->SetTargetAudioSource(0, source);
    p->Play();
    ASSERT_EQ(p->audioTrackCount(), 1);
    ASSERT_NE(p->GetAudioClip(0), nullptr);
    EXPECT_NEAR(p->GetAudioClip(0)->length(), 2.0, 0.1);
    EXPECT_EQ(source->clip.get(), p->GetAudioClip(0));
    EXPECT_TRUE(source->isPlaying());
    source->mute = true;
    // The mute flag lives on the AudioSource itself; the player returns that same source and keeps
    // no second flag.
    EXPECT_TRUE(p->GetTargetAudioSource(0)->mute);
    p->Pause();
    EXPECT_TRUE(source->isPaused());
    p->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Direct output keeps its own flags.
    auto* d = MakePlayer(clip);
    d->audioOutputMode = engine::VideoAudioOutputMode::Direct;
    d->Prepare();
    // In Direct mode no AudioClip is made for the track, even once the player is prepared.
    EXPECT_EQ(d->GetAudioClip(0), nullptr);
    d->SetDirectAudioMute(0, true);
    EXPECT_TRUE(d->GetDirectAudioMute(0));
}

TEST_F(VideoPlayerTest, BadFilesRaiseAnErrorAndShowNothing) {
    std::string junk = (dir / "junk.mp4").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // player opens the file.
    std::ofstream(junk) << "not a video at all";
    // Three ways to fail: a file that does not exist, one that exists but holds no video, and an
    // empty url.
    for (const std::string& url : {std::string("file://") + (dir / "missing.mp4").string(), junk, std::string()}) {
        auto* p = MakePlayer(url);
        std::string error;
        p->errorReceived.AddListener([&](std::string e) { error = e; });
        p->Play();
        EXPECT_FALSE(p->isPlaying()) << url;
        EXPECT_FALSE(p->isPrepared()) << url;
        EXPECT_EQ(p->texture(), nullptr) << url;
        EXPECT_FALSE(error.empty()) << url;
        // The engine must also get through a few updates with the failed player still in the
        // scene.
        Frames(2);
    }
}

// A picture a few pixels wide: the pixel conversion writes whole blocks, and none may land past
// the frame's own bytes (the frame's storage is reused, its tail a guard), with rows bottom first.
TEST_F(VideoPlayerTest, ANarrowPictureIsConvertedWithinItsFrame) {
    const std::string tiny = (dir / "tiny.y4m").string();
    {
        // The inner block closes the stream, so the decoder finds the complete file.
        std::ofstream out(tiny, std::ios::binary);
        out << "YUV4MPEG2 W4 H4 F10:1 Ip A1:1 C420jpeg\nFRAME\n";
        // A 4 by 4 picture has 16 brightness bytes, here two bright rows and then two dark ones,
        // followed by two 2 by 2 colour planes of 4 bytes each, all neutral.
        out << std::string(8, '\xeb') << std::string(8, '\x10') << std::string(8, '\x80');  // white over black
    }
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(tiny)) << decoder.error();
    constexpr size_t kBytes = 4 * 4 * 4, kGuard = 512;
    engine::VideoDecoder::Frame frame;
    // Shrinking a vector keeps its allocation, so after the resize the 512 marked bytes still lie
    // right behind the 64 of the frame.
    frame.rgba.assign(kBytes + kGuard, 0xa5);
    frame.rgba.resize(kBytes);
    const std::uint8_t* storage = frame.rgba.data();
    ASSERT_TRUE(decoder.Next(frame)) << decoder.error();
    ASSERT_EQ(frame.rgba.size(), kBytes);
    // If the decoder had reallocated, the guard check below would look at the wrong memory and
    // prove nothing.
    ASSERT_EQ(frame.rgba.data(), storage);
    for (size_t i = kBytes; i < kBytes + kGuard; ++i) ASSERT_EQ(storage[i], 0xa5) << "written past the frame at " << i;
    EXPECT_LT(frame.rgba[0], 30);                 // bottom row: black
    // Rows are 16 bytes and stored bottom first, so byte 60 is the red of the last pixel in the
    // top row and byte 63 its alpha.
    EXPECT_GT(frame.rgba[kBytes - 4], 220);       // top row: white
    EXPECT_EQ(frame.rgba[kBytes - 1], 255);       // opaque
}

TEST_F(VideoPlayerTest, RefusesFramesLargerThanTheCap) {
    testsupport::TestClip big;
    // The width is 16 over the limit of 4096 while the height is tiny, so one side being too long
    // must be enough for a refusal.
    big.width = 4112;
    big.height = 16;
    big.seconds = 0.2;
    big.withAudio = false;
    big.pixel = [](int, int, int, std::uint8_t rgb[3]) { rgb[0] = rgb[1] = rgb[2] = 128; };
    std::string file = (dir / "wide.mp4").string();
    ASSERT_TRUE(testsupport::WriteTestClip(file, big));
    auto* p = MakePlayer(file);
    std::string error;
    p->errorReceived.AddListener([&](std::string e) { error = e; });
    p->Prepare();
    EXPECT_FALSE(p->isPrepared());
    EXPECT_NE(error.find("larger than 4096"), std::string::npos) << error;
}

}  // namespace
