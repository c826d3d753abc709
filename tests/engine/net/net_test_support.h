// Drives the network by hand in tests: polls until a condition holds, with a bound on the
// rounds so a fault fails the test instead of hanging it.
#pragma once

#include <functional>

#include "engine/net/net_poll.h"

namespace tarvik::net_test {

inline bool pump_until(const std::function<bool()>& done, int max_rounds = 3000) {
    for (int i = 0; i < max_rounds; ++i) {
        if (done()) return true;
        NetPoll::wait(0.005);
    }
    return done();
}

}  // namespace tarvik::net_test
