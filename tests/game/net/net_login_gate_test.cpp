// NetLoginGate: connections waiting for their login (the time they are given, the caps and who
// makes way past them, whom each counts against), the checks of a login in their order with the
// key of each refusal, seats by token and the first free one, what an admission carries, and what
// becomes of refused, silent and closed connections.
#include "game/net/net_login_gate.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fake_connection.h"
#include "game/net/net_session.h"
#include "game/net/net_slot.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"

namespace tarvik::testing {
namespace {

// The network is played by hand here: bytes put in a FakeConnection's inbox are what the gate
// reads, its sent list is what the gate answered, and its close state shows how it ended. A
// connection goes in through admit, comes out of take_arrivals once its first message is there,
// and decide then weighs that arrival against the slots and the lobby flag. decide gives an
// admission or nothing, and either way the connection has left the waiting ones. Door runs the
// first two steps for the tests of the checks, while the tests of caps and closing drive a gate
// directly.
const std::string TOKEN_A(24, 'a');
const std::string TOKEN_B(24, 'b');

// Builds one slot per token, with the index equal to the place in the list. An empty token stands
// for a free seat, so {TOKEN_A, ""} is a room whose slot 0 is held and whose slot 1 can be given
// out.
std::vector<NetSlot> seats(std::vector<std::string> tokens) {
    std::vector<NetSlot> slots(tokens.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].index = static_cast<int>(i);
        slots[i].token = tokens[i];
    }
    return slots;
}

// Gives the framed bytes of a whole login, ready for an inbox. There is no version parameter, so a
// case that needs another version has to serialize its dictionary itself.
Bytes login(const std::string& room, const std::string& token = "", double width = 480.0,
            Dictionary options = {}) {
    NetLogin::Request request;
    request.room = room;
    request.token = token;
    request.width = width;
    request.options = std::move(options);
    return NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_request(request));
}

// No message, more than one, a broken frame or another endpoint all give nullopt, so a test that
// asserts a value here also asserts that the gate sent exactly one message.
std::optional<NetLogin::Reply> reply_of(const FakeConnection& connection) {
    if (connection.sent.size() != 1) return std::nullopt;
    NetSession::Endpoint endpoint{};
    const uint8_t* payload = nullptr;
    size_t size = 0;
    if (!NetSession::unframe(connection.sent[0], endpoint, payload, size) ||
        endpoint != NetSession::Endpoint::LOGIN) {
        return std::nullopt;
    }
    return NetLogin::read_reply(payload, size);
}

/// A gate for room "TEST" holding one connection that sent `message`; the arrival taken out.
struct Door {
    explicit Door(Bytes message, uint32_t peer = 7) : connection(FakeConnection::make(peer)) {
        // The message must lie in the inbox before take_arrivals runs, or the connection would
        // still be a silent one and no arrival would come out.
        connection->inbox.push_back(std::move(message));
        gate.admit(connection, 10.0);
        std::vector<NetLoginGate::Arrival> arrivals = gate.take_arrivals();
        EXPECT_EQ(arrivals.size(), 1u);
        // The EXPECT above does not stop the constructor, and a gtest ASSERT cannot be used in
        // one, so this guard keeps a failed expectation from indexing an empty vector.
        if (!arrivals.empty()) arrival = std::move(arrivals[0]);
    }
    std::optional<NetLoginGate::Admission> decide(const std::vector<NetSlot>& slots,
                                                  bool lobby = true) {
        // The arrival is moved out, so a Door can decide once; another login needs another Door.
        return gate.decide(std::move(arrival), slots, lobby);
    }

    NetLoginGate gate{"TEST"};
    std::shared_ptr<FakeConnection> connection;
    NetLoginGate::Arrival arrival;
};

// The default target has no "from" parameter, so such a connection is counted by the address given
// here.
std::shared_ptr<FakeConnection> from(uint32_t peer, const std::string& address,
                                     const std::string& target = "/ws?code=TEST&v=2") {
    auto connection = FakeConnection::make(peer);
    connection->address = address;
    connection->target = target;
    return connection;
}

TEST(NetLoginGate, GivesEachConnectionItsTimeAndForgetsOnesThatClosed) {
    NetLoginGate gate("TEST");
    std::vector<std::shared_ptr<FakeConnection>> waiting;
    // A different address for each connection keeps the per-source cap out of play, and stopping
    // exactly at the limit means nobody has to make way yet.
    for (uint32_t i = 0; i < NetLoginGate::MAX_PENDING_LOGINS; ++i) {
        waiting.push_back(from(2 + i, "10.0.0." + std::to_string(i)));
        gate.admit(waiting.back(), 0.3);
    }
    EXPECT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS);
    // admit hands the 0.3 seconds on to the connection together with the reason to close with, so
    // both can be checked without waiting for the time to pass.
    EXPECT_EQ(waiting[0]->expiry_seconds, 0.3);
    EXPECT_EQ(waiting[0]->expiry_reason, NetLoginGate::CLOSE_LOGIN_TIMEOUT);
    // Silent connections stay; one that closed is forgotten.
    EXPECT_TRUE(gate.take_arrivals().empty());
    waiting[5]->drop_by_peer();
    // The gate gets another look at its connections before the count is read; the result itself
    // does not matter, since nobody has sent anything.
    gate.take_arrivals();
    EXPECT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS - 1);
}

// The player arrives after 200 silent strangers, sends its login, and then sees 200 more arrive
// before the gate takes arrivals. The second case is the hardest for a per-source cap, because
// strangers and player share one address and so one quota.
TEST(NetLoginGate, SilentStrangersNeverKeepATokenHolderOut) {
    const struct Case {
        const char* what;
        /// The strangers' address for the i-th of them.
        std::string (*stranger)(uint32_t);
        std::string player;
    } cases[] = {
        {"one address", [](uint32_t) { return std::string("198.51.100.7"); }, "203.0.113.9"},
        {"one address, the player's own", [](uint32_t) { return std::string("127.0.0.1"); },
         "127.0.0.1"},
        {"many addresses",
         [](uint32_t i) {
             // The index stays below 200, so i / 250 is 0 and i % 250 is i: the strangers get 200
             // different addresses and the total cap, not the per-source one, is what limits them.
             return "198.51." + std::to_string(i / 250) + "." + std::to_string(i % 250);
         },
         "203.0.113.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetLoginGate gate("TEST");
        std::vector<std::shared_ptr<FakeConnection>> strangers;
        for (uint32_t i = 0; i < 200; ++i) {
            strangers.push_back(from(100 + i, c.stranger(i)));
            gate.admit(strangers.back(), 10.0);
        }
        // An upper bound, not an equality: when the strangers share one address, the per-source
        // cap stops them below the total.
        EXPECT_LE(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS);
        auto player = from(7, c.player);
        gate.admit(player, 10.0);
        ASSERT_TRUE(player->is_open()) << player->close_reason();
        // More strangers after the player's login came in do not push it out.
        player->inbox.push_back(login("TEST", TOKEN_B));
        // The player's login is still in its inbox at this point, so the gate has to respect a
        // message that take_arrivals has not handed over yet.
        for (uint32_t i = 0; i < 200; ++i) gate.admit(from(400 + i, c.stranger(i)), 10.0);
        std::vector<NetLoginGate::Arrival> arrivals = gate.take_arrivals();
        ASSERT_EQ(arrivals.size(), 1u);
        // The lobby flag is false, which would refuse a new player, so this admission rests on
        // TOKEN_B alone; it is the second token in the list and therefore names slot 1.
        const std::optional<NetLoginGate::Admission> admitted =
            gate.decide(std::move(arrivals[0]), seats({TOKEN_A, TOKEN_B}), false);
        ASSERT_TRUE(admitted.has_value());
        EXPECT_EQ(admitted->slot, 1);
    }
}

TEST(NetLoginGate, PastACapTheOldestSilentConnectionMakesWay) {
    // Per source: the newcomer's own oldest goes, the other sources keep theirs.
    {
        NetLoginGate gate("TEST");
        auto other = from(2, "192.0.2.1");
        gate.admit(other, 10.0);
        std::vector<std::shared_ptr<FakeConnection>> same;
        // The bound is inclusive on purpose: it makes one connection more than the cap, so the
        // last admit is the one that pushes out same[0].
        for (uint32_t i = 0; i <= NetLoginGate::MAX_PENDING_PER_SOURCE; ++i) {
            same.push_back(from(10 + i, "192.0.2.2"));
            gate.admit(same.back(), 10.0);
        }
        EXPECT_TRUE(same[0]->is_closed());
        EXPECT_EQ(same[0]->close_reason(), NetLoginGate::CLOSE_MADE_WAY);
        for (size_t i = 1; i < same.size(); ++i) EXPECT_TRUE(same[i]->is_open()) << i;
        EXPECT_TRUE(other->is_open());
        // The full quota of the crowded source plus the single connection of the other one.
        EXPECT_EQ(gate.waiting(), 1 + NetLoginGate::MAX_PENDING_PER_SOURCE);
    }
    // In all: the oldest of the source that holds the most goes.
    {
        NetLoginGate gate("TEST");
        std::vector<std::shared_ptr<FakeConnection>> few;
        std::vector<std::shared_ptr<FakeConnection>> most;
        uint32_t peer = 2;
        // Fills all but three places with sources of one connection each. Adding 3 on the left
        // avoids a subtraction on an unsigned limit.
        for (uint32_t i = 0; i + 3 < NetLoginGate::MAX_PENDING_LOGINS; ++i) {
            few.push_back(from(peer++, "10.1.0." + std::to_string(i)));
            gate.admit(few.back(), 10.0);
        }
        // These three take the last places and make their source the largest, three against one,
        // so there is a single right answer to who must go.
        for (int i = 0; i < 3; ++i) {
            most.push_back(from(peer++, "10.2.0.1"));
            gate.admit(most.back(), 10.0);
        }
        ASSERT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS);
        // The newcomer's source holds nothing yet, so its own quota cannot be the reason for a
        // closure; the total cap is.
        auto newcomer = from(peer++, "10.3.0.1");
        gate.admit(newcomer, 10.0);
        EXPECT_TRUE(newcomer->is_open());
        EXPECT_TRUE(most[0]->is_closed());
        EXPECT_TRUE(most[1]->is_open() && most[2]->is_open());
        for (const auto& connection : few) EXPECT_TRUE(connection->is_open());
        EXPECT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS);
    }
    // A connection whose first message came is never the one that goes.
    {
        NetLoginGate gate("TEST");
        auto sent = from(2, "192.0.2.2");
        // The login is there before admit. As the oldest of its source it would otherwise be the
        // first to go when three times the quota follows from the same address.
        sent->inbox.push_back(login("TEST"));
        gate.admit(sent, 10.0);
        for (uint32_t i = 0; i < 3 * NetLoginGate::MAX_PENDING_PER_SOURCE; ++i)
            gate.admit(from(10 + i, "192.0.2.2"), 10.0);
        EXPECT_TRUE(sent->is_open());
        std::vector<NetLoginGate::Arrival> arrivals = gate.take_arrivals();
        ASSERT_EQ(arrivals.size(), 1u);
        EXPECT_EQ(arrivals[0].connection, sent);
    }
}

// The "from" parameter counts when the peer is on the loopback, in any place of the query and with
// a network prefix kept as it stands. A missing or empty value, a longer parameter name ending in
// "from", escaped markup and an address with too many groups all fall back to the peer's own
// address.
TEST(NetLoginGate, ASourceIsTheAddressTheGatewayPassedOnElseThePeers) {
    const struct Case {
        const char* target;
        const char* source;
    } cases[] = {
        {"/ws?code=TEST&v=2&from=203.0.113.5", "203.0.113.5"},
        {"/ws?from=2001:db8:1:2::/64&code=TEST", "2001:db8:1:2::/64"},
        {"/ws?code=TEST&v=2", "127.0.0.1"},
        {"/ws", "127.0.0.1"},
        {"/ws?code=TEST&from=", "127.0.0.1"},
        {"/ws?code=TEST&xfrom=203.0.113.5", "127.0.0.1"},
        {"/ws?code=TEST&from=%3Cscript%3E", "127.0.0.1"},
        {"/ws?code=TEST&from=2001:0db8:0000:0000:0000:0000:0000:0001:2001:0db8:0000:0000:0000:0001",
         "127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(NetLoginGate::source_of(*from(2, "127.0.0.1", c.target)), c.source);
    }
    // A peer that reaches the room from another machine is counted by its own address.
    EXPECT_EQ(NetLoginGate::source_of(*from(2, "198.51.100.7", "/ws?code=TEST&from=203.0.113.5")),
              "198.51.100.7");
    // The IPv6 loopback is treated like the IPv4 one.
    EXPECT_EQ(NetLoginGate::source_of(*from(2, "::1", "/ws?code=TEST&from=203.0.113.5")),
              "203.0.113.5");
}

TEST(NetLoginGate, RefusesWithTheKeyOfTheFirstFailedCheckAndClosesOnceAnswered) {
    struct Case {
        const char* what;
        Bytes message;
        std::vector<std::string> tokens;
        bool lobby;
        const char* key;
    };
    // It names the right room, so with free seats the version is the only thing that can be
    // refused.
    const Bytes version_one =
        NetSession::frame(NetSession::Endpoint::LOGIN,
                          NetProtocol::serialize(Dictionary{{"v", 1}, {"room", "TEST"}}));
    // Several rows fail more than one check to pin the order. For example, login("ABCD") with
    // {TOKEN_A} has both a wrong room and no free seat, and must get the room's key. In the last
    // row a seat is free, so the running level is the reason.
    const Case cases[] = {
        {"wrong version", version_one, {"", ""}, true, NetProtocol::ERROR_VERSION},
        {"no dictionary",
         NetSession::frame(NetSession::Endpoint::LOGIN, Bytes{1, 2, 3}),
         {"", ""},
         true,
         NetProtocol::ERROR_VERSION},
        {"version before room", version_one, {TOKEN_A}, false, NetProtocol::ERROR_VERSION},
        {"wrong room", login("ABCD"), {"", ""}, true, NetProtocol::ERROR_ROOM},
        {"room before seats", login("ABCD"), {TOKEN_A}, true, NetProtocol::ERROR_ROOM},
        {"full room", login("TEST"), {TOKEN_A, TOKEN_B}, true, NetProtocol::ERROR_FULL},
        {"unknown token in a full room",
         login("TEST", std::string(24, 'c')),
         {TOKEN_A},
         true,
         NetProtocol::ERROR_FULL},
        {"new player in game", login("TEST"), {TOKEN_A, ""}, false, NetProtocol::ERROR_IN_GAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Door door(c.message);
        EXPECT_FALSE(door.decide(seats(c.tokens), c.lobby).has_value());
        // reply_of wants exactly one message, so a login failing two checks must still get a
        // single refusal.
        const std::optional<NetLogin::Reply> reply = reply_of(*door.connection);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->error, c.key);
        EXPECT_TRUE(log.contains(std::string("peer 7 refused: ") + c.key));
        // The reply went out first; the connection holds no place among the waiting ones.
        EXPECT_TRUE(door.connection->is_closed());
        EXPECT_EQ(door.connection->close_reason(), NetLoginGate::CLOSE_REFUSED);
        EXPECT_EQ(door.gate.waiting(), 0u);
    }
}

// Door expects an arrival for each of these, even for the empty message: take_arrivals does not
// judge what came, and decide is where it is turned away.
TEST(NetLoginGate, AFirstMessageThatIsNoLoginClosesTheConnection) {
    for (const Bytes& message :
         {Bytes{}, Bytes{42}, NetSession::frame(NetSession::Endpoint::C_CONTROL, Bytes{1})}) {
        Door door(message);
        EXPECT_FALSE(door.decide(seats({"", ""})).has_value());
        EXPECT_TRUE(door.connection->is_closed());
        EXPECT_EQ(door.connection->close_reason(), "a login was expected");
        EXPECT_EQ(door.gate.waiting(), 0u);
    }
}

TEST(NetLoginGate, ATokenFindsItsSlotInAnyPhaseAndAnyOtherLoginTheFirstFreeOne) {
    struct Case {
        const char* what;
        std::string token;
        std::vector<std::string> tokens;
        bool lobby;
        int slot;
        // True where the token already names a slot and must be kept; false where the gate has to
        // make a new one.
        bool same_token;
    };
    // A token is matched before the lobby flag matters, so TOKEN_A gets slot 0 back while lobby is
    // false. A well-formed token that matches no slot is handled like no token: it gets the free
    // slot 1 and a new token.
    const Case cases[] = {
        {"first player", "", {"", ""}, true, 0, false},
        {"second player", "", {TOKEN_A, ""}, true, 1, false},
        {"a freed seat first", "", {"", TOKEN_B}, true, 0, false},
        {"back to its slot", TOKEN_B, {TOKEN_A, TOKEN_B}, true, 1, true},
        {"back during the level", TOKEN_A, {TOKEN_A, ""}, false, 0, true},
        {"a token naming no slot", std::string(24, 'c'), {TOKEN_A, ""}, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Door door(login("TEST", c.token));
        const std::optional<NetLoginGate::Admission> admitted =
            door.decide(seats(c.tokens), c.lobby);
        ASSERT_TRUE(admitted.has_value());
        EXPECT_EQ(admitted->slot, c.slot);
        EXPECT_EQ(admitted->connection, door.connection);
        if (c.same_token) {
            EXPECT_EQ(admitted->token, c.token);
        } else {
            EXPECT_TRUE(NetLogin::is_token(admitted->token));
            EXPECT_NE(admitted->token, c.tokens[static_cast<size_t>(c.slot)]);
        }
        const std::optional<NetLogin::Reply> reply = reply_of(*door.connection);
        ASSERT_TRUE(reply.has_value());
        EXPECT_TRUE(reply->ok);
        EXPECT_EQ(reply->slot, c.slot);
        EXPECT_EQ(reply->token, admitted->token);
        EXPECT_EQ(reply->room, "TEST");
        // Door admitted it with 10 seconds; a negative value here means the login's limit was
        // lifted, without which an admitted player would be cut off.
        EXPECT_EQ(door.connection->expiry_seconds, -1.0) << "its time no longer runs";
        EXPECT_EQ(door.gate.waiting(), 0u);
    }
}

TEST(NetLoginGate, AnAdmissionCarriesTheClampedWidthAndOnlyTheSlotOptions) {
    struct Case {
        double width;
        double kept;
    };
    for (const Case& c :
         {Case{480.0, 480.0}, Case{10000.0, NetLoginGate::MAX_SLOT_WIDTH}, Case{0.0, 0.0}}) {
        SCOPED_TRACE(c.width);
        Door door(login("TEST", "", c.width,
                        Dictionary{{"screen_bomb_on_respawn", true}, {"music_volume", 3}}));
        const std::optional<NetLoginGate::Admission> admitted = door.decide(seats({""}));
        ASSERT_TRUE(admitted.has_value());
        // A width past the limit is cut to it, not refused, and 0 is kept as it is.
        EXPECT_EQ(admitted->width, c.kept);
        EXPECT_EQ(admitted->options, (Dictionary{{"screen_bomb_on_respawn", true}}));
    }
}

TEST(NetLoginGate, ALoginWhoseReplyCannotBeSentTakesNothing) {
    Door door(login("TEST"));
    // Set after Door has taken the arrival and before decide, which is the step that sends the
    // reply. The login is valid and both seats are free, so the failed send is the sole reason for
    // getting no admission.
    door.connection->sends_fail = true;
    EXPECT_FALSE(door.decide(seats({"", ""})).has_value());
    EXPECT_EQ(door.gate.waiting(), 0u);
}

TEST(NetLoginGate, ClosingClosesEveryWaitingConnectionWithTheReason) {
    NetLoginGate gate("TEST");
    auto silent = from(2, "192.0.2.1");
    auto other = from(3, "192.0.2.2");
    gate.admit(silent, 10.0);
    gate.admit(other, 10.0);
    EXPECT_FALSE(gate.all_closed());
    gate.close("room shutting down");
    // Asked before clear, while the gate still holds the connections it has closed.
    EXPECT_TRUE(gate.all_closed());
    EXPECT_EQ(silent->close_reason(), "room shutting down");
    EXPECT_EQ(other->close_reason(), "room shutting down");
    gate.clear();
    EXPECT_EQ(gate.waiting(), 0u);
}

TEST(NetLoginGate, TokensAreFreshLowerCaseHexOfTheProtocolsLength) {
    const std::string a = NetLoginGate::new_token();
    const std::string b = NetLoginGate::new_token();
    EXPECT_EQ(a.size(), NetLogin::TOKEN_LENGTH);
    EXPECT_TRUE(NetLogin::is_token(a));
    EXPECT_NE(a, b);
}

TEST(NetLoginGate, ListensOnThePortItIsGivenOrTheSystemsChoice) {
    NetLoginGate gate("TEST");
    EXPECT_EQ(gate.port(), 0);
    std::string error;
    // Port 0 asks the system for a free port, so the test does not depend on a fixed one; port()
    // then tells which it was.
    ASSERT_TRUE(gate.listen(0, &error)) << error;
    EXPECT_GT(gate.port(), 0);
    NetLoginGate second("TEST");
    // The first gate still holds this port, so the second must fail, give a reason and go on
    // reporting port 0.
    EXPECT_FALSE(second.listen(gate.port(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(second.port(), 0);
}

}  // namespace
}  // namespace tarvik::testing
