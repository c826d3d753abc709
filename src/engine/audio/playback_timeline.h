// PlaybackTimeline: which frame of a stream sounds as the n-th frame since a start, given the
// stream's loop points. The decoder's reads, a voice's reported position and the silent clock
// all go through it, so they agree on where a looping stream stands and when it ends.
//
// Frames played since the start run through up to three parts: the head (from the start to
// the loop's end), the repeats of the loop, and the tail (from the loop's end to the stream's
// end, once the repeats are used up). A start at or past the loop's end plays straight on.
#pragma once

#include <cstdint>

#include "engine/audio/loop_points.h"

namespace tarvik {

class PlaybackTimeline {
public:
    /// total_frames() of a stream that loops forever.
    static constexpr int64_t ENDLESS = -1;

    PlaybackTimeline() = default;
    /// `from` is clamped into the stream; loop points outside it are clamped or dropped.
    PlaybackTimeline(int64_t length, const LoopPoints& loop, int64_t from);

    int64_t length() const { return _length; }
    int64_t start_frame() const { return _from; }
    bool loops() const { return _looping; }
    /// Frames from the start to the end, or ENDLESS.
    int64_t total_frames() const;
    /// The stream frame that sounds as frame `played` (0 is the start); the stream's length
    /// once past the end.
    int64_t stream_frame(int64_t played) const;
    /// Frames from `played` on that follow each other in the stream without a jump; 0 at the
    /// end.
    int64_t run_length(int64_t played) const;

private:
    int64_t _length = 0;
    int64_t _from = 0;
    int64_t _begin = 0;
    int64_t _end = 0;
    int64_t _jumps = 0;  ///< jumps back to the loop's begin; ENDLESS for ever
    bool _looping = false;
};

}  // namespace tarvik
