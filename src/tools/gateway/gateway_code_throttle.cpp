/*
 * Limits failed room-code look-ups with one leaky bucket per source. No timer runs: a bucket
 * drains by elapsed time whenever a call reaches it or a sweep passes over it. Callers key buckets
 * by source_of, ask may_look_up before the look-up and report a failure through missed.
 */
#include "tools/gateway/gateway_code_throttle.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>

namespace tarvik {

namespace {

// Bytes of an IPv6 address that name its /64 network.
constexpr size_t IPV6_NETWORK_BYTES = 8;
constexpr double SWEEP_SECONDS = 1.0;

}  // namespace

std::string GatewayCodeThrottle::source_of(const std::string& address) {
    boost::system::error_code ec;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, ec);
    if (ec) return address;
    if (parsed.is_v4()) return parsed.to_string();
    const boost::asio::ip::address_v6 v6 = parsed.to_v6();
    // Must precede the /64 cut: mapped addresses share their first eight bytes, so all IPv4
    // clients would land in one bucket.
    if (v6.is_v4_mapped()) {
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    }
    boost::asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    std::fill(bytes.begin() + IPV6_NETWORK_BYTES, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

void GatewayCodeThrottle::_drain(Bucket& bucket, double now) {
    if (now > bucket.at) {
        bucket.level = std::max(0.0, bucket.level - (now - bucket.at) / SECONDS_PER_MISS);
    }
    // Never moves back, so a clock that steps back cannot drain the same interval twice.
    bucket.at = std::max(bucket.at, now);
}

void GatewayCodeThrottle::_forget_dry(double now) {
    for (auto it = _buckets.begin(); it != _buckets.end();) {
        _drain(it->second, now);
        // A dry bucket equals a new one, so erasing it loses nothing.
        it = it->second.level <= 0.0 ? _buckets.erase(it) : std::next(it);
    }
}

GatewayCodeThrottle::Bucket* GatewayCodeThrottle::_bucket(const std::string& source, double now,
                                                          bool make) {
    auto found = _buckets.find(source);
    // Known sources skip this, so the sweep cannot invalidate `found`.
    if (found == _buckets.end() && _buckets.size() >= MAX_SOURCES) {
        // A sweep costs the whole table: at most one per SWEEP_SECONDS, however many come.
        if (now - _swept_at >= SWEEP_SECONDS || now < _swept_at) {
            _swept_at = now;
            _forget_dry(now);
        }
        // A full table of sources still paying off their misses: the newcomers share one.
        if (_buckets.size() >= MAX_SOURCES) {
            _drain(_shared, now);
            // Returned even when `make` is false, so a newcomer can be refused for others' misses.
            return &_shared;
        }
    }
    if (found == _buckets.end()) {
        if (!make) return nullptr;
        found = _buckets.emplace(source, Bucket{0.0, now}).first;
    }
    _drain(found->second, now);
    return &found->second;
}

bool GatewayCodeThrottle::may_look_up(const std::string& source, double now) {
    const Bucket* bucket = _bucket(source, now, false);
    // A whole miss must still fit: level 4.0 passes, 4.5 does not.
    return bucket == nullptr || bucket->level + 1.0 <= FREE_MISSES;
}

void GatewayCodeThrottle::missed(const std::string& source, double now) {
    _bucket(source, now, true)->level += 1.0;
}

double GatewayCodeThrottle::wait_for(const std::string& source, double now) {
    const Bucket* bucket = _bucket(source, now, false);
    if (bucket == nullptr) return 0.0;
    // Five misses at once give (5 + 1 - 5) * 6 = 6 seconds.
    return std::max(0.0, (bucket->level + 1.0 - FREE_MISSES) * SECONDS_PER_MISS);
}

}  // namespace tarvik
