#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Decoded sound in memory: interleaved float samples in -1..1.
class AudioClip : public Object {
public:
    // Null, with an error logged, for a size or rate that makes no sense.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

    std::string name;

    std::string GetName() const override { return name; }
    // Sample frames per channel.
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return frequency_ > 0 ? static_cast<double>(samples_) / frequency_ : 0.0; }

    // Copies interleaved samples from frame offsetSamples on; false when they do not fit.
    bool GetData(float* out, int count, int offsetSamples) const;
    bool SetData(const float* data, int count, int offsetSamples);
    const std::vector<float>& data() const { return data_; }
    // One channel of one frame; 0 outside the clip.
    float Sample(int frame, int channel) const {
        if (frame < 0 || frame >= samples_) return 0;
        return data_[static_cast<size_t>(frame) * channels_ + channel];
    }

private:
    AudioClip() = default;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace engine
