// GatewayCodeThrottle: how many room codes one source may try in vain. A code is the only secret
// a room has, so every look-up that finds no room costs its source a place in a leaky bucket:
// FREE_MISSES at once (a player who mistypes once or twice never notices), then one more every
// SECONDS_PER_MISS. At that rate one source needs 923,521 * 6 s, about 64 days, to try every
// code. While a source's bucket is full it may look up no code at all, a right one included, so
// its answers cannot tell it which codes exist.
//
// Its memory is bounded: at most MAX_SOURCES sources are kept apart, those whose bucket has run
// dry are forgotten first, and sources that find no place share one bucket, so an attacker with
// many addresses throttles itself as one.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace tarvik {

class GatewayCodeThrottle {
public:
    static constexpr double FREE_MISSES = 5.0;
    static constexpr double SECONDS_PER_MISS = 6.0;
    static constexpr size_t MAX_SOURCES = 4096;

    /// Whether `source` may look up a code at `now` (seconds of any steady clock).
    bool may_look_up(const std::string& source, double now);
    /// A look-up of `source` found no room it may join.
    void missed(const std::string& source, double now);
    /// Seconds until `source` may look up again (0 when it may now).
    double wait_for(const std::string& source, double now);
    /// Sources kept apart now.
    size_t sources() const { return _buckets.size(); }

    /// Whom a client address counts as: an IPv4 address as it is (one mapped into IPv6 as
    /// well), an IPv6 address by its /64 network ("2001:db8:1:2::/64"), since one host is
    /// usually handed a whole /64. Text that is no address is kept as it is.
    static std::string source_of(const std::string& address);

private:
    struct Bucket {
        /// Misses not yet drained.
        double level = 0.0;
        /// When `level` was last brought up to date.
        double at = 0.0;
    };

    /// The bucket of `source`, drained to `now`; `make` adds one (or falls back on the shared
    /// one when the table is full), else null for a source never seen.
    Bucket* _bucket(const std::string& source, double now, bool make);
    static void _drain(Bucket& bucket, double now);
    void _forget_dry(double now);

    std::unordered_map<std::string, Bucket> _buckets;
    Bucket _shared;
    double _swept_at = -1e300;
};

}  // namespace tarvik
