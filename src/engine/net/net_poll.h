// NetPoll: the frame loop's "poll the network". It runs the socket work that is ready and
// returns at once; before the first socket exists it does nothing at all.
#pragma once

#include <cstddef>

namespace tarvik {

class NetPoll {
public:
    /// Runs every ready network handler without blocking; the number run.
    static size_t poll();
    /// For programs without a frame loop (the gateway): waits up to `max_seconds` for network
    /// work and runs it.
    static size_t wait(double max_seconds);
};

}  // namespace tarvik
