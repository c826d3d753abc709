/*
 * Checks WebSocket connections end to end over loopback: delivery, byte counts, size and queue
 * caps, closing, expiry and failed connects. Most tests open a Link and drive both of its ends
 * from the test's own thread, where pump_until keeps polling until the awaited state shows. Two
 * tests also put plain Asio listeners on the reactor's context, so the same polling runs their
 * handlers, and one uses a blocking Beast client on a second thread. Close reasons are compared
 * word for word, so changing a message in the engine means changing it here.
 */
#include "engine/net/websocket.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <string>
#include <thread>

#include "engine/net/beast/net_reactor.h"
#include "net_test_support.h"

namespace tarvik {
namespace {

using net_test::Link;
using net_test::pump_until;

// Byte i is seed + 7i, cut to its low eight bits: seed 3 gives 3, 10, 17 and so on. A lost,
// swapped or shifted byte therefore shows up when messages are compared.
Bytes message_of(size_t size, uint8_t seed = 1) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(seed + i * 7);
    return data;
}

TEST(WebSocket, EchoesBinaryMessagesBothWaysAndCountsTheirBytes) {
    Link link;
    ASSERT_TRUE(link.peer);
    EXPECT_EQ(link.peer->request_target(), "/ws?code=ABCD&v=2");
    // Ids given to clients start at 2, so the first connection has 2 and the one opened at the end
    // of this test has 3.
    EXPECT_EQ(link.peer->peer_id(), 2u);
    EXPECT_EQ(link.peer->remote_address(), "127.0.0.1");

    const Bytes hello = message_of(300, 3);
    const Bytes zeros(10, 0);
    ASSERT_TRUE(link.client->send(hello));
    ASSERT_TRUE(link.client->send(zeros));
    // One poll may bring in both messages, so the condition drains the connection on each round
    // rather than taking one message at a time.
    Bytes got;
    std::vector<Bytes> at_server;
    ASSERT_TRUE(pump_until([&] {
        while (link.peer->receive(got)) at_server.push_back(got);
        return at_server.size() == 2;
    }));
    EXPECT_EQ(at_server[0], hello);
    EXPECT_EQ(at_server[1], zeros);
    ASSERT_TRUE(link.peer->send(at_server[0]));
    ASSERT_TRUE(pump_until([&] { return link.client->receive(got); }));
    EXPECT_EQ(got, hello);
    // The counts cover message bytes without frame headers: 300 + 10 = 310 towards the server, and
    // 300 back, since only the first message is echoed.
    EXPECT_EQ(link.client->bytes_sent(), 310u);
    EXPECT_EQ(link.peer->bytes_received(), 310u);
    EXPECT_EQ(link.server->bytes_received(), 310u);
    EXPECT_EQ(link.server->bytes_sent(), 300u);

    // A second peer gets the next id; ids are never handed out twice.
    auto second = WebSocketClient::connect(
        "ws://127.0.0.1:" + std::to_string(link.server->port()) + "/", 5.0);
    std::shared_ptr<WebSocketConnection> second_peer;
    // accept() gives null while no client is waiting; polling stops at the first handle, so a
    // later call cannot overwrite it.
    ASSERT_TRUE(pump_until([&] { return (second_peer = link.server->accept()) != nullptr; }));
    EXPECT_EQ(second_peer->peer_id(), 3u);
}

TEST(WebSocket, AMessageOverTheCapDropsThePeerWithItsReason) {
    // The sender may queue 1 MiB, so its own output cap does not get in the way and it is the
    // receiver's cap on incoming messages that decides.
    WebSocketLimits generous = WebSocketLimits::client();
    generous.max_queued_out_bytes = 1 << 20;
    Link link(WebSocketLimits::server(), generous);
    ASSERT_TRUE(link.peer);
    Bytes got;
    ASSERT_TRUE(link.client->send(message_of(65536)));
    ASSERT_TRUE(pump_until([&] { return link.peer->receive(got); }));
    EXPECT_EQ(got.size(), 65536u);

    // One byte past the largest size accepted above. The send itself succeeds, because the refusal
    // comes from the receiving end and reaches the sender as the close reason.
    ASSERT_TRUE(link.client->send(message_of(65537)));
    ASSERT_TRUE(pump_until([&] { return link.peer->is_closed() && link.client->is_closed(); }));
    EXPECT_EQ(link.peer->close_reason(), "message too large");
    EXPECT_EQ(link.client->close_reason(), "message too large");
    // No part of the oversized message is handed out.
    EXPECT_FALSE(link.peer->receive(got));
}

TEST(WebSocket, APeerThatNeverReadsIsDroppedPastTheOutputCap) {
    WebSocketLimits stalled = WebSocketLimits::client();
    stalled.max_queued_in_bytes = 1;  // reads one message, then leaves the rest in the kernel
    Link link(WebSocketLimits::server(), stalled);
    ASSERT_TRUE(link.peer);
    const Bytes chunk = message_of(60000);
    bool refused = false;
    // The system's buffers have to fill before the queue starts to grow, so it takes many sends.
    // The bound, 4000 times 60000 bytes or 240 MB, ends the loop if no send is ever refused.
    for (int i = 0; i < 4000 && !refused; ++i) {
        refused = !link.peer->send(chunk);
        // Checked after the refused send as well: a message that would pass the cap must not be
        // queued first and counted later.
        EXPECT_LE(link.peer->queued_out_bytes(), WebSocketLimits::server().max_queued_out_bytes);
        NetPoll::poll();
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(link.peer->close_reason(), "output queue full");
    EXPECT_FALSE(link.peer->send(chunk));
    // The refusal gives the reason at once, but reaching the closed state may take further polls.
    ASSERT_TRUE(pump_until([&] { return link.peer->is_closed(); }));
}

// What the kernel has taken but cannot send to a peer that stopped reading is backlog too: the
// room's skip rule must see it long before its own queue grows.
TEST(WebSocket, TheBacklogCountsWhatTheSystemHasNotSentYet) {
    WebSocketLimits stalled = WebSocketLimits::client();
    stalled.max_queued_in_bytes = 1;
    Link link(WebSocketLimits::server(), stalled);
    ASSERT_TRUE(link.peer);
    const Bytes chunk = message_of(16000);
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(link.peer->send(chunk)) << link.peer->close_reason();
        // The result is ignored on purpose: once the system takes no more, the queue stays filled
        // and the wait just runs out its 20 rounds. In all, 64 times 16000 is 1,024,000 bytes.
        pump_until([&] { return link.peer->queued_out_bytes() == 0; }, 20);
    }
    EXPECT_GE(link.peer->backlog_bytes(), link.peer->queued_out_bytes());
    // Backlog less queue leaves the part the system holds, which must be above 65536 bytes.
    EXPECT_GT(link.peer->backlog_bytes() - link.peer->queued_out_bytes(), 64u * 1024u)
        << "the kernel holds a good part of the megabyte the peer did not read";
}

#if defined(__linux__)
// Held messages wait in the system (its backlog) until released, then leave at once and arrive
// as the messages they were, whether the release comes after the last was written or while it
// still waits in the queue.
TEST(WebSocket, HeldSendsLeaveTogetherOnceReleased) {
    Link link;
    ASSERT_TRUE(link.peer);
    const Bytes events = message_of(40, 5);
    const Bytes snapshot = message_of(700, 9);
    // Both passes share one link, so each must end with its two messages received and nothing left
    // over for the next.
    for (const bool release_early : {false, true}) {
        SCOPED_TRACE(release_early ? "released with a message still queued" : "released after");
        link.peer->hold_sends();
        ASSERT_TRUE(link.peer->send(events));
        ASSERT_TRUE(link.peer->send(snapshot));
        if (release_early) link.peer->release_sends();
        ASSERT_TRUE(pump_until([&] { return link.peer->queued_out_bytes() == 0; }));
        if (!release_early) {
            // At least 40 + 700 = 740 bytes; a lower bound, since frame headers may be counted
            // too.
            EXPECT_GE(link.peer->backlog_bytes(), events.size() + snapshot.size())
                << "the system holds both until the release";
            link.peer->release_sends();
        }
        // After a late release no poll comes in between, so the release itself has to let the
        // bytes go.
        EXPECT_EQ(link.peer->backlog_bytes(), 0u) << "nothing is held past the release";
        std::vector<Bytes> got;
        Bytes message;
        ASSERT_TRUE(pump_until([&] {
            while (link.client->receive(message)) got.push_back(message);
            return got.size() >= 2;
        }));
        // The wait accepts two or more, so a surplus message fails here with its count instead of
        // running out the rounds.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0], events);
        EXPECT_EQ(got[1], snapshot);
    }
}
#endif

// The game's peers speak binary messages only: a text frame is no message of theirs.
TEST(WebSocket, ATextFrameDropsThePeerAsUnsupportedData) {
    auto server = WebSocketServer::create();
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    const int port = server->port();
    // A client that is not ours, on a thread of its own, sends one text frame and reads to the
    // close.
    int close_code = -1;
    // The handshake blocks until the server answers, so it needs a thread of its own while the
    // test polls the server. The port is copied in; close_code is shared without a lock and is
    // read only after the join.
    std::thread stranger([port, &close_code] {
        namespace asio = boost::asio;
        namespace websocket = boost::beast::websocket;
        asio::io_context io;
        websocket::stream<asio::ip::tcp::socket> ws(io);
        boost::beast::error_code ec;
        ws.next_layer().connect(
            {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
        if (!ec) ws.handshake("127.0.0.1", "/ws?code=ABCD&v=2", ec);
        if (ec) return;
        ws.text(true);
        // The temporary string lives to the end of this statement, and the write blocks until it
        // is done, so the buffer stays valid.
        ws.write(asio::buffer(std::string("{\"v\": 2}")), ec);
        boost::beast::flat_buffer buffer;
        while (!ec) ws.read(buffer, ec);
        // Set only when a close frame arrived; a failed connect or a cut connection leaves -1.
        if (ec == websocket::error::closed) close_code = ws.reason().code;
    });
    std::shared_ptr<WebSocketConnection> peer;
    Bytes got;
    // Kept in a variable rather than asserted here: a failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the program. The assertions therefore wait
    // until after the join.
    const bool closed = pump_until([&] {
        if (!peer) peer = server->accept();
        if (peer) peer->receive(got);
        return peer && peer->is_closed();
    });
    // Whatever happened, the stranger's read ends before it is joined.
    if (peer && !closed) {
        peer->close("test over");
        pump_until([&] { return peer->is_closed(); });
    }
    server.reset();
    stranger.join();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(got.empty()) << "the text never reads as a message";
    EXPECT_EQ(peer->close_reason(), "text frames are not accepted");
    // 1003 is the WebSocket protocol's close code for data of a type the receiver cannot accept.
    EXPECT_EQ(close_code, 1003);
}

TEST(WebSocket, CloseSendsWhatIsQueuedThenTheReason) {
    Link link;
    ASSERT_TRUE(link.peer);
    const Bytes refusal = message_of(40, 9);
    ASSERT_TRUE(link.peer->send(refusal));
    link.peer->close("room full");
    // close() shuts the door to new messages at once, though the one queued before it still goes
    // out.
    EXPECT_FALSE(link.peer->send(refusal));
    ASSERT_TRUE(pump_until([&] { return link.client->is_closed() && link.peer->is_closed(); }));
    Bytes got;
    // A message that arrived before the close can still be taken from a closed connection.
    ASSERT_TRUE(link.client->receive(got));
    EXPECT_EQ(got, refusal);
    EXPECT_EQ(link.client->close_reason(), "room full");
    EXPECT_EQ(link.peer->close_reason(), "room full");
}

TEST(WebSocket, ReleasingAHandleClosesTheConnection) {
    Link link;
    ASSERT_TRUE(link.peer);
    // This drops the test's only handle to the client; the server's end learns of it through the
    // close reason.
    link.client.reset();
    ASSERT_TRUE(pump_until([&] { return link.peer->is_closed(); }));
    EXPECT_EQ(link.peer->close_reason(), "connection released");
}

TEST(WebSocket, AnExpiryNotCancelledClosesWithItsReason) {
    Link link;
    ASSERT_TRUE(link.peer);
    link.peer->expire_after(0.05, "login time-out");
    ASSERT_TRUE(pump_until([&] { return link.client->is_closed(); }));
    EXPECT_EQ(link.client->close_reason(), "login time-out");

    Link kept;
    ASSERT_TRUE(kept.peer);
    kept.peer->expire_after(0.05, "login time-out");
    // Cancelled with no poll in between, so the timer gets no chance to fire.
    kept.peer->cancel_expiry();
    // A message sent after the expiry would have fired still arrives on an open connection.
    kept.peer->expire_after(30.0, "login time-out");
    kept.peer->cancel_expiry();
    ASSERT_TRUE(kept.peer->send(message_of(5)));
    Bytes got;
    ASSERT_TRUE(pump_until([&] { return kept.client->receive(got); }));
    EXPECT_TRUE(kept.client->is_open());
}

TEST(WebSocket, AClientThatCannotConnectEndsClosedWithAReason) {
    // A listener that accepts the TCP connection and never answers the upgrade.
    namespace asio = boost::asio;
    // The system completes TCP connections for a listening socket without any accept call, so a
    // client gets connected here and then waits in vain for its upgrade answer.
    asio::ip::tcp::acceptor mute(NetReactor::context(),
                                 asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int mute_port = mute.local_endpoint().port();
    const struct Case {
        std::string url;
        double timeout;
    } cases[] = {
        {"ws://127.0.0.1:" + std::to_string(mute_port) + "/", 0.1},
        {"http://127.0.0.1/", 1.0},
        {"ws://:80/", 1.0},
        {"ws://127.0.0.1:99999/", 1.0},
        {"wss://127.0.0.1/", 1.0},
    };
    for (const Case& c : cases) {
        // connect() hands back a usable handle even for an address it cannot use; the failure
        // shows as a closed connection with a reason.
        auto client = WebSocketClient::connect(c.url, c.timeout);
        ASSERT_TRUE(pump_until([&] { return client->is_closed(); })) << c.url;
        EXPECT_FALSE(client->close_reason().empty()) << c.url;
        EXPECT_EQ(client->refusal_status(), 0) << c.url << ": no answer came";
        EXPECT_FALSE(client->send(message_of(3))) << c.url;
    }
    // The table asks only for some reason; this pins the exact words for a time-out.
    auto timed_out =
        WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(mute_port) + "/", 0.05);
    ASSERT_TRUE(pump_until([&] { return timed_out->is_closed(); }));
    EXPECT_EQ(timed_out->close_reason(), "connection time-out");
}

// A server that answers the upgrade with a plain HTTP answer (a gateway that knows no such
// room) has said something definite: the client hears which answer and why, on one line.
TEST(WebSocket, ARefusedUpgradeEndsWithTheAnswersStatusAndFirstLine) {
    namespace asio = boost::asio;
    asio::ip::tcp::acceptor refusing(
        NetReactor::context(), asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int port = refusing.local_endpoint().port();
    const struct Case {
        std::string body;
        std::string reason;
    } cases[] = {
        {"no room ABCD\n", "refused by the server (HTTP 404): no room ABCD"},
        {"first\r\nsecond\r\n", "refused by the server (HTTP 404): first"},
        {"", "refused by the server (HTTP 404)"},
    };
    for (const Case& c : cases) {
        auto client =
            WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(port) + "/ws", 5.0);
        // The handlers write to this socket and the locals below by reference, so each wait must
        // see its handler finish before the iteration ends.
        asio::ip::tcp::socket peer(NetReactor::context());
        bool accepted = false;
        refusing.async_accept(peer, [&](boost::system::error_code) { accepted = true; });
        ASSERT_TRUE(pump_until([&] { return accepted; }));
        asio::streambuf request;
        bool read = false;
        asio::async_read_until(peer, request, "\r\n\r\n",
                               [&](boost::system::error_code, size_t) { read = true; });
        ASSERT_TRUE(pump_until([&] { return read; }));
        // The length is taken from the body, so the empty case announces 0 and its reason ends
        // without a colon. In the second case the text is cut before the carriage return.
        const std::string answer =
            "HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(c.body.size()) +
            "\r\n\r\n" + c.body;
        asio::write(peer, asio::buffer(answer));
        ASSERT_TRUE(pump_until([&] { return client->is_closed(); }));
        EXPECT_EQ(client->close_reason(), c.reason);
        EXPECT_EQ(client->refusal_status(), 404);
    }
}

// Port 0 lets the system choose; port() then tells the second server which one is taken, and the
// first must stay alive to hold it.
TEST(WebSocket, ListeningOnAPortInUseFailsWithTheReason) {
    auto first = WebSocketServer::create();
    std::string error;
    ASSERT_TRUE(first->listen("127.0.0.1", 0, &error));
    auto second = WebSocketServer::create();
    EXPECT_FALSE(second->listen("127.0.0.1", first->port(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(second->listen("not an address", 0, &error));
}

}  // namespace
}  // namespace tarvik
