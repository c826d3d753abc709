// NetSnapshotStream: one client's outbox (its cap and resync, the start of its run, the event
// lists) and its snapshots (keyframes, deltas against what it was sent, the names it lacks, the
// backlog rule), driven without a socket on a capture of a small world.
#include "game/net/net_snapshot_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/net/net_event_list.h"
#include "game/net/net_registry.h"
#include "game/net/net_world_capture.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"
#include "net_entity_samples.h"

namespace tarvik {
namespace {

// Two entities of a level: a crate with a sprite and a walker playing "walk".
struct World {
    // The entities are complete and "walk" is playing before the registry scans the level and the
    // first capture runs, because the stream reads the capture and not the nodes. That first
    // capture is what puts "walk" in the name table that the tests look for in a first snapshot.
    // It is taken without a camera frame, and both entities are in it.
    World() {
        level = graph.root()->add_new_child<Node>();
        level->set_name("Level");
        crate = entity("Crate", {100.0f, 50.0f});
        crate->get_node("Visual")->add_new_child<Sprite>()->set_name("Sprite");
        walker = entity("Walker", {200.0f, 50.0f});
        auto frames = std::make_shared<SpriteFrames>();
        frames->add_animation("walk", 8.0f, true);
        frames->add_frame("walk", {"", 0, false, {}});
        auto* body = walker->get_node("Visual")->add_new_child<AnimatedSprite>();
        body->set_name("Body");
        body->set_frames(frames);
        body->play("walk");
        registry.scan(*level, {}, {});
        capture.capture(nullptr, registry);
    }
    Transformable* entity(const std::string& name, Vector2 at) {
        return testing::add_sample_entity(*level, name, at);
    }
    int id_of(const Node* node) const { return registry.id_of(node); }

    // Declared first and so destroyed last: the raw pointers below are to nodes that live in this
    // graph.
    SceneGraph graph;
    Node* level = nullptr;
    Transformable* crate = nullptr;
    Transformable* walker = nullptr;
    NetRegistry registry;
    // Holds the tracks as they stood at the last capture() call. A test that moves a node must
    // capture again before it writes, or the stream sees no change.
    NetWorldCapture capture;
};

// Unpacks what a client would receive. A failed read is only an EXPECT, since a function that
// returns a value cannot use ASSERT, so the caller goes on with whatever was filled in.
NetSnapshot read(const Bytes& packed) {
    NetSnapshot snapshot;
    std::string error;
    EXPECT_TRUE(NetSnapshot::read_packed(packed.data(), packed.size(), snapshot, &error)) << error;
    return snapshot;
}

// Keeps the order of the packet, so comparing with a list checks the order of the entities as well
// as which ones were sent.
std::vector<int> ids(const NetSnapshot& snapshot) {
    std::vector<int> out;
    for (const NetSnapshot::Entity& e : snapshot.entities) out.push_back(e.id);
    return out;
}

Array read_events(const Bytes& packed) {
    Array messages;
    std::string error;
    EXPECT_TRUE(NetEventList::read(packed, messages, &error)) << error;
    return messages;
}

// For queues that must stay under the cap: the stream asks for this list only when the outbox
// overflows during a run, so a call fails the test. The empty array is there only to give the
// callback its return value.
const NetSnapshotStream::ResyncList NO_RESYNC = [] {
    ADD_FAILURE() << "no resync list was due";
    return Array{};
};

TEST(NetSnapshotStream, AKeyframeCarriesEveryEntityThenOnlyWhatChangedGoes) {
    World w;
    NetSnapshotStream stream;
    const NetSnapshot first = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    EXPECT_TRUE(first.keyframe);
    EXPECT_EQ(ids(first), (std::vector<int>{w.id_of(w.crate), w.id_of(w.walker)}));
    for (const NetSnapshot::Entity& e : first.entities) {
        // One bit per track, the lowest for the root: three tracks give (1 << 3) - 1 = 7, all
        // three bits set.
        EXPECT_EQ(e.mask, (1u << e.track_count) - 1) << "every track of entity " << e.id;
    }
    EXPECT_EQ(first.names, (std::vector<std::string>{"walk"}));

    // The same capture is written a second time, so the only difference is the stream's own record
    // of what it has sent.
    const NetSnapshot still = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    EXPECT_FALSE(still.keyframe);
    EXPECT_TRUE(still.entities.empty()) << "nothing moved";
    EXPECT_TRUE(still.names.empty()) << "each name travels once";

    w.crate->set_position({120.0f, 50.0f});
    w.capture.capture(nullptr, w.registry);
    const NetSnapshot moved = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    ASSERT_EQ(ids(moved), (std::vector<int>{w.id_of(w.crate)}));
    EXPECT_EQ(moved.entities[0].mask, 1u) << "only the root's track changed";
    // The delta without entities was a snapshot too, so it counts: keyframe, empty delta, crate's
    // move.
    EXPECT_EQ(stream.snapshots_sent(), 3);
}

TEST(NetSnapshotStream, ABackedUpClientSkipsAndItsNextSnapshotIsWhole) {
    World w;
    NetSnapshotStream stream;
    stream.write_snapshot(NetSnapshot{}, w.capture);
    // Asked for after the first write, as the limit follows what the stream has sent. The
    // comparison is strict: a backlog equal to the limit still sends, one byte more skips.
    const size_t limit = stream.backlog_limit();
    EXPECT_FALSE(stream.skip_for_backlog(limit)) << "at the limit: sent";
    EXPECT_FALSE(stream.keyframe());
    EXPECT_TRUE(stream.skip_for_backlog(limit + 1));
    EXPECT_EQ(stream.snapshots_skipped(), 1);
    EXPECT_EQ(stream.snapshots_sent(), 1);
    EXPECT_TRUE(stream.keyframe());
    // The capture has not changed since the first write, so a delta would be empty here. Both
    // entities appear only because the skip made a keyframe due.
    const NetSnapshot after = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    EXPECT_TRUE(after.keyframe);
    EXPECT_EQ(after.entities.size(), 2u);
}

// A stream packed small backs up on as little as half a second of it, so a reader that stops is
// skipped as soon at 2 KB/s as at 10; a fast one is never allowed more than the room's cap.
TEST(NetSnapshotStream, TheBacklogThatSkipsIsAboutHalfASecondOfTheClientsOwnStream) {
    // The limit is the sum of the bytes sent in the last PACE_WINDOW ticks, held between
    // BACKLOG_FLOOR and BACKLOG_LIMIT. The first half of the test keeps that sum small, the second
    // drives it to the upper bound.
    World w;
    NetSnapshotStream stream;
    EXPECT_EQ(stream.backlog_limit(), NetSnapshotStream::BACKLOG_FLOOR) << "nothing sent yet";
    size_t sent = 0;
    // Exactly one window of writes, so the limit can be compared with the plain sum: nothing older
    // is counted and nothing has dropped out yet. The crate moves each time to give each delta
    // something to carry.
    for (size_t i = 0; i < NetSnapshotStream::PACE_WINDOW; ++i) {
        w.crate->set_position({120.0f + static_cast<float>(i), 50.0f});
        w.capture.capture(nullptr, w.registry);
        sent += stream.write_snapshot(NetSnapshot{}, w.capture).size();
    }
    EXPECT_EQ(stream.backlog_limit(), std::max(sent, NetSnapshotStream::BACKLOG_FLOOR));
    EXPECT_LT(stream.backlog_limit(), NetProtocol::BACKLOG_LIMIT) << "a small stream";

    // Spawns with text that deflate cannot shrink much, as a burst of them would carry.
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so each run makes the same text. The seed
    // is captured by reference and carries on from one message to the next, so the messages
    // differ. The unsigned product wraps modulo 2^32, and the letter comes from the top byte
    // because the low bits repeat soonest: the first step turns 12345 into 87628868, whose top
    // byte is 5, giving 'f'.
    const auto spawn = [&seed] {
        std::string text(600, ' ');
        for (char& c : text) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>('a' + (seed >> 24) % 26);
        }
        Array message;
        message.push_back(Variant(text));
        return Variant(message);
    };
    // Without a started run take_events() returns nothing, and the spawns would never count
    // towards the pace.
    stream.start({});
    for (size_t i = 0; i < NetSnapshotStream::PACE_WINDOW; ++i) {
        // Eight texts make 4800 letters a tick, and random letters out of 26 hold about 4.7 bits
        // each, so packing leaves well over 2 KB. The world stands still meanwhile, so it is the
        // event lists that raise the limit: they count as well as the snapshots.
        for (int m = 0; m < 8; ++m) stream.queue(spawn(), [] { return Array(); });
        stream.take_events(NetProtocol::Packing::DEFLATE);
        stream.write_snapshot(NetSnapshot{}, w.capture);
    }
    EXPECT_EQ(stream.backlog_limit(), NetProtocol::BACKLOG_LIMIT) << "a fast stream meets the cap";
}

TEST(NetSnapshotStream, AnEntityForgottenIsSentWholeUnderItsIdAgain) {
    World w;
    NetSnapshotStream stream;
    stream.write_snapshot(NetSnapshot{}, w.capture);
    // Drops the record of this one entity. Nothing has moved, so the crate stays out of the next
    // delta while the walker goes with its full mask.
    stream.forget(w.id_of(w.walker));
    const NetSnapshot next = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    ASSERT_EQ(ids(next), (std::vector<int>{w.id_of(w.walker)}));
    EXPECT_EQ(next.entities[0].mask, (1u << next.entities[0].track_count) - 1);
}

TEST(NetSnapshotStream, ANewConnectionGetsTheNamesAgainAndANewLevelAKeyframeIfTold) {
    World w;
    NetSnapshotStream stream;
    stream.write_snapshot(NetSnapshot{}, w.capture);
    // A restart forgets the names sent as well as the tracks, unlike new_level(true) below, which
    // asks for a keyframe but leaves the names as known.
    stream.restart();
    EXPECT_FALSE(stream.started());
    NetSnapshot again = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    EXPECT_TRUE(again.keyframe);
    EXPECT_EQ(again.names, (std::vector<std::string>{"walk"}));

    stream.new_level(false);
    EXPECT_TRUE(read(stream.write_snapshot(NetSnapshot{}, w.capture)).entities.empty())
        << "a client not told of the level keeps what it has";
    stream.new_level(true);
    again = read(stream.write_snapshot(NetSnapshot{}, w.capture));
    EXPECT_TRUE(again.keyframe);
    EXPECT_EQ(again.entities.size(), 2u);
    EXPECT_TRUE(again.names.empty()) << "the names last as long as the connection";
}

TEST(NetSnapshotStream, TheRunStartsWithTheResyncListAheadOfWhatWaited) {
    NetSnapshotStream stream;
    const Array custom = NetEventList::custom("test", Array{1});
    const Array audio = NetEventList::audio(0, "play_sfx", Array{"shot"});
    stream.queue(custom, NO_RESYNC);
    stream.queue(NetEventList::spawn(NetEventList::Spawn{40000, "scenes/pickups/x", ".", {}, {}}),
                 NO_RESYNC);
    stream.queue(NetEventList::despawn(20), NO_RESYNC);
    stream.queue(audio, NO_RESYNC);
    EXPECT_TRUE(stream.take_events().empty()) << "nothing leaves before the run starts";
    EXPECT_EQ(stream.outbox().size(), 4u);

    // The removal of 21 comes from the list given here and is kept, while the removal of 20 that
    // waited is dropped with the spawn. The messages of other kinds follow in the order they were
    // queued.
    stream.start(Array{NetEventList::despawn(21)});
    EXPECT_TRUE(stream.started());
    EXPECT_TRUE(stream.keyframe());
    const Bytes packed = stream.take_events();
    // The spawn and removal that waited are in the resync list already.
    EXPECT_EQ(read_events(packed), (Array{NetEventList::despawn(21), custom, audio}));
    EXPECT_EQ(stream.bytes_sent(), static_cast<int64_t>(packed.size()));
    EXPECT_TRUE(stream.outbox().empty());
    EXPECT_TRUE(stream.take_events().empty()) << "an empty outbox sends nothing";
}

// Clients whose lists serialise alike get one packing of it; any other gets its own, even one
// whose values compare equal (0 and -0).
TEST(NetSnapshotStream, ClientsWithTheSameEventListShareOnePackingOfIt) {
    using Packing = NetProtocol::Packing;
    const Array talk = NetEventList::custom("test", Array{std::string(600, 'x')});
    const Array zero = NetEventList::custom("test", Array{0.0});
    // The two zeros compare equal but differ in the sign bit, so a packing shared by comparing
    // values would hand this client the wrong bytes.
    const Array minus_zero = NetEventList::custom("test", Array{-0.0});
    struct Case {
        const char* what;
        Array outbox;
        Packing packing;
    };
    // The order matters: the cases run against one SharedEvents, so each meets what the earlier
    // ones left in it. The second matches the first in bytes and packing, the third only in bytes,
    // and the fourth only in values and packing.
    const Case cases[] = {
        {"the first packs", {talk, zero}, Packing::DEFLATE},
        {"the same list", {talk, zero}, Packing::DEFLATE},
        {"the same list packed another way", {talk, zero}, Packing::DICTIONARY},
        {"an equal list of other bytes", {talk, minus_zero}, Packing::DICTIONARY},
        {"another list", {zero}, Packing::DICTIONARY},
    };
    NetSnapshotStream::SharedEvents shared;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New streams for each case, so only the shared packing carries over. Sharing must not
        // show in the result: it has to equal what a client packing alone gets.
        NetSnapshotStream alone;
        NetSnapshotStream sharing;
        for (NetSnapshotStream* stream : {&alone, &sharing}) {
            stream->start({});
            for (const Variant& message : c.outbox) stream->queue(message, NO_RESYNC);
        }
        const Bytes own = alone.take_events(c.packing);
        const Bytes packed = sharing.take_events(c.packing, shared);
        EXPECT_EQ(packed, own);
        EXPECT_TRUE(sharing.outbox().empty());
        EXPECT_EQ(sharing.bytes_sent(), static_cast<int64_t>(packed.size()));
    }
}

TEST(NetSnapshotStream, AnOutboxPastItsCapIsEmptiedOrReplacedByTheResyncList) {
    const Array resync{NetEventList::despawn(30)};
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "run started" : "waiting for its start");
        NetSnapshotStream stream;
        World w;
        if (started) {
            stream.start({});
            // Uses up the keyframe that a new run begins with, so the one found due at the end of
            // the test can only come from the overflow.
            stream.write_snapshot(NetSnapshot{}, w.capture);
        }
        int asked = 0;
        // Counts its calls, because building the list is asked for only during a run. A client
        // still waiting gets its list from start(), so its outbox is just emptied.
        const NetSnapshotStream::ResyncList list = [&] {
            ++asked;
            return resync;
        };
        for (size_t i = 0; i < NetSnapshotStream::OUTBOX_MAX; ++i) {
            stream.queue(NetEventList::custom("test", Array{static_cast<int64_t>(i)}), list);
        }
        EXPECT_EQ(stream.outbox().size(), NetSnapshotStream::OUTBOX_MAX) << "at the cap: kept";
        EXPECT_EQ(stream.outbox_overflows(), 0);
        // One message past OUTBOX_MAX. It is not kept either: the outbox afterwards is exactly the
        // resync list, or empty.
        stream.queue(NetEventList::custom("test", Array{}), list);
        EXPECT_EQ(stream.outbox_overflows(), 1);
        EXPECT_EQ(asked, started ? 1 : 0);
        EXPECT_EQ(stream.outbox(), started ? resync : Array{});
        if (started) {
            EXPECT_TRUE(stream.keyframe()) << "the world as it stands follows";
        }
    }
}

TEST(NetSnapshotStream, ALostConnectionTakesItsOutboxAndItsRun) {
    NetSnapshotStream stream;
    stream.start({});
    // Queued during the run and not yet taken, so stop() has something to throw away.
    stream.queue(NetEventList::despawn(5), NO_RESYNC);
    stream.stop();
    EXPECT_FALSE(stream.started());
    EXPECT_TRUE(stream.outbox().empty());
}

}  // namespace
}  // namespace tarvik
