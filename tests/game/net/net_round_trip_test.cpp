// NetRoundTrip by hand: when PINGs are due, which PONGs count, and how the estimate follows
// its samples.
#include "game/net/net_round_trip.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

TEST(NetRoundTrip, APingIsDueAtOnceThenEveryIntervalWhileConnected) {
    NetRoundTrip trip;
    std::vector<int> due;
    for (int frame = 0; frame < 40; ++frame) {  // of a quarter second each
        const bool connected = frame < 10 || frame >= 20;
        if (trip.ping_due(0.25, connected)) due.push_back(frame);
    }
    // Frames 10..19 are offline: the PING due in them waits for the connection.
    EXPECT_EQ(due, (std::vector<int>{0, 8, 20, 28, 36}));
}

TEST(NetRoundTrip, CountsOnlyPongsToPingsSentSinceTheLastStart) {
    NetRoundTrip trip;
    trip.restart(5'000'000);
    EXPECT_FALSE(trip.take_pong(4'900'000, 5'100'000).has_value()) << "sent before START";
    EXPECT_EQ(trip.rtt, 0.0);
    // The first sample sets the estimate; later ones move it a quarter of the way.
    EXPECT_DOUBLE_EQ(*trip.take_pong(5'000'000, 5'080'000), 0.08);
    EXPECT_DOUBLE_EQ(trip.rtt, 0.08);
    EXPECT_DOUBLE_EQ(*trip.take_pong(6'000'000, 6'040'000), 0.04);
    EXPECT_NEAR(trip.rtt, 0.07, 1e-12);
}

TEST(NetRoundTrip, TheMedianOfTheRunsSamplesIgnoresOneLateAnswer) {
    NetRoundTrip trip;
    EXPECT_EQ(trip.median(), 0.0);
    trip.restart(1'000'000);
    for (const int64_t ms : {12, 300, 10, 14, 11}) trip.take_pong(2'000'000, 2'000'000 + ms * 1000);
    EXPECT_DOUBLE_EQ(trip.median(), 0.012);
    trip.take_pong(3'000'000, 3'016'000);
    EXPECT_DOUBLE_EQ(trip.median(), 0.012) << "the lower middle of six";
    // A new run starts a new set.
    trip.restart(9'000'000);
    EXPECT_EQ(trip.median(), 0.0);
    trip.take_pong(9'000'000, 9'020'000);
    EXPECT_DOUBLE_EQ(trip.median(), 0.02);
}

}  // namespace
}  // namespace tarvik
