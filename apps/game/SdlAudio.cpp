#include "apps/game/SdlAudio.h"

#include <vector>

#include "apps/game/SdlLibrary.h"

#include "engine/audio/AudioLayer.h"
#include "engine/core/Log.h"

namespace game {

namespace {
constexpr int kLeadFrames = SdlAudio::kRate / 10;     // 100 ms
constexpr int kMostFrames = SdlAudio::kRate * 3 / 10;  // 300 ms: beyond this we run ahead
constexpr Uint32 kBytesPerFrame = SdlAudio::kChannels * sizeof(float);
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (!SdlLibrary::Load()) {
        engine::Log::Warning("no sound: " + SdlLibrary::problem());
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("no sound: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = 1024;
    std::unique_ptr<SdlAudio> a(new SdlAudio());
    // No changes allowed: SDL converts to whatever the device wants.
    a->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (a->device_ == 0) {
        engine::Log::Warning(std::string("no sound device: ") + SDL_GetError());
        return nullptr;  // the destructor gives the subsystem back
    }
    a->QueueSilence(kLeadFrames);
    SDL_PauseAudioDevice(a->device_, 0);
    engine::AudioLayer::SetBackend(a.get());
    return a;
}

SdlAudio::~SdlAudio() {
    if (engine::AudioLayer::Backend() == this) engine::AudioLayer::SetBackend(nullptr);
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::QueueSilence(int frames) {
    std::vector<float> zero(static_cast<size_t>(frames) * kChannels, 0.0f);
    SDL_QueueAudio(device_, zero.data(), static_cast<Uint32>(zero.size() * sizeof(float)));
}

void SdlAudio::Submit(const float* samples, int frames) {
    if (!device_ || frames <= 0) return;
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
    if (queued > kMostFrames) return;  // frames came faster than the device plays
    if (queued == 0) QueueSilence(kLeadFrames);  // ran dry (a long frame): build the lead again
    SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames) * kBytesPerFrame);
}

}  // namespace game
