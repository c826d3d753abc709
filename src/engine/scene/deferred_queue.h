// DeferredQueue: calls put off to the end of the frame, run in request order. A call may be
// bound to an object and is skipped once that object is freed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/object/object_fwd.h"

namespace tarvik {

class DeferredQueue {
public:
    /// Rounds of calls requested by calls of the same flush before the rest waits for the
    /// next frame (a call that keeps requesting itself would otherwise never end the frame).
    static constexpr int MAX_ROUNDS_PER_FLUSH = 1024;

    void push(std::function<void()> fn, const Object* bound);
    bool empty() const { return _queue.empty(); }
    void clear() { _queue.clear(); }
    /// Runs every queued call; calls queued meanwhile run in the same flush, after the ones
    /// before them. Returns false when calls are left over after MAX_ROUNDS_PER_FLUSH rounds.
    bool run();

private:
    struct Call {
        std::function<void()> fn;
        uint64_t bound_id = 0;
        bool bound = false;
    };
    std::vector<Call> _queue;
    std::vector<Call> _running;  ///< the round being run; kept to reuse its storage
};

}  // namespace tarvik
