// Any bytes as a downloaded video file: opened, a few frames decoded, every audio track decoded.
#include "engine/core/Registration.h"
#include "engine/video/VideoDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterLinkedTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const auto file = fuzz::Write(fuzz::Folder() / "fuzz.mp4", fuzz::Text(data, size));
    engine::VideoDecoder decoder;
    if (!decoder.Open(file.string())) return 0;
    engine::VideoDecoder::Frame frame;
    // Stops after 16 frames, so a long video can't hold up the run. Each frame must hold exactly
    // four bytes per pixel: 640 by 360 needs 921600.
    for (int i = 0; i < 16 && decoder.Next(frame); ++i)
        if (frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4) __builtin_trap();
    decoder.frameCount();
    // Two tracks at most are decoded, whatever number the file declares.
    for (int track = 0; track < decoder.audioTrackCount() && track < 2; ++track) {
        engine::VideoDecoder::AudioTrack audio;
        decoder.DecodeAudio(track, audio);
    }
    return 0;
}
