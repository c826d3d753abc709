/*
 * Fills a caller's buffer by asking the timeline for one unbroken run of stream frames at a time
 * and decoding it. The decoder seeks only when the timeline's next frame is not where it already
 * stands, as when a loop jumps back.
 */
#include "engine/audio/audio_stream_playback.h"

#include <algorithm>

namespace tarvik {

void AudioStreamPlayback::start(const PlaybackTimeline& timeline) {
    _timeline = timeline;
    // _raw_position is left alone: the decoder has not moved, and read() seeks if the new start
    // differs.
    _played = 0;
    _ended = false;
}

int AudioStreamPlayback::read(int16_t* out, int frames) {
    int done = 0;
    while (done < frames && !_ended) {
        const int64_t run = _timeline.run_length(_played);
        if (run <= 0) {
            _ended = true;
            break;
        }
        const int64_t at = _timeline.stream_frame(_played);
        if (at != _raw_position) {
            if (!_seek_raw(at)) {
                _ended = true;
                break;
            }
            _raw_position = at;
        }
        const int want = static_cast<int>(std::min<int64_t>(run, frames - done));
        const int got = _read_raw(out + static_cast<size_t>(done) * _channels, want);
        if (got <= 0) {
            // The data is shorter than its header said: end here rather than spin.
            _ended = true;
            break;
        }
        done += got;
        _played += got;
        _raw_position += got;
    }
    return done;
}

}  // namespace tarvik
