// DelayLine: when each chunk of one direction of a proxied connection may leave. A chunk is
// held for the link's delay plus a uniform jitter; a chunk taken for lost is held for a
// retransmission on top, and since TCP delivers in order, no chunk leaves before the one ahead
// of it. The numbers come from a seeded generator, so a seed replays the same link.
#pragma once

#include <cstdint>

#include "engine/core/rng.h"

namespace tarvik {

struct LinkShape {
    int delay_ms = 80;
    /// The delay varies uniformly within ± this.
    int jitter_ms = 20;
    /// The share of chunks, 0 to 1, that wait for a retransmission.
    double loss = 0.02;
    /// What a lost chunk waits on top of its delay.
    int retransmit_ms = 200;
};

class DelayLine {
public:
    DelayLine(const LinkShape& shape, uint64_t seed, uint64_t stream);

    /// The release time of the next chunk, which arrived at `arrival_usec` (same clock).
    int64_t release_at(int64_t arrival_usec);

private:
    LinkShape _shape;
    Rng _rng;
    int64_t _last_release_usec = INT64_MIN;
};

}  // namespace tarvik
