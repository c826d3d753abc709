// The room server's door: logins accepted and refused, the login time-out, reconnection with
// a token, the newer connection winning, the lobby it sends, and the clocks of the room (slot
// release and idle exit), each with its output line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/net/net_control.h"
#include "game/wire/net_protocol.h"
#include "room_rig.h"

namespace tarvik::testing {
namespace {

using Ctrl = NetProtocol::Ctrl;

// Follows two logins into a room of two slots and checks the reply, the server's slot and the log
// against each other. Peer numbers are not slot numbers: the first client is peer 2 and sits in
// slot 0.
TEST(NetServerLogin, AcceptsAPlayerWithASlotAndTokenAndTellsEveryoneTheLobby) {
    RoomRig room;
    TestPeer& first = room.joined();
    ASSERT_TRUE(first.reply);
    EXPECT_EQ(first.reply->slot, 0);
    EXPECT_TRUE(NetLogin::is_token(first.reply->token));
    EXPECT_EQ(first.reply->room, "TEST");
    EXPECT_TRUE(room.log.contains("peer 2 joined slot 0"));
    EXPECT_EQ(room.slot(0).token, first.reply->token);

    // The code is compared in upper case.
    TestPeer& second = room.peer();
    ASSERT_TRUE(room.run_until([&] { return second.ws->is_open(); }));
    second.login("test");
    // Each join sends the lobby to everyone in the room, so the second client has one LOBBY and
    // the first has two, its own and the one for the newcomer.
    ASSERT_TRUE(room.run_until([&] { return second.controls(Ctrl::LOBBY).size() == 1; }));
    EXPECT_EQ(second.reply->slot, 1);
    ASSERT_TRUE(room.run_until([&] { return first.controls(Ctrl::LOBBY).size() == 2; }));
    const auto lobby = NetControl::read_lobby(first.controls(Ctrl::LOBBY).back());
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->code, "TEST");
    EXPECT_EQ(lobby->slots, (std::vector<bool>{true, true}));
    EXPECT_FALSE(lobby->playing);
}

// Runs the same login against two rooms that must refuse it for different reasons, and checks that
// the refusal leaves nothing behind: no pending login and no slot taken.
TEST(NetServerLogin, ARefusedLoginHoldsNoSlotAndIsClosedOnceAnswered) {
    struct Case {
        const char* what;
        bool fill_room;
        bool in_game;
        const char* key;
    };
    const Case cases[] = {
        {"full room", true, false, NetProtocol::ERROR_FULL},
        {"new player in game", false, true, NetProtocol::ERROR_IN_GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One slot is full after a single join. With two slots one stays free, so in the second
        // case only the running game can be the reason for the refusal.
        RoomRig room(c.fill_room ? 1 : 2);
        room.server->login_timeout = 0.3;
        room.joined();
        if (c.in_game) {
            room.server->start_level("scenes/test/level_sandbox", true);
            // The phase changes inside start_level, before the level has loaded, so newcomers are
            // turned away from that moment on.
            ASSERT_EQ(room.server->phase(), NetServer::Phase::LOADING);
        }
        TestPeer& p = room.peer();
        ASSERT_TRUE(room.run_until([&] { return p.ws->is_open(); }));
        p.login();
        ASSERT_TRUE(room.run_until([&] { return p.reply.has_value(); }));
        EXPECT_FALSE(p.reply->ok);
        EXPECT_EQ(p.reply->error, c.key);
        // Closed after the answer, long before its login time would have run out.
        ASSERT_TRUE(room.run_until([&] { return p.ws->is_closed(); }, 10));
        EXPECT_EQ(p.ws->close_reason(), NetLoginGate::CLOSE_REFUSED);
        EXPECT_EQ(room.server->pending_logins(), 0u);
        int tokens = 0;
        for (const NetSlot& s : room.server->slots) tokens += s.taken() ? 1 : 0;
        // The one slot taken in either case is that of the player who joined first.
        EXPECT_EQ(tokens, 1);
    }
}

TEST(NetServerLogin, ALoginThatNeverComesExpiresAndHoldsNoSlot) {
    RoomRig room;
    room.server->login_timeout = 0.3;
    TestPeer& silent = room.peer();
    // The connection has to be counted as pending first; otherwise the zero checked later could
    // mean that it had never reached the room.
    ASSERT_TRUE(room.run_until([&] { return room.server->pending_logins() == 1; }));
    // Login time is real time and frames here run much faster, so even 0.3 seconds need a very
    // high bound on the wait.
    ASSERT_TRUE(room.run_until([&] { return silent.ws->is_closed(); }, 100000));
    EXPECT_EQ(silent.ws->close_reason(), NetLoginGate::CLOSE_LOGIN_TIMEOUT);
    room.frame();
    EXPECT_EQ(room.server->pending_logins(), 0u);
    EXPECT_FALSE(room.slot(0).taken());
    // A token that names no slot counts as none: the next player takes the first free slot.
    TestPeer& next = room.joined(std::string(24, 'a'));
    EXPECT_EQ(next.reply->slot, 0);
}

TEST(NetServerLogin, ATokenBringsThePlayerBackToItsSlotAndTheNewerConnectionWins) {
    RoomRig room;
    room.joined();
    TestPeer& second = room.joined();
    const std::string token = second.reply->token;
    // With a level under way a login without a valid token would be refused, so the joins below
    // succeed through the token alone.
    room.server->start_level("scenes/test/level_sandbox", true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));

    // A second connection with the token takes the slot over; the first is closed.
    TestPeer& again = room.joined(token);
    EXPECT_EQ(again.reply->slot, 1);
    EXPECT_EQ(again.reply->token, token);
    ASSERT_TRUE(room.run_until([&] { return second.ws->is_closed(); }));
    EXPECT_EQ(second.ws->close_reason(), NetServer::CLOSE_REPLACED);
    EXPECT_TRUE(room.log.contains("peer 4 joined slot 1"));
    // A takeover hands the slot from peer 3 to peer 4 without a leave in between. This has to be
    // checked here, because the drop further down logs such a line for peer 4.
    EXPECT_FALSE(room.log.contains("left slot 1"));
    EXPECT_EQ(room.slot(1).peer, 4u);
    // Outside the lobby a rejoin is told the level, without a fresh run.
    ASSERT_TRUE(room.run_until([&] { return !again.controls(Ctrl::LOAD_LEVEL).empty(); }));
    const auto load = NetControl::read_load_level(again.controls(Ctrl::LOAD_LEVEL)[0]);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->scene, "scenes/test/level_sandbox");
    EXPECT_FALSE(load->fresh_run);

    // A drop during the level keeps the slot for the grace; the same token comes back.
    again.ws->close("bye");
    ASSERT_TRUE(room.run_until([&] { return !room.slot(1).connected; }));
    EXPECT_TRUE(room.log.contains("peer 4 left slot 1"));
    // The token stays in the slot while nobody is connected, and it is what the returning player
    // is matched against.
    EXPECT_EQ(room.slot(1).token, token);
    TestPeer& back = room.joined(token);
    EXPECT_EQ(back.reply->slot, 1);
}

TEST(NetServerLogin, SocketsThatNeverLogInDoNotKeepATokenHolderOut) {
    RoomRig room;
    // Far longer than the test lasts, so no stranger can make room by timing out.
    room.server->login_timeout = 600.0;
    room.joined();
    TestPeer& partner = room.joined();
    const std::string token = partner.reply->token;
    room.server->start_level("scenes/test/level_sandbox", true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    partner.ws->close("bye");
    ASSERT_TRUE(room.run_until([&] { return !room.slot(1).connected; }));

    std::vector<TestPeer*> strangers;
    for (int i = 0; i < 200; ++i) {
        strangers.push_back(&room.peer());
        // A few at a time, as the transport takes upgrades in bounded numbers.
        if (i % 16 == 15) room.frame();
    }
    // Waits until each stranger is past connecting, whether open or already closed, so that the
    // token holder meets the room at its most crowded.
    ASSERT_TRUE(room.run_until([&] {
        return std::none_of(strangers.begin(), strangers.end(), [](const TestPeer* p) {
            return p->ws->state() == WebSocketState::CONNECTING;
        });
    }));
    room.frame();
    ASSERT_GT(room.server->pending_logins(), 0u);

    TestPeer& back = room.joined(token);
    ASSERT_TRUE(back.accepted());
    EXPECT_EQ(back.reply->slot, 1);
    EXPECT_TRUE(room.slot(1).connected);
    // The strangers that still wait did not have to time out first.
    EXPECT_GT(room.server->pending_logins(), 0u);
    const auto open = std::count_if(strangers.begin(), strangers.end(),
                                    [](const TestPeer* p) { return p->ws->is_open(); });
    // Some strangers must still be connected: the player got in beside them, not because the room
    // had thrown them all out.
    EXPECT_GT(open, 0);
}

// In the lobby there is no run to come back to, so the slot is free as soon as the connection is
// gone. During a level the same close keeps the slot and its token for a while.
TEST(NetServerLogin, ALeaveInTheLobbyFreesTheSlotAtOnce) {
    RoomRig room;
    TestPeer& first = room.joined();
    first.ws->close("bye");
    ASSERT_TRUE(room.run_until([&] { return !room.slot(0).connected; }));
    EXPECT_FALSE(room.slot(0).taken());
    EXPECT_TRUE(room.log.contains("peer 2 left slot 0"));
}

TEST(NetServerLogin, AbandonedSlotsAreReleasedAndAnEmptyRoomExitsAfterTwoMinutes) {
    RoomRig room;
    TestPeer& p = room.joined();
    room.server->start_level("scenes/test/level_sandbox", true);
    ASSERT_TRUE(room.run_until([&] { return room.server->level() != nullptr; }));
    p.ws->close("bye");
    ASSERT_TRUE(room.run_until([&] { return !room.slot(0).connected; }));
    EXPECT_TRUE(room.slot(0).taken());

    // The argument moves the room's clock, so two minutes pass in two frames. After 60 seconds the
    // slot is still held and the room stays; 61 more make 121, and that frame both releases the
    // slot and asks the program to quit, with exit code 0.
    room.frame(60.0);
    EXPECT_TRUE(room.slot(0).taken());
    EXPECT_FALSE(room.graph.quit_requested());
    room.frame(61.0);
    EXPECT_FALSE(room.slot(0).taken());
    EXPECT_TRUE(room.log.contains("slot 0 released (no reconnection)"));
    EXPECT_TRUE(room.log.contains("room TEST idle, exiting"));
    EXPECT_TRUE(room.graph.quit_requested());
    EXPECT_EQ(room.graph.exit_code(), 0);
}

TEST(NetServerLogin, ClosingTheRoomTellsEveryClientWhy) {
    RoomRig room;
    TestPeer& first = room.joined();
    // This peer never logs in, so it has no slot. It must get the reason as well, which shows that
    // close_all also reaches connections that are still pending.
    TestPeer& waiting = room.peer();
    ASSERT_TRUE(room.run_until([&] { return room.server->pending_logins() == 1; }));
    room.server->close_all("room shutting down");
    ASSERT_TRUE(room.settle([&] { return first.ws->is_closed() && waiting.ws->is_closed(); }));
    EXPECT_EQ(first.ws->close_reason(), "room shutting down");
    EXPECT_EQ(waiting.ws->close_reason(), "room shutting down");
    EXPECT_FALSE(room.slot(0).connected);
    // Nothing more is accepted.
    TestPeer& after = room.peer();
    // The result is not checked, since the late peer need not be closed within the bound. What
    // counts is that it never gets to open.
    room.settle([&] { return after.ws->is_closed(); }, 200);
    EXPECT_FALSE(after.ws->is_open());
}

TEST(NetServerLogin, TheRoomLeavingTheTreeAsTheProgramStopsClosesItsClients) {
    std::shared_ptr<WebSocketConnection> kept;
    {
        RoomRig room;
        // Holds the client's end of the connection beyond the life of the rig, so its close reason
        // can still be read after the room is destroyed.
        kept = room.joined().ws;
    }
    // The rig is gone and cannot poll any more, so the test does it itself, at most 500 times,
    // until the close has arrived.
    for (int i = 0; i < 500 && !kept->is_closed(); ++i) NetPoll::wait(0.002);
    EXPECT_TRUE(kept->is_closed());
    EXPECT_EQ(kept->close_reason(), "room closed");
}

TEST(NetServerLogin, PrintsAHeartbeatOnTheFirstFrameAndEveryFiveSeconds) {
    RoomRig room;
    room.server->print_stats = true;
    // Counts only lines that are exactly "heartbeat", so the statistics printed along with it do
    // not add to the number.
    const auto beats = [&] {
        int n = 0;
        for (const std::string& line : room.log.lines()) n += line == "heartbeat" ? 1 : 0;
        return n;
    };
    // The first beat is there without a frame run by this test, as setting up the rig has already
    // run one. From then on 4.9 seconds are too few for another, and 0.2 more make 5.1 and bring
    // the second.
    EXPECT_EQ(beats(), 1);
    room.frame(4.9);
    EXPECT_EQ(beats(), 1);
    room.frame(0.2);
    EXPECT_EQ(beats(), 2);
    EXPECT_TRUE(room.log.contains("net_stats {"));
}

}  // namespace
}  // namespace tarvik::testing
