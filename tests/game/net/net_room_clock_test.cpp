// NetRoomClock: the heartbeat (the first frame, then every interval) and the idle time that ends
// an empty room, which anyone connected starts over.
#include "game/net/net_room_clock.h"

#include <gtest/gtest.h>

#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

TEST(NetRoomClock, BeatsOnTheFirstFrameAndThenEveryInterval) {
    NetRoomClock clock;
    EXPECT_TRUE(clock.heartbeat_due(1.0 / 60.0));
    EXPECT_FALSE(clock.heartbeat_due(NetProtocol::HEARTBEAT_INTERVAL - 0.1));
    EXPECT_TRUE(clock.heartbeat_due(0.1)) << "due when the countdown reaches 0";
    EXPECT_FALSE(clock.heartbeat_due(1.0));
    // A long frame brings one beat, not one per interval it spans.
    EXPECT_TRUE(clock.heartbeat_due(60.0));
    EXPECT_FALSE(clock.heartbeat_due(1.0));
}

TEST(NetRoomClock, AnEmptyRoomIsOverPastTheIdleTimeAndAnyoneStartsItOver) {
    NetRoomClock clock;
    EXPECT_FALSE(clock.idle_over(NetProtocol::IDLE_EXIT - 1.0, false));
    EXPECT_FALSE(clock.idle_over(1.0, false)) << "exactly the idle time is not past it";
    EXPECT_FALSE(clock.idle_over(1.0, true));
    EXPECT_EQ(clock.idle_time, 0.0);
    EXPECT_FALSE(clock.idle_over(NetProtocol::IDLE_EXIT, false));
    EXPECT_TRUE(clock.idle_over(0.5, false));
    EXPECT_EQ(clock.idle_time, 0.0) << "and counts from nothing again";
}

}  // namespace
}  // namespace tarvik
