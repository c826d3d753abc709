/*
 * Turns a count of frames played into a stream position by arithmetic alone. The constructor
 * settles the loop and the other methods rely on it: when _looping is set, 0 <= _begin < _end <=
 * _length and _from < _end, so the loop length they divide by is never 0.
 */
#include "engine/audio/playback_timeline.h"

#include <algorithm>

namespace tarvik {

PlaybackTimeline::PlaybackTimeline(int64_t length, const LoopPoints& loop, int64_t from)
    : _length(std::max<int64_t>(length, 0)), _from(std::clamp<int64_t>(from, 0, _length)) {
    if (!loop.enabled) return;
    _end = (loop.end <= 0 || loop.end > _length) ? _length : loop.end;
    _begin = std::max<int64_t>(loop.begin, 0);
    if (_begin >= _end || _from >= _end) return;
    const int64_t loop_frames = _end - _begin;
    if (loop.play_count <= 0) {
        _jumps = ENDLESS;
    } else {
        // The first pass is no jump: a play count of 3 gives 2 jumps.
        _jumps = loop.play_count - 1;
        // A count so large that the repeats overflow the frame counter never ends in practice.
        int64_t repeated = 0;
        // Staying under half the range leaves room to add the head and tail.
        if (__builtin_mul_overflow(_jumps, loop_frames, &repeated) || repeated > INT64_MAX / 2) {
            _jumps = ENDLESS;
        }
    }
    _looping = true;
}

int64_t PlaybackTimeline::total_frames() const {
    if (!_looping) return _length - _from;
    if (_jumps == ENDLESS) return ENDLESS;
    // For length 100, loop 20 to 60, 3 plays and start 0, this is 60 + 2 * 40 + 40 = 180.
    return (_end - _from) + _jumps * (_end - _begin) + (_length - _end);
}

int64_t PlaybackTimeline::stream_frame(int64_t played) const {
    played = std::max<int64_t>(played, 0);
    if (!_looping) return std::min(_from + played, _length);
    const int64_t head = _end - _from;
    if (played < head) return _from + played;
    const int64_t loop_frames = _end - _begin;
    const int64_t into_repeats = played - head;
    if (_jumps == ENDLESS || into_repeats < _jumps * loop_frames) {
        // In that same stream, frame 70 is 10 into the repeats and sounds stream frame 30.
        return _begin + into_repeats % loop_frames;
    }
    // Frame 150 is 90 into them, 10 past the 80 repeated, so it sounds stream frame 70.
    return std::min(_end + (into_repeats - _jumps * loop_frames), _length);
}

int64_t PlaybackTimeline::run_length(int64_t played) const {
    played = std::max<int64_t>(played, 0);
    if (!_looping) return std::max<int64_t>(_length - _from - played, 0);
    const int64_t head = _end - _from;
    if (played < head) return head - played;
    const int64_t loop_frames = _end - _begin;
    const int64_t into_repeats = played - head;
    if (_jumps == ENDLESS || into_repeats < _jumps * loop_frames) {
        // At frame 70 the run is 40 - 10 = 30, up to the next jump.
        return loop_frames - into_repeats % loop_frames;
    }
    const int64_t into_tail = into_repeats - _jumps * loop_frames;
    return std::max<int64_t>((_length - _end) - into_tail, 0);
}

}  // namespace tarvik
