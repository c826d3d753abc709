// Ogg Vorbis sounds: any bytes open as a stream or are refused, and an opened stream decodes
// (a few chunks, a loop back) without fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_playback.h"
#include "engine/audio/playback_timeline.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    AudioStreamOgg stream;
    if (!stream.load_from_memory(std::vector<uint8_t>(data, data + size), "fuzz.ogg")) return 0;
    stream.set_looping(true);
    std::unique_ptr<AudioStreamPlayback> playback = stream.create_playback();
    if (!playback) return 0;
    playback->start(PlaybackTimeline(stream.length_frames(), stream.loop_points(), 0));
    std::vector<int16_t> out(static_cast<size_t>(2 * 1024));
    for (int i = 0; i < 4; ++i) playback->read(out.data(), 1024 / stream.channels());
    return 0;
}
