// The browser build has no socket of its own yet: its network work runs in the page's event
// loop, so there is nothing to poll.
#include "engine/net/net_poll.h"

namespace tarvik {

size_t NetPoll::poll() {
    return 0;
}

size_t NetPoll::wait(double /*max_seconds*/) {
    return 0;
}

}  // namespace tarvik
