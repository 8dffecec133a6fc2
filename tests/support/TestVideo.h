/*
 * Encodes a generated clip into a media file with libavformat and libavcodec, in one call.
 * WriteTestClip takes size, rate, length and picture from TestClip, sets up the encoders, writes
 * the header, then the video frames, then the tone, and last the trailer. Packets pass from
 * encoder to muxer through one shared AVPacket. A failed setup step leaves the block early for the
 * common cleanup, and the result is true only once the trailer is written.
 */
#pragma once
// Writes a short test clip with FFmpeg's encoders: MPEG-4 video of flat colours chosen per
// frame, and optionally an AAC sine tone. Tests make their own videos with it.
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace testsupport {

// With the defaults the clip has 20 frames: 0 to 9 are red, 10 to 19 blue, so the colour tells
// which second is on screen. pixel is called for each pixel of a frame and must not be empty.
struct TestClip {
    int width = 160, height = 120;
    int fps = 10;
    double seconds = 2;
    bool withAudio = true;
    // RGB of pixel (x, y) of frame i; y counts from the top row.
    std::function<void(int i, int x, int y, std::uint8_t rgb[3])> pixel = [](int i, int, int, std::uint8_t rgb[3]) {
        bool first = i < 10;
        rgb[0] = first ? 230 : 20;
        rgb[1] = 40;
        rgb[2] = first ? 30 : 220;
    };
};

// True when the file was written.
inline bool WriteTestClip(const std::string& path, const TestClip& clip = {}) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, nullptr, path.c_str()) < 0 || !fmt) return false;
    bool ok = false;
    AVCodecContext* vc = nullptr;
    AVCodecContext* ac = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVFrame* aframe = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    SwsContext* sws = nullptr;
    // A loop that runs once, so that a failed step can break out to the cleanup below.
    do {
        const AVCodec* vcodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!vcodec) break;
        AVStream* vs = avformat_new_stream(fmt, nullptr);
        vc = avcodec_alloc_context3(vcodec);
        vc->width = clip.width;
        vc->height = clip.height;
        // One tick per frame, so a frame's index can serve as its pts.
        vc->time_base = {1, clip.fps};
        vc->framerate = {clip.fps, 1};
        vc->pix_fmt = AV_PIX_FMT_YUV420P;
        vc->gop_size = 5;
        vc->bit_rate = 2000000;
        vc->flags |= AV_CODEC_FLAG_QSCALE;
        vc->global_quality = FF_QP2LAMBDA * 2;
        // Has to be set before the encoder opens: containers with a global header want the codec's
        // extradata there, not in the packets.
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER) vc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(vc, vcodec, nullptr) < 0) break;
        avcodec_parameters_from_context(vs->codecpar, vc);
        vs->time_base = vc->time_base;
        AVStream* as = nullptr;
        if (clip.withAudio) {
            const AVCodec* acodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
            if (!acodec) break;
            as = avformat_new_stream(fmt, nullptr);
            ac = avcodec_alloc_context3(acodec);
            ac->sample_fmt = AV_SAMPLE_FMT_FLTP;
            ac->sample_rate = 22050;
            av_channel_layout_default(&ac->ch_layout, 1);
            ac->bit_rate = 64000;
            ac->time_base = {1, ac->sample_rate};
            if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            if (avcodec_open2(ac, acodec, nullptr) < 0) break;
            avcodec_parameters_from_context(as->codecpar, ac);
            as->time_base = ac->time_base;
        }
        if (!(fmt->oformat->flags & AVFMT_NOFILE) && avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) break;
        if (avformat_write_header(fmt, nullptr) < 0) break;
        auto drain = [&](AVCodecContext* c, AVStream* s) {
            while (avcodec_receive_packet(c, pkt) == 0) {
                // The muxer may replace the stream's time base when the header is written, so
                // packets are converted: tick 3 of 1/10 becomes 300 in a base of 1/1000.
                av_packet_rescale_ts(pkt, c->time_base, s->time_base);
                pkt->stream_index = s->index;
                av_interleaved_write_frame(fmt, pkt);
            }
        };
        frame->format = vc->pix_fmt;
        frame->width = vc->width;
        frame->height = vc->height;
        if (av_frame_get_buffer(frame, 0) < 0) break;
        sws = sws_getContext(clip.width, clip.height, AV_PIX_FMT_RGB24, clip.width, clip.height, AV_PIX_FMT_YUV420P,
                             SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::vector<std::uint8_t> rgb(static_cast<size_t>(clip.width) * clip.height * 3);
        int frames = static_cast<int>(std::lround(clip.seconds * clip.fps));
        for (int i = 0; i < frames; ++i) {
            for (int y = 0; y < clip.height; ++y)
                for (int x = 0; x < clip.width; ++x) clip.pixel(i, x, y, &rgb[(static_cast<size_t>(y) * clip.width + x) * 3]);
            // The encoder may still hold a reference to the last frame's buffer; this gives the
            // frame its own before it is overwritten.
            av_frame_make_writable(frame);
            const std::uint8_t* src[1] = {rgb.data()};
            int stride[1] = {clip.width * 3};
            sws_scale(sws, src, stride, 0, clip.height, frame->data, frame->linesize);
            frame->pts = i;
            avcodec_send_frame(vc, frame);
            drain(vc, vs);
        }
        // A null frame flushes the encoder, which then hands out the packets it held back.
        avcodec_send_frame(vc, nullptr);
        drain(vc, vs);
        if (ac) {
            aframe->format = ac->sample_fmt;
            aframe->nb_samples = ac->frame_size > 0 ? ac->frame_size : 1024;
            av_channel_layout_copy(&aframe->ch_layout, &ac->ch_layout);
            aframe->sample_rate = ac->sample_rate;
            if (av_frame_get_buffer(aframe, 0) < 0) break;
            long total = static_cast<long>(clip.seconds * ac->sample_rate);
            // The last frame is a full one too: 44100 samples for 2 s take 44 frames of 1024, so
            // the tone runs to 45056 samples.
            for (long at = 0; at < total; at += aframe->nb_samples) {
                av_frame_make_writable(aframe);
                auto* d = reinterpret_cast<float*>(aframe->data[0]);
                // The phase counts from the start of the clip, so the sine has no jump between
                // frames.
                for (int k = 0; k < aframe->nb_samples; ++k)
                    d[k] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (at + k) / ac->sample_rate));
                aframe->pts = at;
                avcodec_send_frame(ac, aframe);
                drain(ac, as);
            }
            avcodec_send_frame(ac, nullptr);
            drain(ac, as);
        }
        ok = av_write_trailer(fmt) == 0;
    } while (false);
    sws_freeContext(sws);
    avcodec_free_context(&vc);
    avcodec_free_context(&ac);
    av_frame_free(&frame);
    av_frame_free(&aframe);
    av_packet_free(&pkt);
    // The file is closed while fmt still exists, since pb is a field of it.
    if (fmt && !(fmt->oformat->flags & AVFMT_NOFILE)) avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return ok;
}

}  // namespace testsupport
