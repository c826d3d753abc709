// The room server's levels and runs: the host's choice and start, the order of what a client
// is told (LOAD_LEVEL, LOBBY, its resync list, START, snapshots), each tick's frame fed from a
// slot's input buffer to its player, and the snapshots with their deltas and acks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/net/net_control.h"
#include "game/player/player.h"
#include "game/services/scene_loader.h"
#include "game/wire/net_protocol.h"
#include "room_rig.h"

namespace tarvik::testing {
namespace {

using Ctrl = NetProtocol::Ctrl;
constexpr const char* SANDBOX = "scenes/test/level_sandbox";

/// A room whose players have joined, loaded the sandbox level and started their runs.
struct RunningRoom {
    // Joins come before the start because a player without a token is refused once a level is
    // loading. The constructor then takes the room through its phases: the level loads, each
    // client reports ready, and the wait ends when each has its START.
    explicit RunningRoom(int players = 1) {
        for (int i = 0; i < players; ++i) peers.push_back(&room.joined());
        room.server->start_level(SANDBOX, true);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return from the function and
        // cannot be used in a constructor. A failed wait is therefore reported, but the test body
        // still runs on a room that has not started.
        EXPECT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
        for (TestPeer* p : peers) p->control(NetControl::level_ready());
        EXPECT_TRUE(room.run_until([&] {
            for (TestPeer* p : peers) {
                if (p->controls(Ctrl::START).empty()) return false;
            }
            return true;
        }));
    }
    // Null when the slot has no player or its node is not a Player. The tests dereference the
    // result directly, so ask only for slots that the constructor filled.
    Player* player(int slot) { return dynamic_cast<Player*>(Players::by_slot(room.graph, slot)); }
    RoomRig room;
    // Points at peers handed out by `room`, so an entry is usable only while `room` lives. Index
    // and slot agree, because each join takes the first free slot: peers[1] plays slot 1.
    std::vector<TestPeer*> peers;
};

// Takes a level from the lobby to play through the clients' own messages, where most other tests
// call start_level on the server. Each stage is checked on both sides: the server's phase and log,
// and what each client received.
TEST(NetServerLevel, TheHostStartsALevelOfTheCatalogueAndEachClientIsToldInOrder) {
    RoomRig room;
    TestPeer& host = room.joined();
    TestPeer& guest = room.joined();

    // Only the host chooses, and only levels of the catalogue.
    guest.control(NetControl::select_level("level2"));
    guest.control(NetControl::host_start("level1", true));
    // The sandbox is refused here although start_level accepts the same path elsewhere: a host's
    // request has to name a level of the catalogue.
    host.control(NetControl::host_start(SANDBOX, true));
    host.control(NetControl::select_level("level1"));
    // One connection delivers in order, so once the host's choice of level1 shows, its earlier
    // request for the sandbox has been handled too. Only then do the phase and the log line prove
    // that it was refused.
    ASSERT_TRUE(room.run_until([&] { return room.server->level_id() == "level1"; }));
    EXPECT_EQ(room.server->phase(), NetServer::Phase::LOBBY);
    EXPECT_TRUE(room.log.contains("NetServer: unknown level scenes/test/level_sandbox"));
    ASSERT_TRUE(room.run_until([&] {
        const auto lobbies = guest.controls(Ctrl::LOBBY);
        return !lobbies.empty() && NetControl::read_lobby(lobbies.back())->level_id == "level1";
    }));

    host.control(NetControl::host_start("level1", true));
    ASSERT_TRUE(room.run_until([&] { return room.server->phase() == NetServer::Phase::LOADING; }));
    // The client sends the short id level1 and the room turns it into the scene path, which is
    // what it logs and later sends in LOAD_LEVEL.
    EXPECT_TRUE(room.log.contains("loading levels/level1/level1 for 2 slot(s)"));
    // A second start while the scene changes is refused: the clients were told one level.
    EXPECT_TRUE(Services::of(room.graph).scene_loader()->is_busy());
    // Called on the server directly, so the refusal is in the log when the call returns and no
    // message has to travel first. The path must still be that of level1.
    room.server->start_level("level2", true);
    EXPECT_TRUE(room.log.contains("a scene change is under way, level2 not started"));
    EXPECT_EQ(room.server->level_path(), "levels/level1/level1");

    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }, 20000));
    EXPECT_TRUE(room.log.contains("level scanned: "));
    // settle lets messages arrive without running a frame, so the room does not move on while the
    // last LOBBY, the one that says a level is being played, is on its way.
    ASSERT_TRUE(room.settle([&] {
        for (TestPeer* p : {&host, &guest}) {
            const auto lobbies = p->controls(Ctrl::LOBBY);
            if (lobbies.empty() || !NetControl::read_lobby(lobbies.back())->playing) return false;
        }
        return true;
    }));
    for (TestPeer* p : {&host, &guest}) {
        const auto loads = p->controls(Ctrl::LOAD_LEVEL);
        // Exactly one LOAD_LEVEL each: neither the refused requests in the lobby nor the second
        // start during the load sent another.
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0][1].as_string(), "levels/level1/level1");
        EXPECT_EQ(loads[0][2].to_int(), 2);
        EXPECT_TRUE(loads[0][4].to_bool());
        EXPECT_TRUE(NetControl::read_lobby(p->controls(Ctrl::LOBBY).back())->playing);
    }
    // The run waits for every connected client.
    host.control(NetControl::level_ready());
    // Ten ordinary frames give the host's ready time to arrive, yet are too short for the loading
    // time-out, so the phase can only stay LOADING because the guest is not ready.
    for (int i = 0; i < 10; ++i) room.frame();
    EXPECT_EQ(room.server->phase(), NetServer::Phase::LOADING);
    guest.control(NetControl::level_ready());
    ASSERT_TRUE(room.run_until([&] { return room.server->phase() == NetServer::Phase::PLAYING; }));
    EXPECT_TRUE(room.log.contains("level started"));
    ASSERT_TRUE(room.run_until(
        [&] { return guest.snapshots().size() >= 2 && host.snapshots().size() >= 2; }));
    // Resync list, then START, then the snapshots.
    for (TestPeer* p : {&host, &guest}) {
        // first gives a position in the peer's list of received messages, so comparing two
        // positions compares their order of arrival. It is negative when there is no such message.
        const int events = p->first(Received::EVENTS);
        const int start = p->first(Received::CONTROL, Ctrl::START);
        const int snapshot = p->first(Received::SNAPSHOT);
        ASSERT_GE(start, 0);
        // A level with nothing to resync may send no event list before START, so the order is
        // checked only if a list came.
        if (events >= 0) {
            EXPECT_LT(events, start);
        }
        EXPECT_LT(start, snapshot);
        const auto started = NetControl::read_start(p->controls(Ctrl::START)[0]);
        EXPECT_EQ(started->checksum, room.server->level_checksum());
        EXPECT_TRUE(p->snapshots()[0]->keyframe);
    }
}

// Two ways into a run that has not all its clients: the time-out starts it for those who are
// ready, and a client that becomes ready later gets its own START while the phase is already
// PLAYING.
TEST(NetServerLevel, ALateClientIsStartedOnItsReadyAndTheTimeOutStartsTheRun) {
    RoomRig room;
    TestPeer& host = room.joined();
    TestPeer& guest = room.joined();
    room.server->start_level(SANDBOX, true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    host.control(NetControl::level_ready());
    room.frame();
    // Moves the room's clock on by 16 seconds in one frame, past the time it waits for clients to
    // load. The guest has sent no ready, so the START that follows can only come from the
    // time-out.
    room.frame(16.0);
    ASSERT_TRUE(room.run_until([&] { return !host.controls(Ctrl::START).empty(); }));
    EXPECT_EQ(room.server->phase(), NetServer::Phase::PLAYING);
    EXPECT_TRUE(guest.controls(Ctrl::START).empty());
    guest.control(NetControl::level_ready());
    ASSERT_TRUE(room.run_until([&] { return !guest.controls(Ctrl::START).empty(); }));
    ASSERT_TRUE(room.run_until([&] { return !guest.snapshots().empty(); }));
    EXPECT_LT(guest.first(Received::CONTROL, Ctrl::START), guest.first(Received::SNAPSHOT));
}

// Packets go straight into on_inputs and ticks are stepped by hand, so no socket timing decides
// which frame is fed on which tick.
TEST(NetServerLevel, EachTickFeedsThePlayerTheNextFrameOfItsSlotsBuffer) {
    RunningRoom run;
    NetServer& server = *run.room.server;
    NetSlot& slot = run.room.slot(0);
    const auto send = [&](uint32_t peer, uint32_t first, std::vector<uint32_t> frames,
                          size_t cut = 0) {
        // Frames are numbered upwards from `first`: 100 with three frames covers ticks 100, 101
        // and 102. A `cut` above zero passes a shorter length than the packet has, which stands
        // for a truncated message.
        const Bytes packet = NetInputPacket::write(first, frames);
        server.on_inputs(peer, packet.data(), cut > 0 ? cut : packet.size());
    };
    const auto step = [&] { run.room.graph.step_physics(); };
    const auto frame = [&] { return run.player(0)->input->current_frame(); };
    const uint32_t right = PlayerInput::encode(0, 1.0f, 0.0f);
    const uint32_t left = PlayerInput::encode(0, -1.0f, 0.0f);

    // Neighbouring frames differ, so a frame that is skipped or fed twice shows at once. Three
    // steps feed 100, 101 and 102; the fourth finds the buffer empty, leaves last_fed at 102 and
    // counts one starved tick.
    send(slot.peer, 100, {right, left, right});
    step();
    EXPECT_EQ(frame(), right);
    EXPECT_EQ(slot.input.last_fed(), 100);
    step();
    EXPECT_EQ(frame(), left);
    step();
    step();  // dry: the soldier keeps the frame it has
    EXPECT_EQ(frame(), right);
    EXPECT_EQ(slot.input.last_fed(), 102);
    EXPECT_EQ(slot.input.starved(), 1);
    // Packets of a peer without a slot, and packets shorter than their header, feed nothing.
    send(99, 103, {left, left, left});
    // Tick 103 is the very next one the slot waits for, so its number is no ground for turning the
    // packet away. One byte less than the header is the longest length that must still be ignored.
    send(slot.peer, 103, {left, left, left}, NetInputPacket::HEADER_BYTES - 1);
    EXPECT_EQ(slot.input.queued(), 0u);
}

TEST(NetServerLevel, ASlotWithoutItsPlayerFeedsTheNeutralFrame) {
    RunningRoom run(2);
    run.peers[1]->ws->close("bye");
    ASSERT_TRUE(run.room.run_until([&] { return !run.room.slot(1).connected; }));
    // Gives the abandoned player a frame that fires and runs, so the zero after the step proves
    // that the neutral frame replaced it. A connected slot that runs dry does the opposite and
    // keeps its last frame; here that would leave a soldier firing with nobody in control.
    run.player(1)->input->advance(PlayerInput::encode(PlayerInput::FIRE, 1.0f, 0.0f));
    run.room.graph.step_physics();
    EXPECT_EQ(run.player(1)->input->current_frame(), 0u);
}

// A client that said at login that it reads them gets its payloads deflated against the preset
// dictionary and its last snapshot; one that did not, an older build, gets only what it always
// read. Both read the same world.
TEST(NetServerLevel, OnlyAClientThatAskedGetsPayloadsDeflatedAgainstTheDictionary) {
    RoomRig room;
    TestPeer& older = room.joined();
    // Built by hand instead of with joined, because the wish for dictionary packing is part of the
    // login and has to be set before it is sent.
    TestPeer& newer = room.peer();
    newer.dictionary_packing = true;
    ASSERT_TRUE(room.run_until([&] { return newer.ws->is_open(); }));
    newer.login("TEST");
    ASSERT_TRUE(room.run_until([&] { return newer.accepted(); }));
    EXPECT_EQ(room.slot(0).packing, NetProtocol::Packing::DEFLATE);
    EXPECT_EQ(room.slot(1).packing, NetProtocol::Packing::DICTIONARY);
    room.server->start_level(SANDBOX, true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    for (TestPeer* p : {&older, &newer}) p->control(NetControl::level_ready());
    uint32_t tick = 1000;
    const uint32_t run = PlayerInput::encode(0, 1.0f, 0.0f);
    // The condition does work too: each time it is asked, it sends both clients' next two input
    // frames, 1000 and 1001, then 1002 and 1003. Both send the same, so their streams can be
    // compared.
    ASSERT_TRUE(room.run_until([&] {
        // Both soldiers run, so every snapshot has news and an ack.
        for (TestPeer* p : {&older, &newer}) p->inputs(tick, {run, run});
        tick += 2;
        return older.snapshots().size() >= 60 && newer.snapshots().size() >= 60;
    }));
    // Adds up the packed size of everything but control messages and notes the packing byte of
    // each payload, so one pass serves both the size and the format checks.
    const auto bytes_of = [](const TestPeer& p, std::vector<uint8_t>& kinds) {
        size_t total = 0;
        for (const Received& r : p.received) {
            if (r.kind == Received::CONTROL) continue;
            total += r.packed_size;
            kinds.push_back(r.packing);
        }
        return total;
    };
    std::vector<uint8_t> older_kinds;
    std::vector<uint8_t> newer_kinds;
    const size_t older_bytes = bytes_of(older, older_kinds);
    const size_t newer_bytes = bytes_of(newer, newer_kinds);
    for (const uint8_t kind : older_kinds) EXPECT_LE(kind, 1);
    // The older client may see packing bytes 0 and 1, the newer one anything but 1. The search
    // below then makes sure that the dictionary was really used, as payloads sent with other
    // packings alone would pass this loop.
    for (const uint8_t kind : newer_kinds) EXPECT_NE(kind, 1);
    EXPECT_NE(std::find(newer_kinds.begin(), newer_kinds.end(), NetProtocol::DICTIONARY_PACKING),
              newer_kinds.end());
    // The newer client has to need less than half the bytes: 10000 against 21000 passes, 10000
    // against 19000 does not.
    EXPECT_LT(newer_bytes * 2, older_bytes);
    const auto older_snaps = older.snapshots();
    const auto newer_snaps = newer.snapshots();
    // Both runs started together, so snapshots with the same index must be of the same tick. The
    // loop may go to 60 because the wait above ended only when each client had that many.
    for (size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(older_snaps[i]->tick, newer_snaps[i]->tick);
        EXPECT_EQ(older_snaps[i]->entities.size(), newer_snaps[i]->entities.size());
    }
}

// The room hands what its sockets read to its handlers in the same poll: a PING is answered
// with no frame run in between, and an input packet is queued before the next step feeds.
TEST(NetServerLevel, MessagesAreHandledInThePollThatReadsThem) {
    RunningRoom run;
    TestPeer& p = *run.peers[0];
    const size_t pongs = p.controls(Ctrl::PONG).size();
    // Taken before anything is sent. settle runs no frame, so an unchanged count proves that the
    // PONG came out of polling alone.
    const uint64_t frames = run.room.graph.frame_count();
    p.control(NetControl::ping(1234));
    p.inputs(5000, {0, 0});
    ASSERT_TRUE(run.room.settle([&] { return p.controls(Ctrl::PONG).size() > pongs; }));
    EXPECT_EQ(run.room.graph.frame_count(), frames);
    // The packet holds two frames from 5000 on, so the newest received is 5001.
    EXPECT_EQ(run.room.slot(0).input.last_received(), 5001);
}

TEST(NetServerLevel, SnapshotsCarryOnlyWhatChangedAndAcksTheLastFedFrame) {
    RunningRoom run;
    TestPeer& p = *run.peers[0];
    ASSERT_TRUE(run.room.run_until([&] { return p.snapshots().size() >= 4; }));
    const auto snaps = p.snapshots();
    EXPECT_TRUE(snaps[0]->keyframe);
    EXPECT_FALSE(snaps[1]->keyframe);
    // The first snapshot falls on a tick divisible by 3, not on whichever tick the client happened
    // to start.
    EXPECT_EQ(snaps[0]->tick % 3, 0u);
    EXPECT_GT(snaps[1]->tick, snaps[0]->tick);
    // The first carries every entity with every track; a still level then costs nothing
    // beyond what moved.
    EXPECT_GT(snaps[0]->entities.size(), 10u);
    EXPECT_LT(snaps[3]->entities.size(), snaps[0]->entities.size());
    for (const auto& e : snaps[0]->entities) {
        // One bit per track: with 5 tracks the full mask is (1 << 5) - 1 = 31. 32 tracks need
        // their own case, because shifting a 32-bit value by 32 is undefined in C++.
        EXPECT_EQ(e.mask, e.track_count == 32 ? 0xffffffffu : (1u << e.track_count) - 1);
    }
    // Nothing has been fed yet, which the ack tick shows as -1, so there is no acknowledged state
    // to send either.
    EXPECT_EQ(snaps[0]->ack_tick, -1);
    EXPECT_TRUE(snaps[0]->acks.empty());
    EXPECT_EQ(snaps[0]->runs.size(), 1u);

    // Frames fed: the ack names the last one, with the player's state, once per new tick.
    uint32_t tick = 1000;
    // Sends two input frames for every two room frames, so the buffer neither grows nor runs dry
    // for long. feed(30) covers ticks 1000 to 1029 in 15 packets.
    const auto feed = [&](int frames) {
        for (int i = 0; i < frames; i += 2) {
            p.inputs(tick, {0, 0});
            tick += 2;
            run.room.frame();
            run.room.frame();
        }
    };
    const size_t before = p.snapshots().size();
    feed(30);
    // Waits until the client holds as many snapshots as the stream has sent. No frame runs
    // meanwhile, so the target stands still and nothing is left in flight when the list is read.
    ASSERT_TRUE(run.room.settle([&] {
        return static_cast<int64_t>(p.snapshots().size()) ==
               run.room.slot(0).stream.snapshots_sent();
    }));
    const auto later = p.snapshots();
    const NetSnapshot* acked = nullptr;
    // Starts at the count taken before feeding and keeps overwriting, so the last snapshot that
    // fits is the one examined.
    for (size_t i = before; i < later.size(); ++i) {
        if (later[i]->ack_tick >= 1000 && !later[i]->acks.empty()) acked = later[i];
    }
    ASSERT_NE(acked, nullptr);
    const Array& body = acked->acks[0].as_array();
    EXPECT_EQ(body[0].to_int(), NetProtocol::PLAYER_ID_BASE);
    EXPECT_TRUE(body[1].as_dictionary().has("position"));
    // Starved now: the ack tick stops, and its bodies are not sent again.
    const size_t fed = p.snapshots().size();
    // No input is sent in these frames. Snapshots must go on all the same, and the last two of
    // them are compared: an equal ack tick and no bodies mean that a state already acknowledged is
    // not repeated.
    for (int i = 0; i < 40; ++i) run.room.frame();
    ASSERT_TRUE(run.room.settle([&] {
        return static_cast<int64_t>(p.snapshots().size()) ==
               run.room.slot(0).stream.snapshots_sent();
    }));
    const auto starved = p.snapshots();
    ASSERT_GT(starved.size(), fed + 5) << run.room.slot(0).stream.snapshots_skipped() << " sent "
                                       << run.room.slot(0).stream.snapshots_sent() << " phase "
                                       << static_cast<int>(run.room.server->phase()) << " open "
                                       << p.ws->is_open() << " tick " << run.room.net->tick;
    EXPECT_EQ(starved.back()->ack_tick, starved[starved.size() - 2]->ack_tick);
    EXPECT_TRUE(starved.back()->acks.empty());
    EXPECT_GT(run.room.slot(0).input.starved(), 0);
}

TEST(NetServerLevel, RunTimeEntitiesAreSpawnedAndRemovedOnceAndResyncedForALateClient) {
    RoomRig room;
    TestPeer& host = room.joined();
    TestPeer& late = room.joined();
    room.server->start_level(SANDBOX, true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    host.control(NetControl::level_ready());
    room.frame();
    room.frame(16.0);
    ASSERT_TRUE(room.run_until([&] { return !host.controls(Ctrl::START).empty(); }));

    Node* level = room.server->level();
    Node* kept = room.net->spawn_entity("scenes/pickups/grenade_pickup", level, {300, 100});
    Node* gone = room.net->spawn_entity("scenes/pickups/armor_pickup", level, {320, 100});
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(gone, nullptr);
    // Ids are read while both nodes are alive. Once `gone` is freed its pointer must not be used,
    // and only its number can be looked up or compared.
    const int64_t kept_id = room.server->id_of(kept);
    const int64_t gone_id = room.server->id_of(gone);
    EXPECT_GE(kept_id, NetProtocol::DYNAMIC_ID_BASE);
    // A frame between spawn and removal lets both spawns be announced, so the host must get two
    // spawn messages and later the removal.
    room.frame();
    gone->queue_free();
    room.frame();
    EXPECT_EQ(room.server->node_of(gone_id), nullptr) << "its id is no longer registered";

    // Joins the peer's event lists in order of arrival and keeps the messages of one kind. In both
    // kinds used here, "s" for a spawn and "d" for a removal, element 1 is the entity's id; a
    // spawn has its scene path in element 2.
    const auto messages = [](const TestPeer& p, std::string_view kind) {
        std::vector<Array> out;
        for (const Received& r : p.received) {
            if (r.kind != Received::EVENTS) continue;
            for (const Variant& m : r.events) {
                if (NetEventList::kind(m) == kind) out.push_back(m.as_array());
            }
        }
        return out;
    };
    ASSERT_TRUE(room.run_until([&] { return !messages(host, "d").empty(); }));
    ASSERT_EQ(messages(host, "s").size(), 2u);
    EXPECT_EQ(messages(host, "s")[0][1].to_int(), kept_id);
    EXPECT_EQ(messages(host, "s")[0][2].as_string(), "scenes/pickups/grenade_pickup");
    EXPECT_EQ(messages(host, "d").back()[1].to_int(), gone_id);

    // The late client hears of the living entity once, and of the gone one not at all.
    late.control(NetControl::level_ready());
    // The resync list comes before START, so once START is here the late client's list is complete
    // and can be counted.
    ASSERT_TRUE(room.run_until([&] { return !late.controls(Ctrl::START).empty(); }));
    const auto spawns = messages(late, "s");
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0][1].to_int(), kept_id);
    for (const Array& d : messages(late, "d")) EXPECT_NE(d[1].to_int(), gone_id);
    EXPECT_LT(late.first(Received::EVENTS), late.first(Received::CONTROL, Ctrl::START));
}

TEST(NetServerLevel, GuessedInputIsReportedUntilANewerTickIsAcknowledged) {
    RunningRoom run;
    NetSlot& slot = run.room.slot(0);
    const auto send = [&](uint32_t first, int count) {
        const Bytes packet = NetInputPacket::write(first, std::vector<uint32_t>(count, 0));
        run.room.server->on_inputs(slot.peer, packet.data(), packet.size());
    };
    // Ticks 10 to 12 last three steps. The frames that follow find nothing to feed, so the soldier
    // moves on input the room had to guess.
    send(10, 3);
    for (int i = 0; i < 6; ++i) run.room.frame();  // fed dry: guessed
    EXPECT_TRUE(slot.input.guessed());
    // Continues at 13, the tick after the last one fed, so the next ack covers a state that the
    // guessed steps also shaped.
    send(13, 3);
    TestPeer& p = *run.peers[0];
    const size_t from = p.snapshots().size();
    for (int i = 0; i < 12; ++i) run.room.frame();
    ASSERT_TRUE(run.room.settle([&] {
        return static_cast<int64_t>(p.snapshots().size()) == slot.stream.snapshots_sent();
    }));
    const auto snaps = p.snapshots();
    const NetSnapshot* first_new = nullptr;
    // Stops at the first snapshot that acknowledges 13 or later, as that is the one that has to
    // report the guess. Taking the last match instead could pick a later ack without the key.
    for (size_t i = from; i < snaps.size() && first_new == nullptr; ++i) {
        if (snaps[i]->ack_tick >= 13 && !snaps[i]->acks.empty()) first_new = snaps[i];
    }
    ASSERT_NE(first_new, nullptr);
    EXPECT_TRUE(first_new->acks[0].as_array()[1].as_dictionary().has("inputs_guessed"));
}

TEST(NetServerLevel, ContinuesAndPingsAnswerTheSenderOnly) {
    RunningRoom run(2);
    TestPeer& guest = *run.peers[1];
    guest.control(NetControl::ping(12345));
    // Waits for the guest's answer before looking at the host, whose list would be empty anyway
    // before the ping was handled.
    ASSERT_TRUE(run.room.run_until([&] { return !guest.controls(Ctrl::PONG).empty(); }));
    const auto pong = NetControl::read_pong(guest.controls(Ctrl::PONG)[0]);
    EXPECT_EQ(pong->value, 12345);
    EXPECT_TRUE(run.peers[0]->controls(Ctrl::PONG).empty());
}

}  // namespace
}  // namespace tarvik::testing
