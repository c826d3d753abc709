#include "tools/netproxy/delay_line.h"

#include <algorithm>

namespace tarvik {

DelayLine::DelayLine(const LinkShape& shape, uint64_t seed, uint64_t stream)
    : _shape(shape), _rng(seed, stream) {}

int64_t DelayLine::release_at(int64_t arrival_usec) {
    const int64_t jitter_usec = int64_t{_shape.jitter_ms} * 1000;
    // A jitter wider than the delay cannot send a chunk back in time: it leaves at once.
    int64_t hold_usec = std::max<int64_t>(
        0, int64_t{_shape.delay_ms} * 1000 + _rng.randi_range(-jitter_usec, jitter_usec));
    // Drawn for every chunk, so a loss of 0 and of 1 see the same delays.
    if (_rng.randf() < _shape.loss) hold_usec += int64_t{_shape.retransmit_ms} * 1000;
    _last_release_usec = std::max(_last_release_usec, arrival_usec + hold_usec);
    return _last_release_usec;
}

}  // namespace tarvik
