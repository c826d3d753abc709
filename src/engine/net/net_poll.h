// NetPoll: the frame loop's "poll the network". It runs the socket work that is ready, then
// the listeners that hand what arrived to the game's own handlers, and returns at once; before
// the first socket exists it does nothing at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace tarvik {

class NetPoll {
public:
    /// Runs every ready network handler without blocking, then the listeners; the number of
    /// network handlers run.
    static size_t poll();
    /// For programs without a frame loop (the gateway): waits up to `max_seconds` for network
    /// work and runs it, then the listeners.
    static size_t wait(double max_seconds);
    /// A socket has been opened in this process, so wait() has something to wait on; false in
    /// the browser, whose page cannot wait.
    static bool active();

    /// Work run at the end of every poll() and wait(): where the game takes the messages its
    /// sockets read, so each is handled in the poll that read it. The id is for remove_listener().
    static uint64_t add_listener(std::function<void()> work);
    static void remove_listener(uint64_t id);
    /// Runs the listeners (poll() does); a listener that polls again runs none of them twice.
    static void run_listeners();
};

}  // namespace tarvik
