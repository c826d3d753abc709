// NetClient against a fake room server on loopback: the login, the lobby, the level load and
// START, the input packets and pings, the losses in the lobby and during a level, the
// reconnection with the kept token, its deadline, and the refusals that end the connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/net/net_level_adapter.h"
#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::FakeRoomServer;
using testing::NetClientRig;
using Phase = NetClient::Phase;
using Ctrl = NetProtocol::Ctrl;

// Each test starts with the client's login received by the server but not yet answered, so it can
// accept or refuse it. `server` is declared before `rig` and therefore outlives the client that
// talks to it.
struct Connected : ::testing::Test {
    void SetUp() override {
        rig.server = &server;
        client = rig.join(server.url());
        ASSERT_NE(client, nullptr);
        ASSERT_TRUE(rig.run_until([&] { return !server.logins.empty(); }));
    }
    /// Logged in and in the lobby.
    void log_in(int slot = 0) {
        server.accept_login(slot);
        // A failed ASSERT in this helper, as in `play`, returns only from the helper, so the
        // calling test carries on with the failure recorded.
        ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::ROOM; }));
    }
    /// Through LOAD_LEVEL, LEVEL_READY and START.
    void play(bool fresh_run = true) {
        // A test may play twice, as after a reconnection. Without clearing, the LEVEL_READY of the
        // first load would satisfy the wait below before the second load was done.
        server.controls.clear();
        server.load_level(testing::TEST_LEVEL, fresh_run);
        ASSERT_TRUE(rig.run_until([&] { return server.received(Ctrl::LEVEL_READY); }));
        // Sending back the client's own checksum makes the two sides agree. The mismatch test
        // sends START itself for that reason.
        server.control(NetControl::start(100, client->registry().checksum()));
        ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::PLAYING; }));
    }
    int count_status(const std::string& key) const {
        return static_cast<int>(std::count(rig.statuses.begin(), rig.statuses.end(), key));
    }

    FakeRoomServer server;
    NetClientRig rig;
    NetClient* client = nullptr;
};

TEST_F(Connected, LogsInFollowsTheLobbyLoadsTheLevelAndStarts) {
    const NetLogin::Request& login = server.logins.front();
    EXPECT_EQ(login.room, "ABCD");
    EXPECT_EQ(login.token, "");
    EXPECT_GT(login.width, 0.0);
    EXPECT_TRUE(login.options.has("screen_bomb_on_respawn"));
    // The login has gone out but no answer has come, so the phase hasn't moved yet.
    EXPECT_EQ(client->phase, Phase::CONNECTING);

    log_in(1);
    EXPECT_EQ(client->slot, 1);
    EXPECT_EQ(client->token, testing::TEST_TOKEN);
    EXPECT_EQ(rig.net->local_slot(), 1);
    EXPECT_TRUE(client->is_connected());

    server.lobby({true, true}, false);
    ASSERT_TRUE(rig.run_until([&] { return !client->lobby.empty(); }));
    EXPECT_EQ(rig.net->lobby_state().get("phase").to_string(), "room");

    server.load_level(testing::TEST_LEVEL, true, 2);
    ASSERT_TRUE(rig.run_until([&] { return server.received(Ctrl::LEVEL_READY); }));
    EXPECT_EQ(client->phase, Phase::LOADING);
    Level* level = client->level();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->is_disabled()) << "frozen until START";
    EXPECT_EQ(rig.net->slot_count(), 2);
    const int64_t registered = client->stats().get("registered").to_int();
    EXPECT_EQ(registered, static_cast<int64_t>(client->registry().size()));
    EXPECT_GT(registered, 2);

    // Keeps the last ping sent before START, to be answered only once the game is running.
    Array early_ping;
    for (const Array& c : server.controls) {
        if (NetControl::opcode(c) == Ctrl::PING) early_ping = c;
    }
    server.control(NetControl::start(100, client->registry().checksum()));
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::PLAYING; }));
    EXPECT_FALSE(level->is_disabled());
    EXPECT_FALSE(client->level_mismatch);

    // Inputs leave every second tick, in packets of consecutive frames.
    ASSERT_TRUE(rig.run_until([&] { return server.inputs.size() >= 3; }));
    // A packet that starts at tick t holds t and t + 1, and the next one starts at t + 2, so no
    // tick is missing or sent twice.
    for (size_t i = 0; i < server.inputs.size(); ++i) {
        EXPECT_EQ(server.inputs[i].frames.size(), 2u);
        if (i > 0) {
            EXPECT_EQ(server.inputs[i].first_tick, server.inputs[i - 1].first_tick + 2);
        }
    }
    EXPECT_GT(client->bytes_sent, 0u);
    // A PING sent before START does not count; the first one after it sets the round trip.
    const auto last_ping = [&] {
        // Stays empty when no ping has arrived, which is what the wait below tests for.
        Array found;
        for (const Array& c : server.controls) {
            if (NetControl::opcode(c) == Ctrl::PING) found = c;
        }
        return found;
    };
    ASSERT_FALSE(early_ping.empty());
    server.control(NetControl::pong(*NetControl::read_ping(early_ping), 0));
    rig.frame(5);
    EXPECT_EQ(client->stats().get("rtt_ms").to_float(), 0.0);
    // Drops the pings received so far, so that `last_ping` can only find one that arrives from
    // here on.
    server.controls.clear();
    ASSERT_TRUE(rig.run_until([&] { return !last_ping().empty(); }, 200));
    // Moves the rig's clock on by 40,000 µs between ping and pong. The round trip must then be
    // about 40 ms or more, and the bound of 39 leaves room for rounding.
    rig.usec += 40'000;
    server.control(NetControl::pong(*NetControl::read_ping(last_ping()), 0));
    ASSERT_TRUE(rig.run_until([&] { return client->stats().get("rtt_ms").to_float() > 0.0; }));
    EXPECT_GT(client->stats().get("rtt_ms").to_float(), 39.0);
}

TEST_F(Connected, StartWithAnotherChecksumStillPlaysButReportsTheMismatch) {
    log_in();
    server.load_level(testing::TEST_LEVEL, true);
    ASSERT_TRUE(rig.run_until([&] { return server.received(Ctrl::LEVEL_READY); }));
    // Off by one is enough to differ. The mismatch is only flagged: the client still enters
    // PLAYING.
    server.control(NetControl::start(100, client->registry().checksum() + 1));
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::PLAYING; }));
    EXPECT_TRUE(client->level_mismatch);
    EXPECT_TRUE(client->stats().get("level_mismatch").to_bool());
}

TEST_F(Connected, AnnouncesOnlyThePartnersComingsAndGoingsDuringALevel) {
    log_in(0);
    server.lobby({true, true}, false);
    server.lobby({true, false}, false);  // in the lobby: no announcement
    ASSERT_TRUE(rig.run_until([&] { return client->lobby.get("slots").to_string() != ""; }));
    // The wait above can already end on the first lobby message. These frames let the second one
    // be handled before the level starts, so that it still counts as lobby news.
    rig.frame(3);
    play();
    // The client is slot 0, so only the second flag is the partner's. It was already false in the
    // lobby, so this message changes nothing; the next one brings the partner back, and the last
    // one takes them away again. That makes one announcement of each kind.
    server.lobby({true, false}, true);
    server.lobby({true, true}, true);
    server.lobby({false, false}, true);  // the own flag is never announced
    rig.frame(10);
    EXPECT_EQ(count_status(NetProtocol::STATUS_PARTNER_BACK), 1);
    EXPECT_EQ(count_status(NetProtocol::STATUS_PARTNER_LEFT), 1);
}

TEST_F(Connected, ADropInTheLobbyEndsTheConnection) {
    log_in();
    // Without a level under way there is no RECONNECTING phase: the loss is final, and the same
    // key shows up in the client, the lobby state and the last status.
    server.drop();
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::ERROR; }));
    EXPECT_EQ(client->error, NetProtocol::ERROR_CONNECTION);
    EXPECT_EQ(rig.net->lobby_state().get("error").to_string(), NetProtocol::ERROR_CONNECTION);
    EXPECT_EQ(rig.statuses.back(), NetProtocol::ERROR_CONNECTION);
}

TEST_F(Connected, ARefusedLoginEndsWithTheRefusalsKey) {
    server.refuse_login(NetProtocol::ERROR_FULL);
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::ERROR; }));
    EXPECT_EQ(client->error, NetProtocol::ERROR_FULL);
    EXPECT_EQ(rig.statuses.back(), NetProtocol::ERROR_FULL);
}

TEST_F(Connected, ReconnectsAfterADropDuringALevelWithTheKeptToken) {
    log_in();
    play();
    Level* level = client->level();
    server.drop();
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::RECONNECTING; }));
    EXPECT_TRUE(level->is_disabled()) << "the copy freezes";
    EXPECT_EQ(rig.net->lobby_state().get("phase").to_string(), "connecting");

    // The next attempt waits out the retry interval.
    ASSERT_TRUE(rig.run_until([&] { return server.logins.size() == 2; }, 400));
    // The first login carried an empty token; this one carries the token handed out when that
    // login was accepted.
    EXPECT_EQ(server.logins.back().token, testing::TEST_TOKEN);
    EXPECT_EQ(server.connections, 2);
    server.accept_login(0);
    ASSERT_TRUE(rig.run_until([&] { return count_status(NetProtocol::STATUS_RECONNECTED) == 1; }));
    // An accepted login is only half of the return. The phase stays RECONNECTING until the level
    // has been loaded again and START arrives.
    EXPECT_EQ(client->phase, Phase::RECONNECTING);
    server.lobby({true, false}, true);
    rig.frame(5);
    EXPECT_EQ(client->phase, Phase::RECONNECTING) << "a lobby of a game under way moves nothing";

    // Set between the drop and the reload, so the check after `play(false)` shows that a load
    // which isn't a fresh run leaves the score alone.
    rig.state->players[0].score = 1234;
    play(false);
    EXPECT_EQ(rig.state->players[0].score, 1234) << "the run goes on";
    EXPECT_EQ(count_status(NetProtocol::STATUS_RECONNECTING), 1);
}

TEST_F(Connected, GivesUpWhenNoReconnectionSucceedsWithinTheGrace) {
    log_in();
    play();
    // The server stops before the drop, so that no later attempt finds anyone to answer it.
    server.stop();
    server.drop();
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::RECONNECTING; }));
    rig.frame(300);  // several failed attempts: one status only
    EXPECT_EQ(client->phase, Phase::RECONNECTING);
    EXPECT_EQ(count_status(NetProtocol::STATUS_RECONNECTING), 1);
    // Jumps the clock one second past the grace, converted to microseconds, so a single frame is
    // enough to reach the deadline.
    rig.usec += static_cast<uint64_t>((NetProtocol::RECONNECT_GRACE + 1.0) * 1e6);
    rig.frame();
    EXPECT_EQ(client->phase, Phase::ERROR);
    EXPECT_EQ(client->error, NetProtocol::ERROR_CONNECTION);
}

// Once the gateway says the room is gone, no later attempt can find it: the client stops at
// that answer instead of trying for the rest of the grace.
TEST_F(Connected, StopsReconnectingAtOnceWhenTheRoomIsGone) {
    log_in();
    play();
    // Read before the server stops, because the gateway must answer on the very port the client
    // keeps trying.
    const int port = server.port();
    server.stop();
    server.drop();
    ASSERT_TRUE(rig.run_until([&] { return client->phase == Phase::RECONNECTING; }));
    testing::RefusingGateway gateway(port, 404, "no room ABCD\n");
    LogCapture log;
    ASSERT_TRUE(rig.run_until([&] { return client->phase != Phase::RECONNECTING; }, 400));
    EXPECT_EQ(client->phase, Phase::ERROR);
    EXPECT_EQ(client->error, NetProtocol::ERROR_ROOM);
    EXPECT_EQ(rig.statuses.back(), NetProtocol::ERROR_ROOM);
    EXPECT_EQ(rig.net->lobby_state().get("error").to_string(), NetProtocol::ERROR_ROOM);
    // Runs on well after the error, so that a further attempt would have time to show up in the
    // gateway's count.
    rig.frame(300);
    EXPECT_EQ(gateway.answered, 1) << "no attempt after the answer";
    // The gateway's body ends in a newline, yet the closing bracket follows the text directly: the
    // newline must be gone before the answer is logged.
    EXPECT_TRUE(log.contains("(HTTP 404): no room ABCD)"));
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

// A level the game does not have, or a scene that is no level, is never loaded: the client
// leaves the room with an error the player can read.
TEST_F(Connected, RefusesALevelThatIsNotOneOfTheGames) {
    log_in();
    for (const char* scene : {"scenes/test/empty", "resources/weapons/shotgun",
                              "scenes/../../etc/passwd", "scenes/nowhere/at_all"}) {
        SCOPED_TRACE(scene);
        // The previous round left the client in ERROR with its key set. Both are reset, so that
        // each scene has to cause the refusal by itself.
        client->phase = Phase::ROOM;
        client->error.clear();
        const Node* before = rig.graph.current_scene();
        client->on_control(Array{static_cast<int>(Ctrl::LOAD_LEVEL), scene, 1, 480.0, true});
        EXPECT_EQ(client->phase, Phase::ERROR);
        EXPECT_EQ(client->error, NetClient::ERROR_LEVEL);
        // Gives a scene change put off to a later frame the chance to happen before the current
        // scene is compared.
        rig.frame(2);
        EXPECT_EQ(rig.graph.current_scene(), before);
    }
    EXPECT_EQ(rig.statuses.back(), NetClient::ERROR_LEVEL);
}

}  // namespace
}  // namespace tarvik
