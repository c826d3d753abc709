// WebNetReactor: the browser build's event queue for the transport. The browser calls our
// WebSocket and fetch callbacks whenever it likes between frames; they only post work here,
// and the frame loop's poll (NetPoll) runs it, so the game sees a socket change state or a
// message arrive at the same point of the frame as on the desktop.
#pragma once

#include <cstddef>
#include <functional>

namespace tarvik {

class WebNetReactor {
public:
    using Work = std::function<void()>;

    /// Runs `work` at the next poll (from a browser callback).
    static void post(Work work);
    /// Runs `work` at the first poll once `seconds` have passed.
    static void after(double seconds, Work work);
    /// The page's clock, in seconds.
    static double now();
    /// Runs what was posted and the timers that are due; the number run.
    static size_t run_ready();
};

}  // namespace tarvik
