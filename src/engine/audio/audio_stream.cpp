/*
 * Converts between the whole frames a stream stores and the seconds its callers use, at the
 * stream's sample rate.
 */
#include "engine/audio/audio_stream.h"

#include <cmath>

namespace tarvik {

void AudioStream::bind(ClassBuilder<AudioStream>& b) {
    b.property("loop", &AudioStream::is_looping, &AudioStream::set_looping)
        .property("loop_offset", &AudioStream::loop_offset, &AudioStream::set_loop_offset)
        .read_only("length", &AudioStream::length_seconds);
}

double AudioStream::length_seconds() const {
    return static_cast<double>(_length_frames) / _sample_rate;
}

double AudioStream::loop_offset() const {
    return static_cast<double>(_loop.begin) / _sample_rate;
}

void AudioStream::set_loop_offset(double seconds) {
    // NaN and both infinities count as 0 as well.
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    const double frames = std::round(seconds * _sample_rate);
    // Capped before the cast, as converting a double beyond int64_t's range is undefined. At 44100
    // Hz, 0.5 s becomes frame 22050.
    _loop.begin = frames >= 9.0e18 ? INT64_MAX : static_cast<int64_t>(frames);
}

void AudioStream::_set_format(int sample_rate, int channels, int64_t length_frames) {
    _sample_rate = sample_rate;
    _channels = channels;
    _length_frames = length_frames;
}

}  // namespace tarvik
