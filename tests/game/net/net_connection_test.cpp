// NetConnection against a fake room server on loopback: the login sent once the socket is
// open, the reply read before anything else, the server attached to the session only on
// acceptance, the loss reported once, and nothing read once the owner has ended.
#include "game/net/net_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::FakeRoomServer;

/// Takes the place of the client node behind the session: keeps every control array.
class ControlRecorder : public NetClient {
public:
    void on_control(const Array& message) override { controls.push_back(message); }
    // Messages stay in arrival order, so front() is the first one that reached the client.
    std::vector<Array> controls;
};

// Every test starts with the socket open and the login read by the server but not yet answered, so
// the test itself decides whether to accept, refuse or drop.
struct Connecting : ::testing::Test {
    void SetUp() override {
        session = graph.root()->add_child(std::make_unique<NetSession>());
        recorder = graph.root()->add_child(std::make_unique<ControlRecorder>());
        session->client = recorder;
        connection = std::make_unique<NetConnection>(session);
        // The callbacks are set before open(), because the pumping at the end of SetUp already
        // makes the connection ask for its login. The counter shows how often it asks.
        connection->login_request = [this] {
            ++requests;
            NetLogin::Request request;
            request.room = "ABCD";
            request.token = testing::TEST_TOKEN;
            return request;
        };
        connection->replied = [this](const NetLogin::Reply& reply) { replies.push_back(reply); };
        // The reason is copied out during the callback; the socket reference is not kept.
        connection->lost = [this](const WebSocketConnection& socket) {
            losses.push_back(socket.close_reason());
        };
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
        // login being there.
        ASSERT_TRUE(connection->open(server.url()));
        ASSERT_TRUE(pump_until([&] { return !server.logins.empty(); }));
    }
    // The connection goes first because its callbacks write to replies and losses, which are
    // declared after it and would otherwise be destroyed before it.
    void TearDown() override { connection.reset(); }

    // Client and server share one thread, so each round waits briefly and then advances both.
    // After 600 waits of 0.002 it gives up and returns false, so a missing event fails the test
    // and does not hang it.
    bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < 600; ++i) {
            if (done()) return true;
            NetPoll::wait(0.002);
            connection->poll();
            server.pump();
        }
        // The condition is checked once more, since the last round may have fulfilled it.
        return done();
    }
    // Runs a fixed number of rounds for checks that something does not happen, where there is no
    // condition to wait for.
    void pump(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            NetPoll::wait(0.002);
            connection->poll();
            server.pump();
        }
    }

    FakeRoomServer server;
    SceneGraph graph;
    NetSession* session = nullptr;
    ControlRecorder* recorder = nullptr;
    std::unique_ptr<NetConnection> connection;
    int requests = 0;
    std::vector<NetLogin::Reply> replies;
    std::vector<std::string> losses;
};

TEST_F(Connecting, SendsTheLoginOnceAndAttachesTheServerOnlyWhenItAccepts) {
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(server.logins.front().room, "ABCD");
    EXPECT_EQ(server.logins.front().token, testing::TEST_TOKEN);
    EXPECT_FALSE(connection->is_connected());
    EXPECT_EQ(session->peer(NetSession::SERVER_PEER), nullptr);

    // What comes before the reply is not the session's to handle.
    server.control(NetControl::lobby({"ABCD", {true}, "", false}));
    server.accept_login(1);
    ASSERT_TRUE(pump_until([&] { return !replies.empty(); }));
    EXPECT_TRUE(replies.front().ok);
    EXPECT_EQ(replies.front().slot, 1);
    EXPECT_TRUE(connection->is_connected());
    EXPECT_NE(session->peer(NetSession::SERVER_PEER), nullptr);
    EXPECT_TRUE(recorder->controls.empty());

    server.control(NetControl::start(7, 0));
    ASSERT_TRUE(pump_until([&] { return !recorder->controls.empty(); }));
    // With START at the front, the lobby message sent before the reply was not merely held back
    // and delivered late.
    EXPECT_EQ(NetControl::opcode(recorder->controls.front()), NetProtocol::Ctrl::START);
    pump(5);
    EXPECT_EQ(requests, 1) << "one login per socket";
    EXPECT_EQ(server.logins.size(), 1u);
}

TEST_F(Connecting, ARefusalAttachesNothing) {
    server.refuse_login(NetProtocol::ERROR_FULL);
    // A refusal arrives through the same callback as an acceptance; only its ok flag and error
    // differ.
    ASSERT_TRUE(pump_until([&] { return !replies.empty(); }));
    EXPECT_FALSE(replies.front().ok);
    EXPECT_EQ(replies.front().error, NetProtocol::ERROR_FULL);
    EXPECT_FALSE(connection->is_connected());
    EXPECT_EQ(session->peer(NetSession::SERVER_PEER), nullptr);
}

TEST_F(Connecting, ReportsTheLossOnceAndForgetsTheServer) {
    server.accept_login(0);
    ASSERT_TRUE(pump_until([&] { return connection->is_connected(); }));
    EXPECT_FALSE(connection->is_down());
    server.drop();
    ASSERT_TRUE(pump_until([&] { return !losses.empty(); }));
    // Ten more rounds give a second report time to appear; it would make the list longer than the
    // one entry expected.
    pump(10);
    EXPECT_EQ(losses, std::vector<std::string>{"dropped by the test"});
    EXPECT_TRUE(connection->is_down());
    EXPECT_FALSE(connection->is_connected());
    EXPECT_EQ(session->peer(NetSession::SERVER_PEER), nullptr);

    // A new socket is a new login, and a loss of its own.
    ASSERT_TRUE(connection->open(server.url()));
    // The server's list still holds the login from SetUp, so the new socket brings it to two.
    ASSERT_TRUE(pump_until([&] { return server.logins.size() == 2; }));
    // A drop from this side is reported through the same lost callback, with the reason given
    // here.
    connection->drop("dropped here");
    ASSERT_TRUE(pump_until([&] { return losses.size() == 2; }));
    EXPECT_EQ(losses.back(), "dropped here");
}

TEST_F(Connecting, ReadsNothingMoreOnceTheOwnerHasEnded) {
    bool wanted = true;
    connection->wanted = [&] { return wanted; };
    server.accept_login(0);
    ASSERT_TRUE(pump_until([&] { return connection->is_connected(); }));
    wanted = false;
    server.control(NetControl::start(7, 0));
    // The message was sent after the flag turned false; twenty rounds leave it ample time to
    // arrive, so an empty recorder means it was not handed on.
    pump(20);
    EXPECT_TRUE(recorder->controls.empty());
    // Closing forgets the socket at once: no loss to report.
    connection->close();
    pump(5);
    EXPECT_TRUE(losses.empty());
    EXPECT_TRUE(connection->is_down());
}

TEST(NetConnection, ASocketThatCannotStartIsRefusedAtOnce) {
    NetConnection connection(nullptr);
    // The address is not a WebSocket one, so open() fails before the null session could matter.
    EXPECT_FALSE(connection.open("http://127.0.0.1/"));
    EXPECT_TRUE(connection.is_down());
    EXPECT_FALSE(connection.is_connected());
}

}  // namespace
}  // namespace tarvik
