// AudioStream: a sound that players play (a WAV or ogg file from the data folder). It knows its
// sample rate, channels, length and loop points, and makes an independent reading of itself
// for each voice that plays it. The base class holds no sound: its readings are empty.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_stream_playback.h"
#include "engine/audio/loop_points.h"
#include "engine/resource/resource.h"

namespace tarvik {

class AudioStream : public Resource {
    TARVIK_CLASS(AudioStream, Resource)

public:
    AudioStream() = default;
    static void bind(ClassBuilder<AudioStream>& b);

    /// Frames per second.
    int sample_rate() const { return _sample_rate; }
    /// 1 (mono) or 2 (stereo).
    int channels() const { return _channels; }
    int64_t length_frames() const { return _length_frames; }
    double length_seconds() const;

    const LoopPoints& loop_points() const { return _loop; }
    void set_loop_points(const LoopPoints& loop) { _loop = loop; }
    /// Whether the stream repeats its loop part (by default from `loop_offset` to the end).
    bool is_looping() const { return _loop.enabled; }
    void set_looping(bool looping) { _loop.enabled = looping; }
    /// Where the repeated part begins, in seconds.
    double loop_offset() const;
    /// Sets where the repeated part begins (negative counts as 0); rounded to a whole frame.
    void set_loop_offset(double seconds);

    /// A new reading from frame 0; null when the stream holds no sound or cannot be read.
    virtual std::unique_ptr<AudioStreamPlayback> create_playback() const { return nullptr; }

protected:
    void _set_format(int sample_rate, int channels, int64_t length_frames);

private:
    LoopPoints _loop;
    int64_t _length_frames = 0;
    int _sample_rate = 44100;
    int _channels = 1;
};

}  // namespace tarvik
