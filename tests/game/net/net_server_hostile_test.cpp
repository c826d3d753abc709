// Clients that misbehave: oversized messages, garbage, floods of input, logins that never end
// and a client that never reads. The room keeps serving a well-behaved client throughout, and
// what it holds for anyone stays bounded.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/net/net_control.h"
#include "game/wire/net_protocol.h"
#include "room_rig.h"

namespace tarvik::testing {
namespace {

using Ctrl = NetProtocol::Ctrl;
constexpr const char* SANDBOX = "scenes/test/level_sandbox";

Bytes noise(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    for (uint8_t& b : out) b = static_cast<uint8_t>(rng());
    return out;
}

TEST(NetServerHostile, TheRoomKeepsServingItsGoodClientWhateverTheOthersSend) {
    RoomRig room;
    room.server->login_timeout = 0.5;
    TestPeer& good = room.joined();
    TestPeer& flooder = room.joined();

    // Connections that never log in, one that sends garbage first, one that is too large.
    std::vector<TestPeer*> idle;
    for (int i = 0; i < 5; ++i) idle.push_back(&room.peer());
    TestPeer& garbage = room.peer();
    WebSocketLimits roomy = WebSocketLimits::client();
    roomy.max_queued_out_bytes = 1 << 20;
    TestPeer& huge = room.peer(roomy);
    ASSERT_TRUE(room.run_until([&] { return garbage.ws->is_open() && huge.ws->is_open(); }));
    garbage.ws->send(noise(300, 1));
    huge.ws->send(Bytes(70000, 0));

    room.server->start_level(SANDBOX, true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    good.control(NetControl::level_ready());
    flooder.control(NetControl::level_ready());
    ASSERT_TRUE(room.run_until([&] { return !good.controls(Ctrl::START).empty(); }));

    uint32_t good_tick = 1;
    uint32_t flood_tick = 1;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame % 2 == 0) {
            good.inputs(good_tick, {0, 0});
            good_tick += 2;
        }
        // A flood: full packets of 255 frames, garbage on every endpoint, and oversized ones.
        for (int i = 0; i < 4; ++i) {
            flooder.inputs(flood_tick, std::vector<uint32_t>(255, 0xffffffff));
            flood_tick += 255;
        }
        flooder.send(NetSession::Endpoint::C_CONTROL, noise(200, frame));
        flooder.send(NetSession::Endpoint::C_INPUTS, noise(3, frame));
        flooder.ws->send(noise(50, frame + 7));
        room.frame();
        EXPECT_LE(room.slot(1).input.queued(), static_cast<size_t>(NetProtocol::INPUT_QUEUE_MAX));
        for (const NetSlot& s : room.server->slots) {
            EXPECT_LE(s.stream.outbox().size(), NetSnapshotStream::OUTBOX_MAX);
        }
    }
    // The login time-out runs on the transport's own clock.
    ASSERT_TRUE(room.run_until(
        [&] {
            for (TestPeer* p : idle) {
                if (!p->ws->is_closed()) return false;
            }
            return room.server->pending_logins() == 0;
        },
        100000));
    EXPECT_TRUE(garbage.ws->is_closed());
    EXPECT_TRUE(huge.ws->is_closed());
    for (TestPeer* p : idle) EXPECT_TRUE(p->ws->is_closed());
    EXPECT_EQ(room.server->pending_logins(), 0u);
    EXPECT_GT(room.slot(1).input.dropped(), 1000);

    // The good client was served all along: snapshots, and its own frames acknowledged.
    EXPECT_TRUE(room.slot(0).connected);
    ASSERT_TRUE(room.settle([&] {
        return static_cast<int64_t>(good.snapshots().size()) ==
               room.slot(0).stream.snapshots_sent();
    }));
    const auto snaps = good.snapshots();
    ASSERT_GT(snaps.size(), 60u);
    EXPECT_GT(snaps.back()->ack_tick, static_cast<int32_t>(good_tick) - 20);
    EXPECT_EQ(room.slot(0).input.dropped(), 0);
}

TEST(NetServerHostile, AClientNotYetStartedCollectsABoundedOutboxAndIsResyncedAtItsStart) {
    RoomRig room;
    TestPeer& p = room.joined();
    room.server->start_level(SANDBOX, true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    // Loading: messages wait for the client's start, but no more than the cap.
    for (int i = 0; i < 3 * static_cast<int>(NetSnapshotStream::OUTBOX_MAX); ++i) {
        room.server->queue_custom("test", Array{i});
    }
    EXPECT_LE(room.slot(0).stream.outbox().size(), NetSnapshotStream::OUTBOX_MAX);
    EXPECT_GT(room.slot(0).stream.outbox_overflows(), 0);
    p.control(NetControl::level_ready());
    ASSERT_TRUE(room.run_until([&] { return !p.controls(Ctrl::START).empty(); }));
    ASSERT_TRUE(room.run_until([&] { return !p.snapshots().empty(); }));
    EXPECT_TRUE(p.snapshots()[0]->keyframe);
}

TEST(NetServerHostile, AClientThatNeverReadsSkipsSnapshotsThenIsDroppedAtTheCap) {
    RoomRig room;
    TestPeer& good = room.joined();
    WebSocketLimits tight = WebSocketLimits::client();
    tight.max_queued_in_bytes = 4096;
    TestPeer& deaf = room.peer(tight);
    ASSERT_TRUE(room.run_until([&] { return deaf.ws->is_open(); }));
    deaf.login();
    ASSERT_TRUE(room.run_until([&] { return deaf.accepted(); }));
    room.server->start_level(SANDBOX, true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    good.control(NetControl::level_ready());
    deaf.control(NetControl::level_ready());
    ASSERT_TRUE(room.run_until([&] { return !deaf.controls(Ctrl::START).empty(); }));
    deaf.reading = false;

    // Incompressible custom events fill its connection until the backlog passes the limit.
    const auto blob = [](int i) {
        Array texts;
        for (int k = 0; k < 5; ++k) {
            std::string text;
            for (uint8_t b : noise(4000, static_cast<uint32_t>(i * 5 + k))) {
                text += static_cast<char>('a' + b % 26);
            }
            texts.push_back(text);
        }
        return texts;
    };
    int i = 0;
    ASSERT_TRUE(room.run_until(
        [&] {
            if (room.slot(1).stream.snapshots_skipped() > 0) return true;
            room.server->queue_custom("test", blob(i++));
            return false;
        },
        5000));
    EXPECT_TRUE(room.slot(1).stream.keyframe());
    const size_t skipped_at = deaf.received.size();
    // Read again: the next snapshot that arrives after the skip is whole.
    deaf.reading = true;
    ASSERT_TRUE(room.run_until(
        [&] {
            for (size_t k = skipped_at; k < deaf.received.size(); ++k) {
                if (deaf.received[k].kind == Received::SNAPSHOT) return true;
            }
            return false;
        },
        5000));
    const NetSnapshot* after = nullptr;
    for (size_t k = 0; k < deaf.received.size(); ++k) {
        const NetSnapshot& s = deaf.received[k].snapshot;
        if (deaf.received[k].kind == Received::SNAPSHOT && s.keyframe && s.tick > 0) after = &s;
    }
    ASSERT_NE(after, nullptr);
    EXPECT_GT(after->entities.size(), 10u);

    // Never reading again, it is dropped once its queue passes the cap; the other plays on.
    deaf.reading = false;
    ASSERT_TRUE(room.run_until(
        [&] {
            if (!room.slot(1).connected) return true;
            room.server->queue_custom("test", blob(i++));
            return false;
        },
        20000));
    EXPECT_TRUE(room.log.contains("peer 3 left slot 1"));
    EXPECT_TRUE(room.slot(0).connected);
    const size_t good_snaps = good.snapshots().size();
    EXPECT_TRUE(room.run_until([&] { return good.snapshots().size() > good_snaps; }));
}

}  // namespace
}  // namespace tarvik::testing
