// LinkWatch: tells a live peer from one that has gone silent, for a transport that checks it on
// a fixed period. Each check either asks for a ping or, once the peer has not been heard for the
// silence limit, declares it silent, which the transport treats as a closed connection. What
// counts as hearing is the transport's: an answer to a ping where it can ping, any message
// where it cannot.
//
// Time is given by the caller, so the rule runs the same on any clock and in tests. A check that
// comes much later than its period means our own process stood still (a level loading, a page
// in a background tab): the peer had no chance to be heard, so its count starts again.
#pragma once

#include <string>

namespace tarvik {

class LinkWatch {
public:
    enum class Verdict { PING, SILENT };

    /// Checks every `ping_interval` seconds; silent after `silence_limit` seconds unheard, a
    /// figure that must outlast the longest stand-still of a healthy peer (a level loading on
    /// a slow machine).
    LinkWatch(double ping_interval, double silence_limit)
        : _interval(ping_interval), _limit(silence_limit) {}

    double ping_interval() const { return _interval; }
    double silence_limit() const { return _limit; }
    /// The connection opened (or the watch restarts) at `now`.
    void start(double now);
    /// Something came from the peer at `now`.
    void heard(double now);
    /// The periodic check at `now`.
    Verdict check(double now);
    /// "no answer for 6 s": why a silent peer was dropped.
    std::string reason() const;

private:
    double _interval;
    double _limit;
    double _last_heard = 0.0;
    double _last_check = 0.0;
};

}  // namespace tarvik
