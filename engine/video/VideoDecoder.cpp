/*
 * Turns a media file into RGBA pictures and float sound through the FFmpeg function table. Open
 * probes the file, picks the video stream, lists the audio streams and sets up the decoder, with
 * its state held in Impl. Next then alternates between taking frames from the decoder and feeding
 * it packets, and converts what comes out through a scratch buffer. DecodeAudio reads the file
 * through a context of its own, while Rewind simply opens the file again. A failed Open leaves the
 * object closed with error_ set, and the size and rate queries answer 0 while it is closed.
 */
#include "engine/video/VideoDecoder.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/video/FFmpegLibrary.h"

namespace engine {

namespace {
// Needs a loaded function table. av_strerror writes a generic text even for a code it does not
// know, so its result is not checked.
std::string AvError(const FFmpegApi* ff, int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    ff->av_strerror(code, buf, sizeof buf);
    return buf;
}
}  // namespace

// Owns the FFmpeg objects of one open file. A non-null video context is what isOpen tests, so Free
// has to reset it.
struct VideoDecoder::Impl {
    const FFmpegApi* ff = nullptr;  // set by the first Open that finds FFmpeg
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoStream = -1;
    // Maps a track number to a stream index in the container: with video at 0 and sound at 1 and
    // 2, track 1 is stream 2.
    std::vector<int> audioStreams;
    bool drained = false;  // the decoder was sent its end
    // While this is set, packet still holds its data; reading another into it before it is sent
    // would lose video.
    bool held = false;     // packet waits for the decoder
    // What swscale writes into: its vector code stores whole blocks, past the end of a narrow
    // row and of the picture, so it gets aligned rows with room to spare, never the frame itself.
    std::vector<std::uint8_t> scratch;

    ~Impl() { Free(); }
    // Returns to the closed state but keeps ff and scratch for the next Open. It may run on a
    // half-finished Open, since FFmpeg's free functions accept null pointers.
    void Free() {
        if (!ff) return;  // nothing was ever opened
        // This one takes the pointer by value, so sws is nulled by hand; the calls below take its
        // address and null it themselves.
        ff->sws_freeContext(sws);
        sws = nullptr;
        ff->avcodec_free_context(&video);
        ff->av_packet_free(&packet);
        ff->av_frame_free(&frame);
        ff->avformat_close_input(&format);
        videoStream = -1;
        audioStreams.clear();
        drained = false;
        held = false;
    }
    AVStream* stream() const { return format->streams[videoStream]; }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isOpen() const { return impl_->video != nullptr; }

void VideoDecoder::Close() {
    impl_->Free();
    error_.clear();
}

// Closes the previous file first, so even a failed Open ends the old playback. The checks run from
// cheap to costly: the stream's size is refused before a decoder is allocated.
bool VideoDecoder::Open(const std::string& path) {
    Close();
    // Frees what was opened so far, then sets error_. The message is built in full before Free
    // runs, so it can use data from the contexts being released.
    auto fail = [this](std::string why) {
        impl_->Free();
        error_ = std::move(why);
        return false;
    };
    if (path.empty()) return fail("no video file");
    // A null result is not remembered here, so the next Open asks FFmpegLibrary again.
    if (!impl_->ff) impl_->ff = FFmpegLibrary::Get();
    const FFmpegApi* ff = impl_->ff;
    if (!ff) return fail("video playback is not available: " + FFmpegLibrary::error());
    int rc = ff->avformat_open_input(&impl_->format, path.c_str(), nullptr, nullptr);
    if (rc < 0) return fail("cannot open " + path + ": " + AvError(ff, rc));
    rc = ff->avformat_find_stream_info(impl_->format, nullptr);
    if (rc < 0) return fail("no stream information in " + path + ": " + AvError(ff, rc));
    for (unsigned i = 0; i < impl_->format->nb_streams; ++i)
        if (impl_->format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            impl_->audioStreams.push_back(static_cast<int>(i));
    impl_->videoStream = ff->av_find_best_stream(impl_->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (impl_->videoStream < 0) return fail("no video stream in " + path);
    AVCodecParameters* par = impl_->stream()->codecpar;
    if (par->width <= 0 || par->height <= 0) return fail("video of no size in " + path);
    // Limits the size the container declares. Next repeats the check on each decoded frame,
    // because the size can change within a stream.
    if (par->width > kMaxFrameSide || par->height > kMaxFrameSide)
        return fail("video frame " + std::to_string(par->width) + "x" + std::to_string(par->height) +
                    " is larger than " + std::to_string(kMaxFrameSide) + " on a side");
    const AVCodec* codec = ff->avcodec_find_decoder(par->codec_id);
    if (!codec) return fail("no decoder for the video of " + path);
    impl_->video = ff->avcodec_alloc_context3(codec);
    if (!impl_->video || ff->avcodec_parameters_to_context(impl_->video, par) < 0)
        return fail("cannot set up the video decoder");
    rc = ff->avcodec_open2(impl_->video, codec, nullptr);
    if (rc < 0) return fail("cannot open the video decoder: " + AvError(ff, rc));
    impl_->packet = ff->av_packet_alloc();
    impl_->frame = ff->av_frame_alloc();
    if (!impl_->packet || !impl_->frame) return fail("out of memory");
    return true;
}

int VideoDecoder::width() const { return isOpen() ? impl_->video->width : 0; }
int VideoDecoder::height() const { return isOpen() ? impl_->video->height : 0; }

// Prefers r_frame_rate and falls back to the average when it is unset. A rate of 30000/1001 gives
// about 29.97; with neither known the result is 0, so callers must check before dividing.
double VideoDecoder::frameRate() const {
    if (!isOpen()) return 0;
    AVRational r = impl_->stream()->r_frame_rate;
    if (r.num <= 0 || r.den <= 0) r = impl_->stream()->avg_frame_rate;
    return r.num > 0 && r.den > 0 ? av_q2d(r) : 0;
}

// Stream duration counts in the stream's time base, container duration in AV_TIME_BASE units:
// 225000 at 1/90000 and 2500000 microseconds both mean 2.5 seconds.
double VideoDecoder::length() const {
    if (!isOpen()) return 0;
    AVStream* s = impl_->stream();
    if (s->duration > 0) return s->duration * av_q2d(s->time_base);
    if (impl_->format->duration > 0) return impl_->format->duration / static_cast<double>(AV_TIME_BASE);
    return 0;
}

long VideoDecoder::frameCount() const {
    if (!isOpen()) return 0;
    if (impl_->stream()->nb_frames > 0) return static_cast<long>(impl_->stream()->nb_frames);
    // An estimate, rounded to the nearest frame: 2.5 s at 29.97 gives 74.9, so 75. It is 0 when
    // length or rate is unknown.
    return std::lround(length() * frameRate());
}

int VideoDecoder::audioTrackCount() const { return static_cast<int>(impl_->audioStreams.size()); }

// Asks the decoder for a frame first and feeds it only when it answers EAGAIN, as one packet may
// yield no frame or several. At the end of the stream error_ is left untouched, which is how a
// caller tells the end from a failure.
bool VideoDecoder::Next(Frame& out) {
    if (!isOpen()) return false;
    Impl& m = *impl_;
    const FFmpegApi* ff = m.ff;
    for (;;) {
        int rc = ff->avcodec_receive_frame(m.video, m.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            error_ = "video decoding failed: " + AvError(ff, rc);
            return false;
        }
        // The decoder wants more input, but its end was already sent, so there is nothing left to
        // give.
        if (m.drained) return false;
        // Feed the decoder the next packet of our stream; a packet it cannot take yet waits.
        if (m.held) {
            rc = ff->avcodec_send_packet(m.video, m.packet);
            // Still full: go back and take a frame out before offering the same packet again.
            if (rc == AVERROR(EAGAIN)) continue;
            ff->av_packet_unref(m.packet);
            m.held = false;
            if (rc < 0) {
                error_ = "video decoding failed: " + AvError(ff, rc);
                return false;
            }
            continue;
        }
        for (;;) {
            rc = ff->av_read_frame(m.format, m.packet);
            if (rc < 0) {
                // A null packet puts the decoder into draining: the outer loop then collects the
                // frames it held back for reordering until it reports AVERROR_EOF.
                ff->avcodec_send_packet(m.video, nullptr);
                m.drained = true;
                break;
            }
            if (m.packet->stream_index != m.videoStream) {
                ff->av_packet_unref(m.packet);
                continue;
            }
            rc = ff->avcodec_send_packet(m.video, m.packet);
            if (rc == AVERROR(EAGAIN)) {
                // The packet was not consumed, so it must not be unreferenced; the outer loop
                // receives a frame and then sends it again.
                m.held = true;
                break;
            }
            ff->av_packet_unref(m.packet);
            if (rc < 0) {
                error_ = "video decoding failed: " + AvError(ff, rc);
                return false;
            }
            break;
        }
    }
    AVFrame* f = m.frame;
    if (f->width <= 0 || f->height <= 0 || f->width > kMaxFrameSide || f->height > kMaxFrameSide) {
        ff->av_frame_unref(f);
        error_ = "decoded frame of a size the player refuses";
        return false;
    }
    // Reuses the converter while size and pixel format stay the same and replaces it when they
    // change. The old pointer may be freed by this call, so the result has to be stored back in
    // m.sws.
    m.sws = ff->sws_getCachedContext(m.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                                 f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.sws) {
        ff->av_frame_unref(f);
        error_ = "cannot convert the video's pixels";
        return false;
    }
    constexpr std::size_t kAlign = 64;
    const std::size_t rowBytes = static_cast<std::size_t>(f->width) * 4;
    // Rounds the row up to a multiple of 64: a width of 100 needs 400 bytes and gets a stride of
    // 448.
    const std::size_t stride = (rowBytes + kAlign - 1) / kAlign * kAlign;
    // One spare row, plus 128 bytes that cover the shift to an aligned start (63 at most) and
    // writes past the end. At stride 448 and height 50 that is 448 * 51 + 128 = 22976 bytes.
    m.scratch.resize(stride * (static_cast<std::size_t>(f->height) + 1) + 2 * kAlign);
    const auto misalign = reinterpret_cast<std::uintptr_t>(m.scratch.data()) % kAlign;
    std::uint8_t* rows = m.scratch.data() + (misalign ? kAlign - misalign : 0);
    std::uint8_t* dst[1] = {rows};
    int dstStride[1] = {static_cast<int>(stride)};
    ff->sws_scale(m.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
    out.width = f->width;
    out.height = f->height;
    out.rgba.resize(rowBytes * f->height);
    // Bottom row first, as textures keep them.
    for (int y = 0; y < f->height; ++y)
        std::memcpy(out.rgba.data() + (static_cast<std::size_t>(f->height) - 1 - y) * rowBytes, rows + y * stride,
                    rowBytes);
    // Converts the timestamp to seconds from the stream's own start: with time base 1/90000, start
    // 90000 and timestamp 93000 the frame is at 0.033. Frames without a timestamp, or before the
    // start, get 0.
    std::int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    double start = m.stream()->start_time != AV_NOPTS_VALUE ? m.stream()->start_time * av_q2d(m.stream()->time_base) : 0;
    out.time = pts != AV_NOPTS_VALUE ? pts * av_q2d(m.stream()->time_base) - start : 0;
    if (out.time < 0) out.time = 0;
    ff->av_frame_unref(f);
    return true;
}

bool VideoDecoder::Rewind() {
    if (!isOpen()) return false;
    // Opening the file again is the one way back to the start that every container honours.
    std::string path = impl_->format->url ? impl_->format->url : "";
    return Open(path);
}

// Failure is told by the result alone: error_ stays as it was and out is empty, since it is filled
// only after the last check that can fail.
bool VideoDecoder::DecodeAudio(int track, AudioTrack& out) {
    out = {};
    if (!isOpen() || track < 0 || track >= audioTrackCount()) return false;
    int index = impl_->audioStreams[static_cast<size_t>(track)];
    const FFmpegApi* ff = impl_->ff;
    // A second reader of the same file, so the video position stays where it is.
    AVFormatContext* fmt = nullptr;
    if (ff->avformat_open_input(&fmt, impl_->format->url, nullptr, nullptr) < 0) return false;
    AVCodecContext* ctx = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = ff->av_packet_alloc();
    AVFrame* frm = ff->av_frame_alloc();
    bool ok = false;
    // Runs once; a break from any setup step lands on the shared cleanup below with ok still
    // false.
    do {
        if (ff->avformat_find_stream_info(fmt, nullptr) < 0 || index >= static_cast<int>(fmt->nb_streams)) break;
        AVCodecParameters* par = fmt->streams[index]->codecpar;
        const AVCodec* codec = ff->avcodec_find_decoder(par->codec_id);
        if (!codec || !(ctx = ff->avcodec_alloc_context3(codec))) break;
        if (ff->avcodec_parameters_to_context(ctx, par) < 0 || ff->avcodec_open2(ctx, codec, nullptr) < 0) break;
        int channels = ctx->ch_layout.nb_channels;
        if (channels <= 0 || channels > 8 || ctx->sample_rate <= 0) break;
        AVChannelLayout layout;
        ff->av_channel_layout_copy(&layout, &ctx->ch_layout);
        // Keeps rate and channel layout and changes only the sample format, to interleaved float,
        // so a frame never needs more output room than its own nb_samples.
        if (ff->swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, ctx->sample_rate, &ctx->ch_layout, ctx->sample_fmt,
                                ctx->sample_rate, 0, nullptr) < 0 ||
            ff->swr_init(swr) < 0) {
            ff->av_channel_layout_uninit(&layout);
            break;
        }
        ff->av_channel_layout_uninit(&layout);
        out.channels = channels;
        out.frequency = ctx->sample_rate;
        // Counts single floats, not sample frames: 600 s of stereo at 48000 Hz is 57,600,000.
        const size_t cap = static_cast<size_t>(kMaxAudioSeconds * ctx->sample_rate) * channels;
        auto drain = [&] {
            while (ff->avcodec_receive_frame(ctx, frm) == 0) {
                size_t at = out.samples.size();
                if (at < cap) {
                    // Grows by the whole frame, then trims to what swr_convert delivered; a
                    // negative result counts as 0 and leaves the earlier samples unchanged.
                    out.samples.resize(at + static_cast<size_t>(frm->nb_samples) * channels);
                    std::uint8_t* dst[1] = {reinterpret_cast<std::uint8_t*>(out.samples.data() + at)};
                    int got = ff->swr_convert(swr, dst, frm->nb_samples, const_cast<const std::uint8_t**>(frm->extended_data),
                                          frm->nb_samples);
                    out.samples.resize(at + static_cast<size_t>(std::max(got, 0)) * channels);
                }
                ff->av_frame_unref(frm);
            }
        };
        while (ff->av_read_frame(fmt, pkt) >= 0) {
            // Draining after each accepted packet keeps the decoder ready for the next one. A
            // packet it rejects is passed over and the track goes on.
            if (pkt->stream_index == index && ff->avcodec_send_packet(ctx, pkt) >= 0) drain();
            ff->av_packet_unref(pkt);
        }
        // Flushes the frames the decoder still holds, which would otherwise be missing from the
        // end of the track.
        ff->avcodec_send_packet(ctx, nullptr);
        drain();
        // The last frame may start below the cap and run past it.
        if (out.samples.size() > cap) out.samples.resize(cap);
        ok = true;
    } while (false);
    ff->swr_free(&swr);
    ff->avcodec_free_context(&ctx);
    ff->av_packet_free(&pkt);
    ff->av_frame_free(&frm);
    ff->avformat_close_input(&fmt);
    return ok;
}

}  // namespace engine
