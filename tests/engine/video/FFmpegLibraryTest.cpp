/*
 * Checks that the engine finds FFmpeg at run time, and that it carries on without video when a
 * library cannot be used. The tests swap the list of library names, then call Prepare, which
 * drives a new VideoPlayer over a freshly written clip and hands back its error text. The name
 * list is static state that outlives a test, so TearDown puts the defaults back.
 */
#include "engine/video/FFmpegLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestVideo.h"

namespace {

namespace fs = std::filesystem;

class FFmpegLibraryTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of one another's
        // directory.
        dir = fs::temp_directory_path() / ("ffmpeg-library-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        clip = (dir / "clip.mp4").string();
        ASSERT_TRUE(testsupport::WriteTestClip(clip));
    }
    void TearDown() override {
        // An empty list brings the default names back, as the tests below rely on too.
        engine::FFmpegLibrary::SetLibraryNamesForTesting({});
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    // Prepares a player on the clip; the error it raised, empty when it prepared.
    std::string Prepare() {
        auto* go = engine::GameObject::Create("video");
        auto* p = go->AddComponent<engine::VideoPlayer>();
        p->playOnAwake = false;
        p->url = "file://" + clip;
        std::string error;
        // The listener must be in place before Prepare, because the error is read as soon as that
        // call returns.
        p->errorReceived.AddListener([&](std::string e) { error = e; });
        p->Prepare();
        // Success and error exclude each other: without an error the player is prepared and has a
        // texture, with one it has neither.
        EXPECT_EQ(p->isPrepared(), error.empty()) << error;
        EXPECT_EQ(p->texture() != nullptr, error.empty()) << error;
        return error;
    }
    fs::path dir;
    std::string clip;
};

TEST_F(FFmpegLibraryTest, OpensTheSonamesOfItsHeaders) {
    auto names = engine::FFmpegLibrary::DefaultLibraryNames();
    // The major version compiled in from the headers must be the one opened; a header major of 60,
    // for example, requires "libavformat.so.60".
    EXPECT_NE(std::find(names.begin(), names.end(), "libavformat.so." + std::to_string(LIBAVFORMAT_VERSION_MAJOR)),
              names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "libavutil.so." + std::to_string(LIBAVUTIL_VERSION_MAJOR)),
              names.end());
    const engine::FFmpegApi* api = engine::FFmpegLibrary::Get();
    ASSERT_NE(api, nullptr) << engine::FFmpegLibrary::error();
    EXPECT_EQ(engine::FFmpegLibrary::Get(), api);  // loaded once
    EXPECT_EQ(Prepare(), "");
}

// A missing library, or one without a function the engine calls: one log line, every video then
// fails to prepare as a broken file does, and the real libraries work again afterwards.
TEST_F(FFmpegLibraryTest, AMissingLibraryOrFunctionMeansNoVideoNotACrash) {
    struct Case {
        // Index into DefaultLibraryNames, so the cases depend on the order of that list.
        size_t slot;
        std::string file;
        std::string named;  // what the log line must name
    };
    const std::vector<Case> cases = {
        {0, "libavutil.so.999", "libavutil.so.999"},
        {4, "libavformat-missing.so.1", "libavformat-missing.so.1"},
        {2, "libc.so.6", "libc.so.6 has no sws_"},  // a real library, but not swscale
    };
    // Setting new names must also drop the result of the previous load, or the later cases would
    // log nothing.
    for (const Case& c : cases) {
        auto names = engine::FFmpegLibrary::DefaultLibraryNames();
        ASSERT_LT(c.slot, names.size());
        names[c.slot] = c.file;
        engine::FFmpegLibrary::SetLibraryNamesForTesting(names);
        // Capturing starts before the first Prepare, since that call triggers the load and its log
        // line.
        engine::Log::Capture log;
        std::string first = Prepare();
        std::string second = Prepare();
        EXPECT_NE(first.find("video playback is not available"), std::string::npos) << c.file << ": " << first;
        EXPECT_EQ(second, first) << c.file;
        EXPECT_EQ(engine::FFmpegLibrary::Get(), nullptr) << c.file;
        size_t lines = 0;
        for (const auto& e : log.Entries())
            if (e.message.find("FFmpeg is not available") != std::string::npos) {
                ++lines;
                EXPECT_NE(e.message.find(c.named), std::string::npos) << e.message;
            }
        // Two Prepare calls and one Get all needed the libraries, yet one line is expected: a
        // failed load is remembered, not retried.
        EXPECT_EQ(lines, 1u) << c.file;
        Frames(2);
    }
    engine::FFmpegLibrary::SetLibraryNamesForTesting({});
    EXPECT_EQ(Prepare(), "");
}

TEST_F(FFmpegLibraryTest, TheEngineResetPutsTheRealLibrariesBack) {
    engine::FFmpegLibrary::SetLibraryNamesForTesting({"libnothing.so.1"});
    engine::Log::Capture log;
    EXPECT_NE(Prepare(), "");
    // The reset alone has to restore the names, without a call to SetLibraryNamesForTesting.
    engine::GameLoop::ResetAll();
    EXPECT_EQ(engine::FFmpegLibrary::LibraryNames(), engine::FFmpegLibrary::DefaultLibraryNames());
    EXPECT_EQ(Prepare(), "");
}

}  // namespace
