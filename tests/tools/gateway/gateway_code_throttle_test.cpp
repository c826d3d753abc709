// GatewayCodeThrottle, on a clock the test moves: a few misses are free, then one per interval;
// sources are apart (an IPv6 host by its /64); the table of sources stays bounded however many
// addresses try, and those past it share one bucket.
#include "tools/gateway/gateway_code_throttle.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

using Throttle = GatewayCodeThrottle;

/// Misses `source` may have in a row at `now` before it is held back.
int misses_allowed(Throttle& throttle, const std::string& source, double now) {
    int count = 0;
    while (count < 1000 && throttle.may_look_up(source, now)) {
        throttle.missed(source, now);
        ++count;
    }
    return count;
}

TEST(GatewayCodeThrottle, AFewMissesAreFreeThenOnePerInterval) {
    Throttle throttle;
    const std::string player = "203.0.113.5";
    EXPECT_EQ(misses_allowed(throttle, player, 100.0), static_cast<int>(Throttle::FREE_MISSES));
    EXPECT_FALSE(throttle.may_look_up(player, 100.0));
    EXPECT_DOUBLE_EQ(throttle.wait_for(player, 100.0), Throttle::SECONDS_PER_MISS);
    EXPECT_FALSE(throttle.may_look_up(player, 100.0 + Throttle::SECONDS_PER_MISS * 0.9));
    // One interval later one more try, and no more.
    EXPECT_EQ(misses_allowed(throttle, player, 100.0 + Throttle::SECONDS_PER_MISS), 1);
    // Waiting long enough gives the whole allowance back.
    const double later = 100.0 + Throttle::SECONDS_PER_MISS * (Throttle::FREE_MISSES + 2);
    EXPECT_DOUBLE_EQ(throttle.wait_for(player, later), 0.0);
    EXPECT_EQ(misses_allowed(throttle, player, later), static_cast<int>(Throttle::FREE_MISSES));
    // A clock that goes back gives nothing back.
    EXPECT_FALSE(throttle.may_look_up(player, 0.0));
}

TEST(GatewayCodeThrottle, TryingEveryCodeFromOneSourceTakesDays) {
    Throttle throttle;
    const std::string scanner = "198.51.100.7";
    const double codes = 31.0 * 31.0 * 31.0 * 31.0;
    double now = 0.0;
    double tried = misses_allowed(throttle, scanner, now);
    // Each further try as soon as it is allowed, over a simulated hour.
    while (now < 3600.0) {
        now += throttle.wait_for(scanner, now);
        tried += misses_allowed(throttle, scanner, now);
    }
    const double days = codes / tried / 24.0;
    EXPECT_GT(days, 30.0) << tried << " tries in an hour";
}

TEST(GatewayCodeThrottle, SourcesAreApartAndAnIpv6HostCountsByItsNetwork) {
    Throttle throttle;
    misses_allowed(throttle, Throttle::source_of("2001:db8:1:2::10"), 0.0);
    EXPECT_FALSE(throttle.may_look_up(Throttle::source_of("2001:db8:1:2:ffff::1"), 0.0));
    EXPECT_TRUE(throttle.may_look_up(Throttle::source_of("2001:db8:1:3::10"), 0.0));
    EXPECT_TRUE(throttle.may_look_up(Throttle::source_of("192.0.2.1"), 0.0));

    const struct Case {
        const char* address;
        const char* source;
    } cases[] = {
        {"192.0.2.1", "192.0.2.1"},
        {"::ffff:192.0.2.1", "192.0.2.1"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const Case& c : cases) EXPECT_EQ(Throttle::source_of(c.address), c.source) << c.address;
}

TEST(GatewayCodeThrottle, ManyAddressesKeepItsMemoryBoundedAndShareOneBucket) {
    Throttle throttle;
    const auto address = [](size_t i) {
        return "10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." +
               std::to_string(i % 256);
    };
    // Each of many addresses misses once, all within one second.
    size_t allowed = 0;
    for (size_t i = 0; i < 10 * Throttle::MAX_SOURCES; ++i) {
        if (!throttle.may_look_up(address(i), 1.0)) continue;
        throttle.missed(address(i), 1.0);
        ++allowed;
    }
    EXPECT_EQ(throttle.sources(), Throttle::MAX_SOURCES);
    // Past the table the newcomers had the free misses of one source between them.
    EXPECT_EQ(allowed, Throttle::MAX_SOURCES + static_cast<size_t>(Throttle::FREE_MISSES));
    EXPECT_FALSE(throttle.may_look_up("192.0.2.99", 1.0));
    // Sources whose misses have drained are forgotten to make room.
    const double later = 1.0 + 2 * Throttle::SECONDS_PER_MISS;
    EXPECT_TRUE(throttle.may_look_up("192.0.2.99", later));
    throttle.missed("192.0.2.99", later);
    EXPECT_LE(throttle.sources(), 1u);
}

}  // namespace
}  // namespace tarvik
