/*
 * Each accepted PONG feeds two estimates, the smoothed rtt and the samples behind median; restart
 * empties the samples but leaves rtt and the countdown as they are.
 */
#include "game/net/net_round_trip.h"

#include <algorithm>

#include "game/wire/net_protocol.h"

namespace tarvik {

bool NetRoundTrip::ping_due(double delta, bool connected) {
    _countdown -= delta;
    // The countdown keeps falling while disconnected, so a PING is due on the first connected
    // frame after it ran out.
    if (_countdown > 0.0 || !connected) return false;
    _countdown = NetProtocol::PING_INTERVAL;
    return true;
}

void NetRoundTrip::restart(int64_t now_usec) {
    _floor_usec = now_usec;
    _samples.clear();
}

std::optional<double> NetRoundTrip::take_pong(int64_t sent_usec, int64_t now_usec) {
    if (sent_usec < _floor_usec) return std::nullopt;
    const double sample = static_cast<double>(now_usec - sent_usec) / 1'000'000.0;
    // A quarter of the way each time: one slow answer moves the estimate, it does not set it.
    rtt = rtt == 0.0 ? sample : rtt + 0.25 * (sample - rtt);
    if (_samples.size() < MAX_SAMPLES) _samples.push_back(sample);
    return sample;
}

double NetRoundTrip::median() const {
    if (_samples.empty()) return 0.0;
    std::vector<double> sorted = _samples;
    // Four samples give index 1, five give index 2. nth_element reorders, hence the copy.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>((sorted.size() - 1) / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    return *middle;
}

}  // namespace tarvik
