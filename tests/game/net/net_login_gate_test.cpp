// NetLoginGate: connections waiting for their login (the time they are given, the cap), the checks
// of a login in their order with the key of each refusal, seats by token and the first free one,
// what an admission carries, and what becomes of refused, silent and closed connections.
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

const std::string TOKEN_A(24, 'a');
const std::string TOKEN_B(24, 'b');

std::vector<NetSlot> seats(std::vector<std::string> tokens) {
    std::vector<NetSlot> slots(tokens.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        slots[i].index = static_cast<int>(i);
        slots[i].token = tokens[i];
    }
    return slots;
}

Bytes login(const std::string& room, const std::string& token = "", double width = 480.0,
            Dictionary options = {}) {
    NetLogin::Request request;
    request.room = room;
    request.token = token;
    request.width = width;
    request.options = std::move(options);
    return NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_request(request));
}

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
        connection->inbox.push_back(std::move(message));
        gate.admit(connection, 10.0);
        std::vector<NetLoginGate::Arrival> arrivals = gate.take_arrivals();
        EXPECT_EQ(arrivals.size(), 1u);
        if (!arrivals.empty()) arrival = std::move(arrivals[0]);
    }
    std::optional<NetLoginGate::Admission> decide(const std::vector<NetSlot>& slots,
                                                  bool lobby = true) {
        return gate.decide(std::move(arrival), slots, lobby);
    }

    NetLoginGate gate{"TEST"};
    std::shared_ptr<FakeConnection> connection;
    NetLoginGate::Arrival arrival;
};

TEST(NetLoginGate, GivesEachConnectionItsTimeAndClosesOnePastTheCap) {
    NetLoginGate gate("TEST");
    std::vector<std::shared_ptr<FakeConnection>> waiting;
    for (uint32_t i = 0; i < NetLoginGate::MAX_PENDING_LOGINS; ++i) {
        waiting.push_back(FakeConnection::make(2 + i));
        gate.admit(waiting.back(), 0.3);
    }
    EXPECT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS);
    EXPECT_EQ(waiting[0]->expiry_seconds, 0.3);
    EXPECT_EQ(waiting[0]->expiry_reason, NetLoginGate::CLOSE_LOGIN_TIMEOUT);
    auto late = FakeConnection::make(99);
    gate.admit(late, 0.3);
    EXPECT_TRUE(late->is_closed());
    EXPECT_EQ(late->close_reason(), "too many logins at once");
    EXPECT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS);
    // Silent connections stay; one that closed is forgotten.
    EXPECT_TRUE(gate.take_arrivals().empty());
    waiting[5]->drop_by_peer();
    gate.take_arrivals();
    EXPECT_EQ(gate.waiting(), NetLoginGate::MAX_PENDING_LOGINS - 1);
}

TEST(NetLoginGate, RefusesWithTheKeyOfTheFirstFailedCheckAndHoldsTheConnectionToExpire) {
    struct Case {
        const char* what;
        Bytes message;
        std::vector<std::string> tokens;
        bool lobby;
        const char* key;
    };
    const Bytes version_one =
        NetSession::frame(NetSession::Endpoint::LOGIN,
                          NetProtocol::serialize(Dictionary{{"v", 1}, {"room", "TEST"}}));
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
        const std::optional<NetLogin::Reply> reply = reply_of(*door.connection);
        ASSERT_TRUE(reply.has_value());
        EXPECT_FALSE(reply->ok);
        EXPECT_EQ(reply->error, c.key);
        EXPECT_TRUE(log.contains(std::string("peer 7 refused: ") + c.key));
        // Left incomplete: it waits for its expiry, and what it sends meanwhile is dropped.
        EXPECT_TRUE(door.connection->is_open());
        EXPECT_EQ(door.connection->expiry_seconds, 10.0);
        EXPECT_EQ(door.gate.waiting(), 1u);
        door.connection->inbox.push_back(login("TEST"));
        EXPECT_TRUE(door.gate.take_arrivals().empty());
        EXPECT_TRUE(door.connection->inbox.empty());
    }
}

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
        bool same_token;
    };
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
        EXPECT_EQ(admitted->width, c.kept);
        EXPECT_EQ(admitted->options, (Dictionary{{"screen_bomb_on_respawn", true}}));
    }
}

TEST(NetLoginGate, ALoginWhoseReplyCannotBeSentTakesNothing) {
    Door door(login("TEST"));
    door.connection->sends_fail = true;
    EXPECT_FALSE(door.decide(seats({"", ""})).has_value());
    EXPECT_EQ(door.gate.waiting(), 0u);
}

TEST(NetLoginGate, ClosingClosesEveryWaitingConnectionWithTheReason) {
    auto silent = FakeConnection::make(2);
    Door refused(login("ABCD"));
    refused.decide(seats({""}));
    refused.gate.admit(silent, 10.0);
    EXPECT_FALSE(refused.gate.all_closed());
    refused.gate.close("room shutting down");
    EXPECT_TRUE(refused.gate.all_closed());
    EXPECT_EQ(silent->close_reason(), "room shutting down");
    EXPECT_EQ(refused.connection->close_reason(), "room shutting down");
    refused.gate.clear();
    EXPECT_EQ(refused.gate.waiting(), 0u);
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
    ASSERT_TRUE(gate.listen(0, &error)) << error;
    EXPECT_GT(gate.port(), 0);
    NetLoginGate second("TEST");
    EXPECT_FALSE(second.listen(gate.port(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(second.port(), 0);
}

}  // namespace
}  // namespace tarvik::testing
