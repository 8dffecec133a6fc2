/*
 * Makes clips of a checked size and copies interleaved samples in and out of them. Create fills
 * the buffer with silence and fixes its size at frames times channels. GetData and SetData refuse
 * a range that would run past it and then copy nothing at all.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Ten minutes of 8-channel 192 kHz audio: beyond that a header is lying.
constexpr long long kMaxValues = 8LL * 192000 * 600;
}  // namespace

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    // The product is widened to long long before the comparison: 300,000,000 frames of 8 channels
    // would overflow an int. A length of 0 is accepted.
    if (lengthSamples < 0 || channels < 1 || channels > 8 || frequency < 1 || frequency > 192000 ||
        static_cast<long long>(lengthSamples) * channels > kMaxValues) {
        Log::Error("AudioClip: cannot make '" + name + "' with " + std::to_string(lengthSamples) + " samples, " +
                   std::to_string(channels) + " channels at " + std::to_string(frequency) + " Hz");
        return nullptr;
    }
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->name = std::move(name);
    clip->samples_ = lengthSamples;
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_.assign(static_cast<size_t>(lengthSamples) * channels, 0.0f);
    return clip;
}

// count is in single values but offsetSamples in frames: in a stereo clip, offset 100 starts at
// value 200.
bool AudioClip::GetData(float* out, int count, int offsetSamples) const {
    if (!out || count < 0 || offsetSamples < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * channels_;
    if (start + count > data_.size()) return false;
    if (count > 0) std::memcpy(out, data_.data() + start, sizeof(float) * count);
    return true;
}

bool AudioClip::SetData(const float* data, int count, int offsetSamples) {
    if (!data || count < 0 || offsetSamples < 0) return false;
    size_t start = static_cast<size_t>(offsetSamples) * channels_;
    if (start + count > data_.size()) return false;
    for (int i = 0; i < count; ++i) {
        // A NaN is the only value unequal to itself and becomes 0; 1.7 becomes 1.
        float v = data[i];
        // Keep the mixer's input sane whatever the caller computed.
        data_[start + i] = v != v ? 0.0f : v < -1 ? -1.0f : v > 1 ? 1.0f : v;
    }
    return true;
}

}  // namespace engine
