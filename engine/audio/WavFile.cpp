/*
 * Turns the bytes of a WAV file into an AudioClip of float samples. Load reads the file whole
 * after a size check and passes it to Decode, which walks the chunks in order, keeps the format
 * chunk and converts the first data chunk by it. A refusal goes back as null with a reason that
 * Load logs. The startup block hooks Load up as the loader for .wav clips.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Sound effects and music loops are far smaller; a bigger file is a mistake, not a sound.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024 * 1024;

// WAV numbers are little-endian: bytes 44 AC (hex) give 0xAC44, or 44100. Building them byte by
// byte needs no alignment and does not depend on the host's byte order.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

std::unique_ptr<AudioClip> Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return nullptr;
}
}  // namespace

std::unique_ptr<AudioClip> WavFile::Decode(const std::vector<uint8_t>& bytes, const std::string& name,
                                           std::string* error) {
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    // The length test comes first, so the compares stay inside the buffer; the size field at
    // offset 4 is not looked at.
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");

    Format fmt;
    bool haveFormat = false;
    size_t pos = 12;
    // Eight bytes are a chunk's tag and size. Chunks of other kinds are stepped over.
    while (pos + 8 <= size) {
        const uint8_t* chunk = b + pos;
        uint32_t chunkSize = U32(chunk + 4);
        size_t body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || body + chunkSize > size) return Fail(error, "truncated format chunk");
            const uint8_t* f = b + body;
            fmt.tag = U16(f);
            fmt.channels = U16(f + 2);
            // A rate above 192000 becomes 0, which the data branch refuses; it also keeps huge
            // values from turning negative as an int.
            fmt.rate = static_cast<int>(U32(f + 4) > 192000 ? 0 : U32(f + 4));
            fmt.blockAlign = U16(f + 12);
            fmt.bits = U16(f + 14);
            if (fmt.tag == kFormatExtensible) {
                if (chunkSize < 40) return Fail(error, "truncated extensible format chunk");
                fmt.tag = U16(f + 24);  // the first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return Fail(error, "data before the format chunk");
            if (fmt.tag != kFormatPcm && fmt.tag != kFormatFloat)
                return Fail(error, "unsupported sample format " + std::to_string(fmt.tag));
            bool known = (fmt.tag == kFormatPcm && (fmt.bits == 8 || fmt.bits == 16)) ||
                         (fmt.tag == kFormatFloat && fmt.bits == 32);
            if (!known) return Fail(error, "unsupported sample size of " + std::to_string(fmt.bits) + " bits");
            if (fmt.channels != 1 && fmt.channels != 2)
                return Fail(error, "unsupported channel count " + std::to_string(fmt.channels));
            if (fmt.rate < 1) return Fail(error, "bad sample rate");
            // 16-bit stereo must say 2 * 16 / 8 = 4. As channels and bits are checked above, this
            // also rules out dividing by zero below.
            if (fmt.blockAlign != fmt.channels * fmt.bits / 8) return Fail(error, "bad block size");
            if (body + chunkSize > size) return Fail(error, "truncated sample data");

            // A part frame at the end is dropped: 10 bytes at 4 per frame make 2 frames.
            const int frames = static_cast<int>(chunkSize / fmt.blockAlign);
            auto clip = AudioClip::Create(name, frames, fmt.channels, fmt.rate);
            if (!clip) return Fail(error, "bad sizes");
            std::vector<float> values(static_cast<size_t>(frames) * fmt.channels);
            const uint8_t* s = b + body;
            for (size_t i = 0; i < values.size(); ++i) {
                if (fmt.bits == 8) {
                    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 gives
                    // about 0.992.
                    values[i] = (static_cast<int>(s[i]) - 128) / 128.0f;
                } else if (fmt.bits == 16) {
                    // The cast brings back the sign: 0x8000 is -32768 and gives -1.
                    values[i] = static_cast<int16_t>(U16(s + 2 * i)) / 32768.0f;
                } else {
                    uint32_t raw = U32(s + 4 * i);
                    float v;
                    // Float samples are copied bit for bit and not clamped.
                    std::memcpy(&v, &raw, sizeof v);
                    values[i] = v;
                }
            }
            clip->SetData(values.data(), static_cast<int>(values.size()), 0);
            return clip;
        }
        // Chunks are padded to an even length.
        pos = body + chunkSize + (chunkSize & 1u);
    }
    return Fail(error, haveFormat ? "no sample data" : "no format chunk");
}

std::unique_ptr<AudioClip> WavFile::Load(const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is made, so a huge file costs no memory.
    if (ec || size > kMaxFileBytes) {
        Log::Error("AudioClip: cannot read " + file.string() + (ec ? "" : " (too large)"));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        Log::Error("AudioClip: cannot read " + file.string());
        return nullptr;
    }
    std::string why;
    auto clip = Decode(bytes, name, &why);
    if (!clip) Log::Error("AudioClip: " + file.string() + " is not a usable sound: " + why);
    return clip;
}

namespace {
}  // namespace

ENGINE_STARTUP {
    Resources::RegisterLoader(typeid(AudioClip), {".wav"},
                              [](const std::filesystem::path& file, const std::string& path) -> std::unique_ptr<Object> {
                                  auto slash = path.find_last_of('/');
                                  // The clip is named after the last path part: Audio/Buy gives
                                  // Buy.
                                  return WavFile::Load(file, slash == std::string::npos ? path : path.substr(slash + 1));
                              });
}

}  // namespace engine
