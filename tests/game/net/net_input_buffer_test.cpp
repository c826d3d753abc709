// NetInputBuffer: the jitter buffer between a client's input packets and its soldier: priming,
// late and repeated frames, running dry, the cap on a pile-up, and what the snapshots acknowledge.
#include "game/net/net_input_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/wire/net_input_packet.h"
#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

// What next() hands back when it has no frame to feed. The frames made by ticks() stay below it in
// these tests, the largest being 100 + 454 = 554, so the two cannot be confused.
constexpr uint32_t HELD = 0x777;

NetInputPacket::Packet packet(uint32_t first_tick, std::vector<uint32_t> frames) {
    return NetInputPacket::Packet{first_tick, std::move(frames)};
}

/// Frames 100 + tick, so a fed frame names its tick.
NetInputPacket::Packet ticks(uint32_t first_tick, int count) {
    // For example, ticks(10, 2) holds the frames 110 and 111 for the ticks 10 and 11.
    std::vector<uint32_t> frames;
    for (int i = 0; i < count; ++i) frames.push_back(100 + first_tick + static_cast<uint32_t>(i));
    return packet(first_tick, frames);
}

TEST(NetInputBuffer, FeedsFramesInTickOrderOnceThreeHaveGathered) {
    NetInputBuffer buffer;
    buffer.receive(ticks(10, 2));
    EXPECT_EQ(buffer.next(HELD), HELD) << "two frames do not prime the buffer";
    // -1 stands for no tick fed yet, since 0 is a valid tick.
    EXPECT_EQ(buffer.last_fed(), -1);
    EXPECT_EQ(buffer.starved(), 0) << "nothing was fed yet, so nothing starved";
    EXPECT_FALSE(buffer.guessed());
    buffer.receive(ticks(12, 1));
    EXPECT_EQ(buffer.next(HELD), 110u);
    EXPECT_EQ(buffer.last_fed(), 10);
    // A late or repeated frame is skipped; an overlapping packet adds only the newer ones.
    buffer.receive(ticks(9, 6));
    // The packet covers ticks 9 to 14: 9 is late, 10 was fed, 11 and 12 are already queued, so
    // only 13 and 14 are added and four frames wait.
    EXPECT_EQ(buffer.last_received(), 14);
    EXPECT_EQ(buffer.queued(), 4u);
    // Once primed, the buffer feeds down to its last frame; the count of three matters again only
    // after it has run dry.
    for (uint32_t tick = 11; tick <= 14; ++tick) EXPECT_EQ(buffer.next(HELD), 100 + tick);
    EXPECT_EQ(buffer.last_fed(), 14);
    EXPECT_EQ(buffer.starved(), 0);
    EXPECT_FALSE(buffer.guessed());
}

TEST(NetInputBuffer, RunsDryOnTheHeldFrameUntilThreeAreQueuedAgain) {
    NetInputBuffer buffer;
    buffer.receive(ticks(0, 3));
    for (int i = 0; i < 3; ++i) buffer.next(HELD);
    // Ticks 0 to 2 are used up, so this call is the first to starve; it also unprimes the buffer.
    EXPECT_EQ(buffer.next(HELD), HELD);
    EXPECT_EQ(buffer.next(HELD), HELD);
    EXPECT_EQ(buffer.starved(), 2);
    EXPECT_TRUE(buffer.guessed());
    EXPECT_FALSE(buffer.primed());
    // 3 and 4 never come: two queued frames do not prime it again, the third does.
    buffer.receive(ticks(5, 2));
    // Waiting for the third frame counts as starving too, although two frames are queued.
    EXPECT_EQ(buffer.next(HELD), HELD);
    EXPECT_EQ(buffer.starved(), 3);
    buffer.receive(ticks(7, 1));
    // Feeding goes from tick 2 straight to 5; the buffer does not wait for the gap to be filled.
    EXPECT_EQ(buffer.next(HELD), 105u);
    EXPECT_EQ(buffer.last_fed(), 5);
}

TEST(NetInputBuffer, APileUpIsCutToTheNewestThreeAsItArrives) {
    struct Case {
        const char* what;
        int frames;
        size_t queued;
        int64_t dropped;
    };
    // Exactly at the cap nothing is cut. One frame more cuts the queue to 3 and not back to 8, so
    // 9 - 3 = 6 are dropped, and a full packet loses 255 - 3 = 252.
    const Case cases[] = {
        {"at the cap", NetProtocol::INPUT_QUEUE_MAX, 8, 0},
        {"one past the cap", NetProtocol::INPUT_QUEUE_MAX + 1, 3, 6},
        {"a full packet", 255, 3, 252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetInputBuffer buffer;
        buffer.receive(ticks(200, c.frames));
        EXPECT_EQ(buffer.queued(), c.queued);
        EXPECT_EQ(buffer.dropped(), c.dropped);
        // Dropped frames are never fed, so a cut raises the guess just as running dry does.
        EXPECT_EQ(buffer.guessed(), c.dropped > 0);
        // The newest frames are the ones kept.
        const uint32_t last = 200 + static_cast<uint32_t>(c.frames) - 1;
        // With 9 frames from tick 200 the last is 208 and the first kept 208 + 1 - 3 = 206, so
        // next() returns 306.
        const uint32_t first_kept = last + 1 - static_cast<uint32_t>(c.queued);
        EXPECT_EQ(buffer.next(HELD), 100 + first_kept);
    }
}

TEST(NetInputBuffer, KeepsTheLowTwentyFourBitsOfAFrame) {
    NetInputBuffer buffer;
    buffer.receive(packet(0, {0xff123456, 0xff000001, 0x01000002}));
    EXPECT_EQ(buffer.next(HELD), 0x123456u);
    EXPECT_EQ(buffer.next(HELD), 0x000001u);
    EXPECT_EQ(buffer.next(HELD), 0x000002u);
}

TEST(NetInputBuffer, AcksCarryTheBodiesOncePerNewTickOrInAKeyframe) {
    NetInputBuffer buffer;
    NetInputBuffer::Ack ack = buffer.acknowledge(true);
    EXPECT_EQ(ack.tick, -1);
    EXPECT_FALSE(ack.bodies) << "nothing fed: the client ignores an ack below 0";

    buffer.receive(ticks(0, 3));
    buffer.next(HELD);
    ack = buffer.acknowledge(false);
    EXPECT_EQ(ack.tick, 0);
    EXPECT_TRUE(ack.bodies);
    // The argument tells whether the ack goes into a keyframe. Tick 0 was acknowledged just
    // before, so an ordinary snapshot leaves the bodies out.
    EXPECT_FALSE(buffer.acknowledge(false).bodies) << "the client handles an ack tick once";
    EXPECT_TRUE(buffer.acknowledge(true).bodies) << "a keyframe carries them whatever the tick";
    buffer.next(HELD);
    EXPECT_TRUE(buffer.acknowledge(false).bodies);
}

TEST(NetInputBuffer, GuessedInputIsReportedUntilAndWithTheFirstNewerAck) {
    NetInputBuffer buffer;
    buffer.receive(ticks(0, 3));
    for (int i = 0; i < 3; ++i) buffer.next(HELD);
    // This acknowledges tick 2, the tick a later ack must pass before the guess is cleared.
    EXPECT_FALSE(buffer.acknowledge(false).guessed);
    buffer.next(HELD);  // dry: guessed from here on
    EXPECT_TRUE(buffer.acknowledge(false).guessed);
    EXPECT_TRUE(buffer.acknowledge(false).guessed) << "no newer tick was acknowledged yet";
    buffer.receive(ticks(3, 3));
    buffer.next(HELD);
    // Tick 3 is the first past 2: this ack reports the guess a last time and clears it.
    EXPECT_TRUE(buffer.acknowledge(false).guessed) << "the first newer ack still carries it";
    EXPECT_FALSE(buffer.acknowledge(false).guessed);
    buffer.next(HELD);
    EXPECT_FALSE(buffer.acknowledge(false).guessed);
}

TEST(NetInputBuffer, AJoinStartsTheQueueOverAndALevelForgetsTheGuessToo) {
    // Leaves a buffer that fed ticks 0 to 2, starved once and holds 50 and 51 unprimed, so each
    // part below starts from the same state.
    const auto guessing = [] {
        NetInputBuffer buffer;
        buffer.receive(ticks(0, 3));
        for (int i = 0; i < 4; ++i) buffer.next(HELD);
        buffer.receive(ticks(50, 2));
        return buffer;
    };
    NetInputBuffer joined = guessing();
    joined.restart();
    EXPECT_EQ(joined.queued(), 0u);
    // If 51 were still remembered here, the new client's ticks 0 to 2 would be skipped as late.
    EXPECT_EQ(joined.last_received(), -1);
    EXPECT_EQ(joined.last_fed(), -1);
    EXPECT_EQ(joined.next(HELD), HELD);
    // The one count comes from guessing(); the next() above adds none, because nothing has been
    // fed since the restart.
    EXPECT_EQ(joined.starved(), 1) << "the counters are the slot's, across connections";
    // A new client counts from tick 0 again.
    joined.receive(ticks(0, 3));
    EXPECT_EQ(joined.next(HELD), 100u);
    EXPECT_TRUE(joined.acknowledge(false).bodies);

    NetInputBuffer leveled = guessing();
    leveled.new_level();
    EXPECT_EQ(leveled.queued(), 0u);
    EXPECT_FALSE(leveled.guessed());
    leveled.receive(ticks(0, 3));
    leveled.next(HELD);
    const NetInputBuffer::Ack ack = leveled.acknowledge(false);
    EXPECT_TRUE(ack.bodies);
    EXPECT_FALSE(ack.guessed);
}

}  // namespace
}  // namespace tarvik
