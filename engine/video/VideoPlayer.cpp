/*
 * Plays a video file into a texture against a clock of its own. Open brings the player to its
 * first frame and, in AudioSource mode, decodes each track into a clip. Update passes scaled real
 * time to Advance, which adds it to time_ and shows each decoded frame once its time has come,
 * holding one frame ahead in pending_. ForAudio and StartAudio carry the playback state over to
 * the target sources. Decoding errors go through Fail, which clears the picture and closes the
 * decoder before it tells listeners.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
std::string PathOf(const std::string& url) {
    const std::string scheme = "file://";
    return url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : url;
}
}  // namespace

// A source that has been given another clip in the meantime is left alone.
VideoPlayer::~VideoPlayer() {
    // The sources may outlive us; they must not keep our clips.
    for (size_t i = 0; i < targetAudioSources.size() && i < clips_.size(); ++i)
        if (auto* s = targetAudioSources[i].get(); s && s->clip.get() == clips_[i].get()) {
            s->Stop();
            s->clip = nullptr;
        }
}

// The state is reset before the event fires, so a listener already sees a stopped player. With
// prepared_ false, the next Open tries the file again even for the same url.
void VideoPlayer::Fail(std::string why) {
    error_ = why;
    prepared_ = playing_ = started_ = false;
    hasPending_ = false;
    texture_.reset();
    frame_ = -1;
    decoder_.Close();
    Log::Error("VideoPlayer " + (gameObject() ? gameObject()->name : std::string()) + ": " + why);
    errorReceived.Invoke(why);
}

// Does nothing when this url is already prepared, so Play can call it each time; a changed url
// drops the old file and opens the new one.
bool VideoPlayer::Open() {
    if (prepared_ && openedUrl_ == url) return true;
    // Has to run before clips_ is cleared, since ForAudio finds its sources by the clip they hold.
    ForAudio(&AudioSource::Stop);
    prepared_ = playing_ = started_ = ended_ = hasPending_ = false;
    time_ = 0;
    frame_ = -1;
    texture_.reset();
    clips_.clear();
    openedUrl_ = url;
    error_.clear();
    if (!decoder_.Open(PathOf(url))) {
        Fail(decoder_.error());
        return false;
    }
    VideoDecoder::Frame first;
    // A file counts as prepared only once a frame has decoded. An empty decoder error means the
    // stream ended without one.
    if (!decoder_.Next(first)) {
        Fail(decoder_.error().empty() ? "no frame in " + PathOf(url) : decoder_.error());
        return false;
    }
    ShowFrame(first);
    directMute_.assign(static_cast<size_t>(decoder_.audioTrackCount()), false);
    if (audioOutputMode == VideoAudioOutputMode::AudioSource) {
        for (int t = 0; t < decoder_.audioTrackCount(); ++t) {
            VideoDecoder::AudioTrack track;
            std::unique_ptr<AudioClip> clip;
            if (decoder_.DecodeAudio(t, track) && track.channels > 0 && !track.samples.empty()) {
                // AudioClip takes sample frames, not floats: 96000 stereo floats are 48000 frames.
                int frames = static_cast<int>(track.samples.size() / static_cast<size_t>(track.channels));
                clip = AudioClip::Create(url + "#" + std::to_string(t), frames, track.channels, track.frequency);
                if (clip) clip->SetData(track.samples.data(), frames * track.channels, 0);
            }
            // A track that did not decode still adds a null entry, so the index into clips_ stays
            // the track number.
            clips_.push_back(std::move(clip));
        }
    }
    // Set before the event, so a listener that calls Prepare returns at once instead of opening
    // the file again.
    prepared_ = true;
    prepareCompleted.Invoke(this);
    return true;
}

void VideoPlayer::Prepare() { Open(); }

// Keeps the same texture object until the size changes, so a pointer from texture() lasts across
// frames of one size. It also advances frame_, which is why callers set that to -1 before showing
// a first frame.
void VideoPlayer::ShowFrame(const VideoDecoder::Frame& f) {
    if (!texture_ || texture_->width() != f.width || texture_->height() != f.height) {
        texture_ = std::make_unique<Texture2D>(f.width, f.height);
        texture_->name = "video";
        texture_->wrapMode = TextureWrapMode::Clamp;
    }
    std::vector<Color32> px(static_cast<size_t>(f.width) * f.height);
    // Copies the rows in order, as the decoder already delivers them bottom row first with four
    // bytes per pixel.
    std::memcpy(px.data(), f.rgba.data(), px.size() * 4);
    texture_->SetPixels32(px);
    texture_->Apply();
    lastFrameTime_ = f.time;
    ++frame_;
}

// Acts only on sources that still hold the clip of their own track, so a sound someone else put on
// a source is not stopped or paused.
void VideoPlayer::ForAudio(void (AudioSource::*fn)()) {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    for (size_t i = 0; i < targetAudioSources.size() && i < clips_.size(); ++i)
        if (auto* s = targetAudioSources[i].get(); s && clips_[i] && s->clip.get() == clips_[i].get()) (s->*fn)();
}

// Gives each source its track's clip and seeks it to time_, so sound that begins partway in
// matches the picture.
void VideoPlayer::StartAudio() {
    if (audioOutputMode != VideoAudioOutputMode::AudioSource) return;
    for (size_t i = 0; i < targetAudioSources.size() && i < clips_.size(); ++i) {
        auto* s = targetAudioSources[i].get();
        if (!s || !clips_[i]) continue;
        s->clip = clips_[i].get();
        s->SetTime(static_cast<float>(time_));
        s->Play();
    }
}

void VideoPlayer::Play() {
    if (!Open()) return;
    // Tested after Open, which clears playing_ when the url has changed; a new url therefore
    // starts even during playback.
    if (playing_) return;
    if (ended_) {
        // Played to the end: start over.
        if (!decoder_.Rewind()) return Fail(decoder_.error());
        time_ = 0;
        frame_ = -1;
        hasPending_ = false;
        ended_ = false;
        VideoDecoder::Frame f;
        if (decoder_.Next(f)) ShowFrame(f);
    }
    bool resume = started_;
    playing_ = started_ = true;
    if (resume) ForAudio(&AudioSource::UnPause);
    else StartAudio();
}

// Leaves started_ set, so the next Play resumes the sources where they were.
void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    ForAudio(&AudioSource::Pause);
}

void VideoPlayer::Stop() {
    ForAudio(&AudioSource::Stop);
    // Like a platform player, a stopped one gives up its picture; Play opens the file again.
    playing_ = started_ = ended_ = hasPending_ = prepared_ = false;
    time_ = 0;
    frame_ = -1;
    texture_.reset();
    openedUrl_.clear();
    decoder_.Close();
}

// Shows every frame that came due within the step, so after a long step the last one due remains
// on the texture.
void VideoPlayer::Advance(double seconds) {
    if (!playing_ || seconds <= 0) return;
    time_ += seconds;
    for (;;) {
        if (!hasPending_) {
            if (!decoder_.Next(pending_)) {
                if (!decoder_.error().empty()) return Fail(decoder_.error());
                // The last frame stays up until the clip's length has passed.
                double frameTime = frameRate() > 0 ? 1 / frameRate() : 0;
                // Takes the later of the stated length and the end of the last frame: with no
                // stated length, 25 frames per second and a last frame at 1.96, the clip ends at
                // 2.0.
                double len = std::max(length(), lastFrameTime_ + frameTime);
                if (time_ < len) return;
                // Without this, a looping clip of no length would rewind forever inside this call.
                if (len <= 0) return Fail("the video has no length");
                loopPointReached.Invoke(this);
                if (!playing_) return;  // a listener stopped us
                if (isLooping) {
                    if (!decoder_.Rewind()) return Fail(decoder_.error());
                    // Carries the overshoot into the next round: at length 2.0, a time_ of 2.05
                    // becomes 0.05, so loops do not drift.
                    time_ = len > 0 ? std::fmod(time_, len) : 0;
                    frame_ = -1;
                    VideoDecoder::Frame f;
                    if (!decoder_.Next(f)) return Fail("the video gives no frame after its start");
                    ShowFrame(f);
                    ForAudio(&AudioSource::Stop);
                    StartAudio();
                    // Back to the loop, as the carried time may already make further frames due.
                    continue;
                }
                playing_ = false;
                ended_ = true;
                // The last picture stays on the texture, and ended_ makes the next Play rewind the
                // decoder.
                time_ = len;
                return;
            }
            hasPending_ = true;
        }
        // The small tolerance absorbs rounding in the summed time_: at 0.4999999 a frame due at
        // 0.5 is shown now, not one update later.
        if (pending_.time > time_ + 1e-6) return;
        ShowFrame(pending_);
        hasPending_ = false;
    }
}

void VideoPlayer::Start() {
    // An empty url is skipped quietly here, while Play would raise errorReceived for it.
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::Update() { Advance(Time::unscaledDeltaTime() * playbackSpeed); }

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    if (track < 0 || track >= static_cast<int>(targetAudioSources.size())) return nullptr;
    return targetAudioSources[static_cast<size_t>(track)].get();
}

// Grows the list with empty slots up to track. The source receives its clip the next time
// StartAudio runs.
void VideoPlayer::SetTargetAudioSource(int track, AudioSource* source) {
    if (track < 0) return;
    if (track >= static_cast<int>(targetAudioSources.size())) targetAudioSources.resize(static_cast<size_t>(track) + 1);
    targetAudioSources[static_cast<size_t>(track)] = source;
}

// Null for a track out of range and also for one whose sound did not decode.
AudioClip* VideoPlayer::GetAudioClip(int track) const {
    if (track < 0 || track >= static_cast<int>(clips_.size())) return nullptr;
    return clips_[static_cast<size_t>(track)].get();
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
    return track >= 0 && track < static_cast<int>(directMute_.size()) && directMute_[static_cast<size_t>(track)];
}

void VideoPlayer::SetDirectAudioMute(int track, bool mute) {
    if (track < 0) return;
    if (track >= static_cast<int>(directMute_.size())) directMute_.resize(static_cast<size_t>(track) + 1, false);
    directMute_[static_cast<size_t>(track)] = mute;
}

// Exposes settings, events and the four playback commands; running state such as time_ and frame_
// is left out.
void VideoPlayer::Reflect(TypeInfo<VideoPlayer>& t) {
    t.field("url", &VideoPlayer::url)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .field("audioOutputMode", &VideoPlayer::audioOutputMode)
        .field("targetAudioSources", &VideoPlayer::targetAudioSources)
        .field("prepareCompleted", &VideoPlayer::prepareCompleted)
        .field("loopPointReached", &VideoPlayer::loopPointReached)
        .field("errorReceived", &VideoPlayer::errorReceived)
        .method("Prepare", &VideoPlayer::Prepare)
        .method("Play", &VideoPlayer::Play)
        .method("Pause", &VideoPlayer::Pause)
        .method("Stop", &VideoPlayer::Stop);
}

}  // namespace engine

ENGINE_COMPONENT_AS(engine::VideoPlayer, "VideoPlayer")
