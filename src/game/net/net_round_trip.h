// NetRoundTrip: the round-trip time to the room server, measured with PING and PONG. A PING
// leaves every PING_INTERVAL while the client is connected, the first one at once; only the
// PONGs answering PINGs sent since the last START count, so the wait for a level to load never
// enters the estimate.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tarvik {

class NetRoundTrip {
public:
    /// Lowers the countdown by `delta` seconds; true when a PING is due now (the countdown
    /// then starts again). Nothing is due while not `connected`.
    bool ping_due(double delta, bool connected);
    /// The run started at `now_usec`: PINGs sent before it no longer count.
    void restart(int64_t now_usec);
    /// A PONG echoing `sent_usec` arrived at `now_usec`: its sample in seconds, folded into
    /// rtt; nothing (and no change) when it answers a PING sent before the last START.
    std::optional<double> take_pong(int64_t sent_usec, int64_t now_usec);

    /// The middle of the samples since the last START (the lower of the two middle ones for an
    /// even count), seconds; 0 before the first. One late answer does not move it.
    double median() const;

    /// Smoothed round-trip time, seconds; 0 until the first sample.
    double rtt = 0.0;

    /// Samples kept for the median: a PING every two seconds fills this in about two hours.
    static constexpr size_t MAX_SAMPLES = 4096;

private:
    std::vector<double> _samples;
    double _countdown = 0.0;
    int64_t _floor_usec = 0;
};

}  // namespace tarvik
