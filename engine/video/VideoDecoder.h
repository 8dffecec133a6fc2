#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Reads a video file with FFmpeg (opened on the first Open, see FFmpegLibrary.h): the first
// video stream frame by frame as RGBA (bottom row first, as textures keep them) and each audio
// stream whole as interleaved float samples.
// Frames larger than kMaxFrameSide on a side are refused. Not thread-safe; one owner.
class VideoDecoder {
public:
    static constexpr int kMaxFrameSide = 4096;
    // Audio beyond this many seconds per track is not decoded.
    static constexpr double kMaxAudioSeconds = 600;

    struct Frame {
        double time = 0;  // seconds from the start
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
    };
    struct AudioTrack {
        int channels = 0;
        int frequency = 0;
        std::vector<float> samples;  // interleaved
    };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False with error() set when the file cannot be opened or holds no decodable video.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const;
    const std::string& error() const { return error_; }

    int width() const;
    int height() const;
    double frameRate() const;
    // Seconds; 0 when unknown.
    double length() const;
    // Frames as the container counts them, or length x rate when it does not.
    long frameCount() const;
    int audioTrackCount() const;

    // The next frame; false at the end of the stream or on a decoding error (error() set then).
    bool Next(Frame& out);
    // Back to the first frame.
    bool Rewind();
    // Decodes audio stream `track` (0-based among the audio streams) from the start.
    bool DecodeAudio(int track, AudioTrack& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace engine
