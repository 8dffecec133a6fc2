#pragma once
#include <SDL.h>

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace game {

// Sound out of the default device: the audio layer mixes each frame's block (48 kHz stereo
// floats) on the main thread and this queues it. About 100 ms stay queued so frame jitter
// never starves the device; when the queue runs far ahead of the clock a block is dropped.
class SdlAudio : public engine::AudioBackend {
public:
    // Null, with a log line, when there is no sound device. Installs itself in the audio layer.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    int SampleRate() const override { return kRate; }
    int Channels() const override { return kChannels; }
    void Submit(const float* samples, int frames) override;

    static constexpr int kRate = 48000;
    static constexpr int kChannels = 2;

private:
    SdlAudio() = default;
    void QueueSilence(int frames);
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace game
