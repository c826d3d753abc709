// NetRoomPeers: established connections kept with the session, what a drop does to them, the
// frame's delivery of their messages (peer order, a peer dropped or the room closed meanwhile)
// and closing them all.
#include "game/net/net_room_peers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_connection.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"

namespace tarvik::testing {
namespace {

// Notes every input packet the session hands the room, by peer and its first byte.
class RecordingServer : public NetServer {
public:
    explicit RecordingServer(NetSession* session) : NetServer(session, "TEST", 2) {}
    void on_inputs(uint32_t peer, const uint8_t* data, size_t size) override {
        got.emplace_back(peer, size > 0 ? data[0] : 0);
        if (on_message) on_message(peer);
    }
    std::vector<std::pair<uint32_t, int>> got;
    std::function<void(uint32_t)> on_message;
};

Bytes inputs(uint8_t marker) {
    return NetSession::frame(NetSession::Endpoint::C_INPUTS, Bytes{marker});
}

struct Room {
    Room() : server(std::make_unique<RecordingServer>(&session)), peers(&session) {
        session.server = server.get();
    }
    std::shared_ptr<FakeConnection> attach(uint32_t peer, std::vector<uint8_t> markers = {}) {
        auto connection = FakeConnection::make(peer);
        for (uint8_t m : markers) connection->inbox.push_back(inputs(m));
        peers.attach(peer, connection);
        return connection;
    }

    NetSession session;
    std::unique_ptr<RecordingServer> server;
    NetRoomPeers peers;
};

TEST(NetRoomPeers, APeerIsTheSessionsWhileAttachedAndADropClosesAndForgetsIt) {
    Room room;
    auto a = room.attach(2);
    EXPECT_EQ(room.session.peer(2), a.get());
    EXPECT_TRUE(room.peers.is_open(2));
    room.peers.drop(2, "left");
    EXPECT_EQ(a->close_reason(), "left");
    EXPECT_EQ(room.session.peer(2), nullptr);
    EXPECT_FALSE(room.peers.is_open(2));

    // A connection that closed by itself keeps its own reason.
    auto b = room.attach(3);
    b->drop_by_peer();
    EXPECT_FALSE(room.peers.is_open(3));
    room.peers.drop(3, "left");
    EXPECT_EQ(b->closes, 0);
    EXPECT_EQ(room.session.peer(3), nullptr);
}

TEST(NetRoomPeers, DeliversEveryMessageToTheSessionPeerByPeerInOrder) {
    Room room;
    room.attach(3, {30, 31});
    room.attach(2, {20, 21, 22});
    room.peers.deliver([] { return false; });
    EXPECT_EQ(room.server->got,
              (std::vector<std::pair<uint32_t, int>>{{2, 20}, {2, 21}, {2, 22}, {3, 30}, {3, 31}}));
}

TEST(NetRoomPeers, APeerDroppedMeanwhileIsSkippedAndAClosedRoomEndsTheRound) {
    Room room;
    auto replaced = room.attach(3, {30, 31});
    room.attach(2, {20, 21});
    auto leaving = room.attach(4, {40, 41});
    // A message of peer 2 drops peer 3 (a newer connection took its slot); peer 4's first
    // message drops peer 4 itself.
    room.server->on_message = [&](uint32_t peer) {
        if (peer == 2) room.peers.drop(3, NetServer::CLOSE_REPLACED);
        if (peer == 4) room.peers.drop(4, "left");
    };
    room.peers.deliver([] { return false; });
    EXPECT_EQ(room.server->got, (std::vector<std::pair<uint32_t, int>>{{2, 20}, {2, 21}, {4, 40}}));
    EXPECT_EQ(replaced->inbox.size(), 2u) << "nothing of it was taken";
    EXPECT_EQ(leaving->inbox.size(), 1u);

    room.server->got.clear();
    room.server->on_message = nullptr;
    room.attach(5, {50, 51});
    room.attach(6, {60});
    bool closed = false;
    room.server->on_message = [&](uint32_t) { closed = true; };
    room.peers.deliver([&] { return closed; });
    EXPECT_EQ(room.server->got, (std::vector<std::pair<uint32_t, int>>{{5, 50}}));
}

TEST(NetRoomPeers, ClosingAllClosesEachWithTheReasonAndClearingDetachesThem) {
    Room room;
    auto a = room.attach(2);
    auto b = room.attach(3);
    EXPECT_FALSE(room.peers.all_closed());
    room.peers.close_all("room closed");
    EXPECT_TRUE(room.peers.all_closed());
    EXPECT_EQ(a->close_reason(), "room closed");
    EXPECT_EQ(b->close_reason(), "room closed");
    room.peers.clear();
    EXPECT_EQ(room.session.peer(2), nullptr);
    EXPECT_EQ(room.session.peer(3), nullptr);
}

}  // namespace
}  // namespace tarvik::testing
