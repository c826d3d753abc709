// AudioStreamPlayback: one reading of a stream, frame after frame, with the stream's loops
// applied. Each voice that plays a stream has its own, so two players of one sound never share
// a read position. Subclasses decode; this class decides where the next frames come from.
#pragma once

#include <cstdint>

#include "engine/audio/playback_timeline.h"

namespace tarvik {

class AudioStreamPlayback {
public:
    explicit AudioStreamPlayback(int channels) : _channels(channels) {}
    virtual ~AudioStreamPlayback() = default;
    AudioStreamPlayback(const AudioStreamPlayback&) = delete;
    AudioStreamPlayback& operator=(const AudioStreamPlayback&) = delete;

    /// Samples per frame in what read() writes (1 or 2).
    int channels() const { return _channels; }
    /// Reads from now on along `timeline` (its start frame first).
    void start(const PlaybackTimeline& timeline);
    /// Writes up to `frames` frames of interleaved signed 16-bit samples into `out`; returns
    /// how many, fewer than asked only at the end (or when the data stops early).
    int read(int16_t* out, int frames);
    /// True once the end of the timeline (or of the data) was reached.
    bool at_end() const { return _ended; }
    /// Frames returned since start().
    int64_t frames_read() const { return _played; }

protected:
    /// Decodes up to `frames` frames from the decoder's own position on; 0 when the data ends.
    virtual int _read_raw(int16_t* out, int frames) = 0;
    /// Moves the decoder to stream frame `frame`; false when it cannot.
    virtual bool _seek_raw(int64_t frame) = 0;

private:
    PlaybackTimeline _timeline;
    int64_t _played = 0;
    int64_t _raw_position = 0;  ///< where the decoder stands; every reading starts at frame 0
    int _channels = 1;
    bool _ended = false;
};

}  // namespace tarvik
