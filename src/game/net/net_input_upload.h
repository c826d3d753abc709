// NetInputUpload: the local input frames on their way to the room server. Each tick's frame
// waits until INPUT_EVERY frames are pending; then all of them leave as packets of consecutive
// ticks. While the client is not connected nothing is taken, so the frames leave together in
// the next packet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/variant.h"

namespace tarvik {

class NetInputUpload {
public:
    /// The frame the local player used in client tick `tick`; ticks come one after another.
    void add(int64_t tick, uint32_t frame);
    /// The packets due now (none while fewer than INPUT_EVERY frames wait), in order; their
    /// frames are no longer pending.
    std::vector<Bytes> take_due();
    /// Forgets the pending frames (a new level).
    void clear();
    size_t pending() const { return _frames.size(); }

private:
    std::vector<uint32_t> _frames;
    int64_t _first_tick = 0;
};

}  // namespace tarvik
