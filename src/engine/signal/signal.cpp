#include "engine/signal/signal.h"

namespace tarvik::detail {

// One counter for every signal, so an id names one connection in the whole process and a
// reflective bus can hand out ids that never collide across its signals.
ConnectionId next_connection_id() {
    static ConnectionId last = 0;
    return ++last;
}

}  // namespace tarvik::detail
