/*
 * Keeps the playback state of a sound source: a clip with its position and start delay, plus
 * one-shots layered on top. Play, Pause and Stop only change that state; the position moves when
 * Advance is called with the frame time, and the mixer reads it through the accessors. Enabled
 * sources register in a shared list, which AllEnabled hands out for mixing and advancing.
 * Disabling a source stops it and takes it off the list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/FrameHooks.h"

namespace engine {

namespace {
// Never destroyed: sources may still be torn down by other static destructors at exit.
std::vector<Ref<AudioSource>>& Enabled() {
    static auto* sources = new std::vector<Ref<AudioSource>>();
    return *sources;
}

// A NaN from a bad scene value or a division by zero must not reach the mixer.
bool Usable(float v, const char* what, const AudioSource* s) {
    if (std::isfinite(v)) return true;
    Log::Warning(std::string("AudioSource: ignored a ") + what + " that is not a number", s);
    return false;
}
}  // namespace

ENGINE_STARTUP {
    FrameHooks::AddResetHook([] { Enabled().clear(); });
}

void AudioSource::SetVolume(float v) {
    if (Usable(v, "volume", this)) volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    if (Usable(p, "pitch", this)) pitch_ = std::clamp(p, 0.0f, 3.0f);
}

void AudioSource::SetSpatialBlend(float b) {
    if (Usable(b, "spatial blend", this)) spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

void AudioSource::SetTime(float seconds) {
    if (!Usable(seconds, "time", this)) return;
    double len = clip ? clip->lengthSeconds() : 0.0;
    // Without a clip the length counts as 0 and the time becomes 0, so the clip has to be set
    // before the time.
    time_ = std::clamp(static_cast<double>(seconds), 0.0, len > 0 ? len : 0.0);
    // A looping sound set to its very end is already at its start again. Otherwise the time rests
    // at the end, and StartPlaying takes that as a reason to begin from 0.
    if (len > 0 && time_ >= len) time_ = loop ? 0.0 : len;
}

int AudioSource::timeSamples() const {
    AudioClip* c = clip.get();
    return c ? static_cast<int>(time_ * c->frequency()) : 0;
}

void AudioSource::SetRoute(AudioRoute route, std::string bus) {
    route_ = route;
    bus_ = std::move(bus);
}

void AudioSource::StartPlaying(double delay) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled source", this);
        return;
    }
    AudioClip* c = clip.get();
    if (!c) return;
    // Play restarts a sound that runs; a stopped one starts where its time was set.
    if (playing_ || paused_ || time_ >= c->lengthSeconds()) time_ = 0;
    // One pause flag covers the clip and the one-shots, so starting the clip also releases
    // one-shots that were held.
    paused_ = false;
    delay_ = delay;
    playing_ = true;
}

void AudioSource::Play() { StartPlaying(0); }

void AudioSource::PlayDelayed(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    StartPlaying(seconds);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play a disabled source", this);
        return;
    }
    if (!oneShot) {
        Log::Warning("AudioSource: PlayOneShot without a clip", this);
        return;
    }
    if (!std::isfinite(volumeScale)) volumeScale = 1;
    // The pause flag is left alone: a one-shot added to a paused source waits, silent, until
    // UnPause or Play.
    oneShots_.push_back(OneShot{Ref<AudioClip>(oneShot), std::clamp(volumeScale, 0.0f, 1.0f), 0.0});
}

void AudioSource::Pause() {
    // An idle source does not take the pause, since a one-shot played on it later would then be
    // held.
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
    delay_ = 0;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return (playing_ || !oneShots_.empty()) && !paused_; }

// Expects unscaled seconds, which the pitch turns into clip seconds. One-shots move by the full
// step, while the clip first uses up its delay.
void AudioSource::Advance(double seconds) {
    if (paused_ || seconds <= 0) return;
    const double step = seconds * pitch_;
    std::erase_if(oneShots_, [&](OneShot& s) {
        AudioClip* c = s.clip.get();
        if (!c) return true;
        s.time += step;
        return s.time >= c->lengthSeconds();
    });
    if (!playing_) return;
    double left = seconds;
    // The delay runs in real seconds, untouched by pitch, and the rest of the frame goes to the
    // clip. With 0.01 s of delay left, a 0.016 s frame and pitch 2, 0.006 s remain and the clip
    // moves to 0.012 s.
    if (delay_ > 0) {
        double used = std::min(delay_, left);
        delay_ -= used;
        left -= used;
        if (left <= 0) return;
    }
    AudioClip* c = clip.get();
    double len = c ? c->lengthSeconds() : 0.0;
    // The clip may have been cleared or be empty; ending playback here also keeps a zero length
    // away from fmod.
    if (len <= 0) {
        playing_ = false;
        time_ = 0;
        return;
    }
    time_ += left * pitch_;
    if (time_ >= len) {
        if (loop) {
            // Keeps the overshoot, so a 5 s loop that reaches 5.25 goes on at 0.25 and stays in
            // time.
            time_ = std::fmod(time_, len);
        } else {
            playing_ = false;
            time_ = 0;
        }
    }
}

// Returns a copy, so sources that are enabled or disabled during the caller's loop do not upset
// the iteration. The pointers do not keep the sources alive and are meant for use at once.
std::vector<AudioSource*> AudioSource::AllEnabled() {
    auto& all = Enabled();
    std::erase_if(all, [](const Ref<AudioSource>& s) { return !s; });
    std::vector<AudioSource*> out;
    out.reserve(all.size());
    for (auto& s : all) out.push_back(s.get());
    return out;
}

void AudioSource::OnEnable() {
    auto& all = Enabled();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.emplace_back(this);
    // Runs on each enable, not just the first. As OnDisable has reset the time, the clip then
    // starts from the beginning.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // A switched-off source falls silent, as the player would expect.
    Stop();
    auto& all = Enabled();
    std::erase_if(all, [this](const Ref<AudioSource>& s) { return !s || s.get() == this; });
}

AudioSource::~AudioSource() {
    auto& all = Enabled();
    std::erase_if(all, [this](const Ref<AudioSource>& s) { return !s || s.get() == this; });
}

// Volume, pitch, blend and time go through their setters and so get the same checks as calls from
// code. The two distances are plain fields, which is why the mixer bounds them itself.
void AudioSource::Reflect(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .property("volume", &AudioSource::volume, &AudioSource::SetVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::SetPitch)
        .property("spatialBlend", &AudioSource::spatialBlend, &AudioSource::SetSpatialBlend)
        .property("time", &AudioSource::time, &AudioSource::SetTime)
        .method("Play", &AudioSource::Play)
        .method("PlayDelayed", &AudioSource::PlayDelayed)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("Stop", &AudioSource::Stop);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::AudioSource, "AudioSource")
