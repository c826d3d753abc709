// NetReconnect: when a client tries its room again after losing it during a level. The first
// loss opens a window of RECONNECT_GRACE seconds; within it an attempt starts every
// RECONNECT_RETRY seconds while none is under way, and past it the client gives up. An answer
// that says the room is gone ends the window at once.
#pragma once

namespace tarvik {

class NetReconnect {
public:
    enum class Step {
        /// Nothing to do this frame.
        WAIT,
        /// Open a new socket now; the next attempt waits RECONNECT_RETRY again.
        ATTEMPT,
        /// The window has passed: the connection ends.
        GIVE_UP,
    };

    /// The key a reconnection ends with at once when the gateway refused the attempt with this
    /// HTTP status, or null when a later attempt may still pass.
    static const char* final_refusal_key(int http_status);

    /// The first loss of a level at `now` (seconds): attempts may go on until now + the grace.
    void open(double now);
    /// After every loss: the next attempt waits the retry interval.
    void retry_later();
    /// One frame of `delta` seconds ending at `now` while reconnecting; `socket_down` when no
    /// attempt is under way (a socket still connecting is left to finish or fail).
    Step step(double delta, double now, bool socket_down);
    /// When the window closes (seconds, the clock of open()).
    double deadline() const { return _deadline; }

private:
    double _countdown = 0.0;
    double _deadline = 0.0;
};

}  // namespace tarvik
