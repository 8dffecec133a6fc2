/*
 * Encodes WAV files in memory and gives each test a private place to load them from. WavBytes
 * builds the bytes with the small Put helpers, TempResources stores them on disk, and AudioTest
 * points Resources at that folder, so tests use the normal loading route. The folder is a member
 * of the fixture, so it lasts until after TearDown, when the resource root has already been
 * pointed elsewhere.
 */
#pragma once
// Sound files and a resource folder made inside the test, and a fixture that uses them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineFixture.h"

namespace audiotest {

enum class WavKind { Pcm8, Pcm16, Float32, Float32Extensible };

// Writes the low byte first, as RIFF requires: 8000, or 0x1F40, becomes 40 1F. Bits above the
// lowest sixteen are dropped.
inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and leaves out the terminating zero, so a tag must have at least
// four.
inline void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A whole RIFF/WAVE file of interleaved samples in -1..1.
inline std::vector<uint8_t> WavBytes(WavKind kind, int channels, int rate, const std::vector<float>& samples) {
    const int bits = kind == WavKind::Pcm8 ? 8 : kind == WavKind::Pcm16 ? 16 : 32;
    const bool extensible = kind == WavKind::Float32Extensible;
    std::vector<uint8_t> data;
    for (float v : samples) {
        if (kind == WavKind::Pcm8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
            // 255.
            data.push_back(static_cast<uint8_t>(std::lround(v * 127) + 128));
        } else if (kind == WavKind::Pcm16) {
            Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
        } else {
            uint32_t raw;
            // Copies the float's bits unchanged, which lets float clips be compared without
            // rounding.
            std::memcpy(&raw, &v, 4);
            Put32(data, raw);
        }
    }
    std::vector<uint8_t> fmt;
    // The format tag is 1 for integer PCM, 3 for float, and 0xFFFE when the real format is named
    // in the extension below.
    Put16(fmt, extensible ? 0xFFFE : kind == WavKind::Pcm8 || kind == WavKind::Pcm16 ? 1 : 3);
    Put16(fmt, channels);
    Put32(fmt, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    Put32(fmt, rate * channels * bits / 8);
    Put16(fmt, channels * bits / 8);
    Put16(fmt, bits);
    if (extensible) {
        // The extension's length: 2 bytes of valid bits, 4 of speaker mask and 16 of sub-format
        // make 22.
        Put16(fmt, 22);
        Put16(fmt, bits);
        // The speaker mask is front left plus front right for stereo, and front centre otherwise.
        Put32(fmt, channels == 2 ? 3 : 4);
        Put16(fmt, 3);  // float sub-format
        const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), rest, rest + 14);
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size counts everything after itself: "WAVE", then two chunks with 8-byte headers.
    // With 100 mono 16-bit samples that is 4 + 8 + 16 + 8 + 200 = 236, in a file of 244 bytes.
    Put32(out, static_cast<uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, static_cast<uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A resource folder of its own, removed again at the end.
class TempResources {
public:
    TempResources() {
        std::string pattern = (std::filesystem::temp_directory_path() / "audio-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place and creates the folder. If it fails, root
        // stays empty, which AudioTest::SetUp checks.
        if (mkdtemp(pattern.data())) root = pattern;
    }
    ~TempResources() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    // A copy would remove the same folder when destroyed, while the other object still used it.
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        auto file = root / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteText(const std::string& relative, const std::string& text) const {
        Write(relative, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A mono 16-bit clip "Audio/<name>" of constant level.
    void Clip(const std::string& name, double seconds, int rate = 1000, float level = 0.5f) const {
        // Rounds the product to a whole count, so 0.25 s at the default rate is 250 samples.
        std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)), level);
        Write("Audio/" + name + ".wav", WavBytes(WavKind::Pcm16, 1, rate, samples));
    }

    std::filesystem::path root;
};

// A fresh world, an in-memory preferences store and a resource folder of the test's own.
class AudioTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here keeps the test body from running. With an empty root, Write would
        // create files relative to the working directory.
        ASSERT_FALSE(res.root.empty());
        engine::Prefs::OpenInMemory();
        engine::Resources::SetRoot(res.root);
    }
    void TearDown() override {
        // The world goes first, while the preferences store and resource folder are still in
        // place.
        EngineTest::TearDown();
        // Clears the simulated write failure even when a test ended before doing so, as it would
        // otherwise reach later tests.
        engine::Prefs::SetWriteFailureForTesting(false);
        engine::Prefs::Close();
        engine::Resources::SetRoot("data/Resources");
    }

    TempResources res;
};

}  // namespace audiotest
