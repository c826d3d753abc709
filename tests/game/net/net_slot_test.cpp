// NetSlot: what a seat keeps and what it forgets when a connection joins, when it is lost and
// when a level starts.
#include "game/net/net_slot.h"

#include <gtest/gtest.h>

#include "game/net/net_event_list.h"
#include "game/wire/net_input_packet.h"

namespace tarvik {
namespace {

/// A seat whose client has played a while: frames queued and fed, its run started, a message
/// waiting.
NetSlot played() {
    NetSlot slot;
    slot.index = 1;
    slot.token = std::string(24, 'a');
    slot.width = 480.0;
    slot.options = Dictionary{{"screen_bomb_on_respawn", true}};
    slot.join(4);
    slot.ready = true;
    slot.input.receive(NetInputPacket::Packet{10, {1, 2, 3, 4}});
    slot.input.next(0);
    slot.stream.start({});
    slot.stream.queue(NetEventList::despawn(20), [] { return Array{}; });
    return slot;
}

TEST(NetSlot, ANewConnectionHoldsTheSeatAndItsClientStartsFromNothing) {
    NetSlot slot = played();
    slot.join(9);
    EXPECT_EQ(slot.peer, 9u);
    EXPECT_TRUE(slot.connected);
    EXPECT_FALSE(slot.ready);
    EXPECT_EQ(slot.token, std::string(24, 'a'));
    EXPECT_EQ(slot.input.queued(), 0u);
    EXPECT_EQ(slot.input.last_fed(), -1);
    EXPECT_FALSE(slot.stream.started());
    EXPECT_TRUE(slot.stream.outbox().empty());
}

TEST(NetSlot, ALostConnectionLeavesTheSeatTakenWithTheTimeOfTheLoss) {
    NetSlot slot = played();
    slot.leave(12.5);
    EXPECT_EQ(slot.peer, 0u);
    EXPECT_FALSE(slot.connected);
    EXPECT_FALSE(slot.ready);
    EXPECT_TRUE(slot.taken());
    EXPECT_EQ(slot.disconnected_at, 12.5);
    EXPECT_EQ(slot.width, 480.0);
    EXPECT_FALSE(slot.stream.started());
    EXPECT_TRUE(slot.stream.outbox().empty());
}

TEST(NetSlot, ALevelStartSendsEveryClientBackToWaitingForItsRun) {
    NetSlot slot = played();
    slot.new_level();
    EXPECT_TRUE(slot.connected);
    EXPECT_FALSE(slot.ready);
    EXPECT_EQ(slot.input.queued(), 0u);
    EXPECT_FALSE(slot.stream.started());
    EXPECT_TRUE(slot.stream.outbox().empty());
}

}  // namespace
}  // namespace tarvik
