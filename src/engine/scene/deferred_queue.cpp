#include "engine/scene/deferred_queue.h"

#include <utility>

#include "engine/object/object.h"

namespace tarvik {

void DeferredQueue::push(std::function<void()> fn, const Object* bound) {
    if (!fn) return;
    _queue.push_back({std::move(fn), bound ? bound->instance_id() : 0, bound != nullptr});
}

bool DeferredQueue::run() {
    for (int round = 0; round < MAX_ROUNDS_PER_FLUSH; ++round) {
        if (_queue.empty()) return true;
        // Calls queued while this round runs form the next round, so order is kept.
        std::swap(_queue, _running);
        for (Call& call : _running) {
            if (call.bound && !ObjectDB::get(call.bound_id)) continue;
            call.fn();
        }
        _running.clear();
    }
    return _queue.empty();
}

}  // namespace tarvik
