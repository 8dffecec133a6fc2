#pragma once
// FFmpeg is opened with dlopen on the first video, not by the program's loader: a start that
// shows no video never pays for its libraries. Callers reach FFmpeg only through FFmpegApi.
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

// X(library, function): every FFmpeg function the engine calls, and the library it lives in.
#define ENGINE_FFMPEG_FUNCTIONS(X)                                                                   \
    X(Util, av_strerror) X(Util, av_frame_alloc) X(Util, av_frame_free) X(Util, av_frame_unref)      \
    X(Util, av_channel_layout_copy) X(Util, av_channel_layout_uninit)                               \
    X(Resample, swr_alloc_set_opts2) X(Resample, swr_init) X(Resample, swr_convert)                 \
    X(Resample, swr_free)                                                                           \
    X(Scale, sws_getCachedContext) X(Scale, sws_scale) X(Scale, sws_freeContext)                    \
    X(Codec, avcodec_find_decoder) X(Codec, avcodec_alloc_context3) X(Codec, avcodec_free_context)  \
    X(Codec, avcodec_parameters_to_context) X(Codec, avcodec_open2) X(Codec, avcodec_send_packet)   \
    X(Codec, avcodec_receive_frame) X(Codec, av_packet_alloc) X(Codec, av_packet_free)              \
    X(Codec, av_packet_unref)                                                                       \
    X(Format, avformat_open_input) X(Format, avformat_close_input)                                  \
    X(Format, avformat_find_stream_info) X(Format, av_find_best_stream) X(Format, av_read_frame)

// One pointer per function, typed from the header's own declaration, so a library built for
// other headers cannot be called through a wrong signature.
struct FFmpegApi {
#define ENGINE_FFMPEG_MEMBER(lib, fn) decltype(&::fn) fn = nullptr;
    ENGINE_FFMPEG_FUNCTIONS(ENGINE_FFMPEG_MEMBER)
#undef ENGINE_FFMPEG_MEMBER
};

class FFmpegLibrary {
public:
    // The loaded functions, opening the libraries on the first call; null (with one log line at
    // that call) when a library or a function is missing. Later calls answer from that outcome.
    static const FFmpegApi* Get();
    // Why Get gave null; empty otherwise.
    static std::string error();

    // The files opened: the sonames of the headers this was built against, in load order.
    static std::vector<std::string> LibraryNames();
    static std::vector<std::string> DefaultLibraryNames();
    // Tests: open these files instead (empty: the defaults) on the next Get. A library already
    // open stays open; only the outcome is forgotten. The engine's reset puts the defaults back.
    static void SetLibraryNamesForTesting(std::vector<std::string> names);
};

}  // namespace engine
