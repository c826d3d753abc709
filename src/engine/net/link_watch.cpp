#include "engine/net/link_watch.h"

#include <cstdio>

namespace tarvik {

namespace {

// A check this many periods late means we stood still, not the peer.
constexpr double STALL_PERIODS = 2.5;

}  // namespace

void LinkWatch::start(double now) {
    _last_heard = now;
    _last_check = now;
}

void LinkWatch::heard(double now) {
    if (now > _last_heard) _last_heard = now;
}

LinkWatch::Verdict LinkWatch::check(double now) {
    if (now - _last_check > _interval * STALL_PERIODS) heard(now);
    _last_check = now;
    return now - _last_heard > _limit ? Verdict::SILENT : Verdict::PING;
}

std::string LinkWatch::reason() const {
    char text[48];
    std::snprintf(text, sizeof text, "no answer for %g s", _limit);
    return text;
}

}  // namespace tarvik
