/*
 * Turns the enabled sources into one block of interleaved samples without changing them. Voices
 * takes a snapshot, one entry per sounding clip or one-shot with its gains filled in, and
 * MixVoices resamples those entries and adds them into the output. Positions move on only when
 * AudioSource::Advance runs, so mixing twice without it gives the same sound again.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLayer.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

float DistanceGain(const AudioSource& s, const AudioListener* listener) {
    float blend = s.spatialBlend();
    if (blend <= 0 || !listener) return 1;
    float d = Vector3::Distance(s.transform()->position(), listener->transform()->position());
    // The floor of 0.01 keeps the roll-off above zero, and hi is raised to lo because std::clamp
    // needs ordered bounds. With minDistance 1, distance 4 and blend 0.5, the roll-off is 0.25 and
    // the gain 0.5 + 0.5 * 0.25 = 0.625.
    float lo = std::max(s.minDistance, 0.01f);
    float hi = std::max(s.maxDistance, lo);
    float rolloff = lo / std::clamp(d, lo, hi);
    return 1 - blend + blend * rolloff;
}

}  // namespace

std::vector<MixVoice> AudioMixer::Voices() {
    std::vector<MixVoice> out;
    const bool listenerPause = AudioListener::pause();
    const float listenerVolume = AudioListener::volume();
    const AudioListener* listener = AudioListener::Active();
    // Real volumes are 0..1, so -1 marks one not read yet.
    float mixer = -1, music = -1;  // read once per call: they live in the preferences
    for (AudioSource* s : AudioSource::AllEnabled()) {
        if (!s->isPlaying() || (listenerPause && !s->ignoreListenerPause)) continue;
        MixVoice base;
        base.source = s;
        base.pitch = s->pitch();
        base.mute = s->mute;
        base.listenerVolume = listenerVolume;
        base.distanceGain = DistanceGain(*s, listener);
        switch (s->route()) {
            case AudioRoute::SoundGroup:
                if (mixer < 0) mixer = AudioLayer::MixerVolume();
                base.busVolume = SoundGroups::BusGain(s->bus());
                base.mixerVolume = mixer;
                break;
            case AudioRoute::Music:
                if (music < 0) music = AudioLayer::MusicVolume();
                base.mixerVolume = music;
                break;
            case AudioRoute::Direct:
                break;
        }
        if (s->isClipPlaying() && s->clip) {
            MixVoice v = base;
            v.clip = s->clip.get();
            v.time = s->timeAsDouble();
            v.delay = s->pendingDelay();
            v.volume = s->volume();
            v.loop = s->loop;
            out.push_back(v);
        }
        // One-shots share the source's pitch and gains but keep the default delay and loop, so
        // they sound at once even while the source's own clip still waits, and they play through
        // one time.
        for (const auto& shot : s->oneShots()) {
            if (!shot.clip) continue;
            MixVoice v = base;
            v.clip = shot.clip.get();
            v.time = shot.time;
            v.volume = s->volume() * shot.volumeScale;
            out.push_back(v);
        }
    }
    return out;
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    MixVoices(Voices(), out, frames, channels, sampleRate);
}

void AudioMixer::MixVoices(const std::vector<MixVoice>& voices, float* out, int frames, int channels,
                           int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    // Cleared before the sample rate is checked, so a bad rate still leaves silence in the buffer.
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    if (sampleRate <= 0) return;
    for (const MixVoice& v : voices) {
        const AudioClip* clip = v.clip;
        const float gain = v.gain();
        if (!clip || gain <= 0 || v.pitch <= 0 || clip->samples() == 0) continue;
        const int length = clip->samples();
        const int clipChannels = clip->channels();
        const double step = v.pitch * clip->frequency() / static_cast<double>(sampleRate);
        const double startAt = v.time * clip->frequency();
        // A delay of 0.01 s at 48000 Hz starts at frame 480. The small slack keeps a product that
        // rounds to just above 480 from being lifted to 481. A delay longer than the block gives
        // first = frames, and nothing is added.
        const int first = std::min(frames, static_cast<int>(std::ceil(v.delay * sampleRate - 1e-3)));
        for (int i = std::max(first, 0); i < frames; ++i) {
            // Computed from the start each time rather than summed, so rounding does not build up.
            // A 44100 Hz clip at pitch 1 moves 0.91875 clip samples per output frame at 48000 Hz.
            double p = startAt + (i - first) * step;
            if (p >= length) {
                if (!v.loop) break;
                p = std::fmod(p, static_cast<double>(length));
            }
            const int a = static_cast<int>(p);
            const float frac = static_cast<float>(p - a);
            int b = a + 1;
            // The last sample blends into the first when looping, which keeps the seam smooth, and
            // into silence otherwise.
            if (b >= length) b = v.loop ? 0 : -1;  // Sample() reads 0 outside the clip
            float* frame = out + static_cast<size_t>(i) * channels;
            auto at = [&](int ch) {
                float s0 = clip->Sample(a, ch);
                float s1 = b < 0 ? 0.0f : clip->Sample(b, ch);
                return (s0 + (s1 - s0) * frac) * gain;
            };
            if (clipChannels == 1) {
                float s = at(0);
                for (int c = 0; c < channels; ++c) frame[c] += s;
            } else if (channels == 1) {
                frame[0] += 0.5f * (at(0) + at(1));
            } else {
                // Only the first two channels are used here: further clip channels are left out,
                // and further output channels get nothing from this voice.
                frame[0] += at(0);
                frame[1] += at(1);
            }
        }
    }
    // Clamped after the whole sum, because voices can cancel out: 0.7 + 0.6 - 0.5 is 0.8, while
    // clamping after each voice would give 0.5.
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
