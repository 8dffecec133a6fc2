#pragma once
// The sound output a platform plugs in. The audio layer mixes on the main thread, so a
// backend never touches game objects:
//
//   class SdlAudio : public engine::AudioBackend {
//       int SampleRate() const override { return 48000; }
//       int Channels() const override { return 2; }
//       void Submit(const float* samples, int frames) override {
//           SDL_QueueAudio(device, samples, frames * 2 * sizeof(float));  // device opened as AUDIO_F32, 2 ch
//       }
//   };
//   engine::AudioLayer::SetBackend(&sdlAudio);   // before the first frame; SetBackend(nullptr) before closing
//
// Once a frame, after the game moved its sounds, the layer mixes exactly the frame's unscaled
// time (carrying the fraction of a sample frame) with AudioMixer::Mix and hands the block to
// Submit. Keep ~100 ms queued at the start so frame jitter never starves the device, and drop
// a block when the queue runs far ahead of the wall clock.
//
// A backend that prefers to pull (a device callback) can call AudioMixer::Mix itself, but only
// on the main thread or while the main thread is held (SDL_LockAudioDevice around GameLoop::Step),
// because Mix reads the live sources. AudioMixer::Voices lists what it reads.
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0;
    // `frames` sample frames of interleaved floats in -1..1, Channels() values per frame.
    virtual void Submit(const float* samples, int frames) = 0;
};

// Headless output: nothing is heard, but what would have been is kept for inspection.
class NullAudioBackend : public AudioBackend {
public:
    explicit NullAudioBackend(int sampleRate = 22050, int channels = 1) : rate_(sampleRate), channels_(channels) {}
    int SampleRate() const override { return rate_; }
    int Channels() const override { return channels_; }
    void Submit(const float* samples, int frames) override {
        totalFrames += frames;
        if (keepSamples && frames > 0) samples_.insert(samples_.end(), samples, samples + frames * channels_);
    }
    bool keepSamples = true;
    long long totalFrames = 0;
    const std::vector<float>& samples() const { return samples_; }
    void Clear() {
        samples_.clear();
        totalFrames = 0;
    }

private:
    int rate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
