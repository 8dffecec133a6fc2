#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Event.h"
#include "engine/core/Component.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

enum class VideoAudioOutputMode { None, AudioSource, Direct };

// Plays a video file ("file://" + path, or a plain path) into a texture. Prepare opens and
// decodes the first frame; Play runs the clip on unscaled time (a paused game keeps its
// videos moving), decoding on the main thread as the frames come due. With the audio output
// mode AudioSource every audio track is decoded into a clip that plays on that track's target
// source, whose mute flag mutes the track. A file that does not open or decode raises
// errorReceived with the reason and leaves the player stopped without a texture.
class VideoPlayer : public Behaviour {
public:
    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1;  // times real time; 0 or less holds the picture
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    std::vector<Ref<AudioSource>> targetAudioSources;  // per audio track

    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> loopPointReached;  // the clip reached its end (also when looping)
    Event<std::string> errorReceived;

    ~VideoPlayer() override;

    void Prepare();
    void Play();
    void Pause();
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return prepared_ && !playing_ && started_; }
    // Seconds into the clip.
    double time() const { return time_; }
    double length() const { return decoder_.length(); }
    long frameCount() const { return decoder_.frameCount(); }
    double frameRate() const { return decoder_.frameRate(); }
    // Index of the frame on show, -1 before the first.
    long frame() const { return frame_; }
    int width() const { return decoder_.width(); }
    int height() const { return decoder_.height(); }
    // The frame on show; null until one is decoded.
    Texture2D* texture() const { return texture_.get(); }
    const std::string& lastError() const { return error_; }

    int audioTrackCount() const { return decoder_.audioTrackCount(); }
    AudioSource* GetTargetAudioSource(int track) const;
    void SetTargetAudioSource(int track, AudioSource* source);
    // The decoded sound of a track (AudioSource mode, after Prepare).
    AudioClip* GetAudioClip(int track) const;
    // Mute flags of the tracks in Direct mode.
    bool GetDirectAudioMute(int track) const;
    void SetDirectAudioMute(int track, bool mute);

    // Moves playback on by that many seconds (Update does it with the unscaled frame time).
    void Advance(double seconds);

    void Start() override;
    void Update() override;
    static void Reflect(TypeInfo<VideoPlayer>& t);

private:
    bool Open();
    void Fail(std::string why);  // by value: the reason may live in the decoder it closes
    void ShowFrame(const VideoDecoder::Frame& f);
    void StartAudio();
    void ForAudio(void (AudioSource::*fn)());

    VideoDecoder decoder_;
    std::string openedUrl_;
    std::string error_;
    std::unique_ptr<Texture2D> texture_;
    std::vector<std::unique_ptr<AudioClip>> clips_;
    std::vector<bool> directMute_;
    VideoDecoder::Frame pending_;  // decoded ahead, not yet due
    bool hasPending_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool started_ = false;
    bool ended_ = false;
    double time_ = 0;
    double lastFrameTime_ = 0;
    long frame_ = -1;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::VideoAudioOutputMode, {"None", engine::VideoAudioOutputMode::None},
                  {"AudioSource", engine::VideoAudioOutputMode::AudioSource},
                  {"Direct", engine::VideoAudioOutputMode::Direct})
