// What the room sends one client in a tick, between hold_sends() and release_sends(), leaves in
// one write to the system and arrives as the messages it was, in order, whatever the peer or the
// connection does meanwhile.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/websocket.h"
#include "net_test_support.h"

namespace tarvik {
namespace {

using net_test::Link;
using net_test::pump_until;

Bytes message_of(size_t size, uint8_t seed) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return data;
}

/// Takes messages from `connection` until `count` came or the rounds ran out.
std::vector<Bytes> receive_all(WebSocketConnection& connection, size_t count,
                               int max_rounds = 3000) {
    std::vector<Bytes> got;
    Bytes message;
    pump_until(
        [&] {
            while (connection.receive(message)) got.push_back(message);
            return got.size() >= count;
        },
        max_rounds);
    return got;
}

TEST(WebSocketHeldSends, ATicksMessagesLeaveInOneWriteAndArriveInOrder) {
    struct Case {
        const char* name;
        std::vector<size_t> sizes;
        /// A message too large for one frame is still being written when the hold begins.
        bool behind_a_large_message;
    };
    const Case cases[] = {
        {"events and a snapshot", {40, 370}, false},
        {"three messages", {40, 370, 700}, false},
        {"behind a large message still being written", {40, 370}, true},
    };
    Link link;
    ASSERT_TRUE(link.peer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> sent;
        if (c.behind_a_large_message) {
            sent.push_back(message_of(50000, 90));
            ASSERT_TRUE(link.peer->send(sent.back()));
        }
        const uint64_t writes_before = link.peer->system_writes();
        link.peer->hold_sends();
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            sent.push_back(message_of(c.sizes[i], static_cast<uint8_t>(i + 1)));
            ASSERT_TRUE(link.peer->send(sent.back()));
        }
        link.peer->release_sends();
        if (c.behind_a_large_message) {
            ASSERT_TRUE(pump_until([&] {
                return link.peer->queued_out_bytes() == 0 && link.peer->backlog_bytes() == 0;
            }));
        } else {
            // Nothing waits for a later poll: the tick's messages are on their way at once.
            EXPECT_EQ(link.peer->queued_out_bytes(), 0u);
            EXPECT_EQ(link.peer->backlog_bytes(), 0u);
        }
        EXPECT_EQ(link.peer->system_writes() - writes_before, 1u);
        EXPECT_EQ(receive_all(*link.client, sent.size()), sent);
    }
    // Unheld, each message is a write of its own, as soon as it is sent.
    const uint64_t writes_before = link.peer->system_writes();
    ASSERT_TRUE(link.peer->send(message_of(30, 7)));
    ASSERT_TRUE(link.peer->send(message_of(31, 8)));
    EXPECT_EQ(link.peer->system_writes() - writes_before, 2u);
    EXPECT_EQ(receive_all(*link.client, 2).size(), 2u);
}

// The frames are the protocol's own, whichever path wrote them: what a peer that is not ours
// reads off the socket is each message as one final binary frame.
TEST(WebSocketHeldSends, EachMessageIsOneFinalBinaryFrame) {
    WebSocketLimits quiet = WebSocketLimits::server();
    quiet.ping_interval_seconds = 60.0;  // no ping frame among the bytes read
    auto server = WebSocketServer::create(quiet);
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    // Up to Beast's write buffer: a larger message is Beast's to cut into fragments.
    const std::vector<size_t> sizes = {0, 1, 125, 126, 300, 4096};
    Bytes expected;
    std::vector<Bytes> messages;
    for (size_t size : sizes) {
        messages.push_back(message_of(size, static_cast<uint8_t>(size)));
        expected.push_back(0x82);
        if (size < 126) {
            expected.push_back(static_cast<uint8_t>(size));
        } else {
            expected.insert(expected.end(), {126, static_cast<uint8_t>(size >> 8),
                                             static_cast<uint8_t>(size & 0xff)});
        }
        expected.insert(expected.end(), messages.back().begin(), messages.back().end());
    }
    const int port = server->port();
    Bytes read(expected.size());
    std::atomic<bool> upgraded{false};
    std::atomic<bool> done{false};
    boost::beast::error_code read_ec;
    std::thread stranger([&] {
        namespace asio = boost::asio;
        asio::io_context io;
        boost::beast::websocket::stream<asio::ip::tcp::socket> ws(io);
        ws.next_layer().connect(
            {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, read_ec);
        // Bytes that never come end the read instead of hanging the test.
        const timeval limit{5, 0};
        if (!read_ec) {
            ::setsockopt(ws.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit,
                         sizeof limit);
            ws.handshake("127.0.0.1", "/", read_ec);
        }
        upgraded = true;
        for (size_t got = 0; !read_ec && got < read.size();) {
            const ssize_t n =
                ::recv(ws.next_layer().native_handle(), read.data() + got, read.size() - got, 0);
            if (n <= 0) read_ec = asio::error::timed_out;
            got += n > 0 ? static_cast<size_t>(n) : 0;
        }
        done = true;
    });
    std::shared_ptr<WebSocketConnection> peer;
    // Sent only once the upgrade's answer has been read, so no frame is read with it.
    ASSERT_TRUE(pump_until([&] {
        if (!peer) peer = server->accept();
        return (peer && upgraded) || done;
    }));
    if (peer) {
        // Half of them held, half sent as they come; the frames must not tell them apart.
        for (size_t i = 0; i < messages.size(); ++i) {
            if (i == messages.size() / 2) peer->hold_sends();
            ASSERT_TRUE(peer->send(messages[i]));
        }
        peer->release_sends();
    }
    pump_until([&] { return done.load(); });
    if (peer) peer->close("test over");
    pump_until([&] { return peer == nullptr || peer->is_closed(); }, 200);
    stranger.join();
    ASSERT_FALSE(read_ec) << read_ec.message();
    const auto [mismatch, _] = std::mismatch(read.begin(), read.end(), expected.begin());
    EXPECT_EQ(mismatch - read.begin(), static_cast<long>(read.size()))
        << "the first byte that differs";
}

// A peer that stops reading leaves a held batch half written: what is sent meanwhile, and the
// pings and pongs of both ends, wait behind it, and every byte arrives in order once it reads.
TEST(WebSocketHeldSends, AReaderThatStallsStillGetsEveryByteInOrder) {
    WebSocketLimits server_limits = WebSocketLimits::server();
    server_limits.max_queued_out_bytes = 64u << 20;
    server_limits.ping_interval_seconds = 0.01;
    server_limits.silence_limit_seconds = 60.0;
    WebSocketLimits client_limits = WebSocketLimits::client();
    client_limits.max_message_in_bytes = 8u << 20;
    client_limits.max_queued_in_bytes = 1;  // takes one message, then leaves the rest unread
    client_limits.ping_interval_seconds = 0.01;
    client_limits.silence_limit_seconds = 60.0;
    Link link(server_limits, client_limits);
    ASSERT_TRUE(link.peer);

    // More than the system's buffers of both ends hold, so the held batch cannot go at once.
    std::vector<Bytes> sent;
    const uint64_t writes_before = link.peer->system_writes();
    link.peer->hold_sends();
    for (uint8_t i = 0; i < 6; ++i) {
        sent.push_back(message_of(4u << 20, i));
        ASSERT_TRUE(link.peer->send(sent.back()));
    }
    link.peer->release_sends();
    pump_until([&] { return link.peer->queued_out_bytes() == 0; }, 200);
    pump_until([] { return false; }, 20);  // pings come due while the batch is stuck
    EXPECT_GT(link.peer->backlog_bytes(), 8u << 20) << "the peer stopped reading";
    // Sent while the batch is half written: unheld, then a second held batch.
    sent.push_back(message_of(900, 40));
    ASSERT_TRUE(link.peer->send(sent.back()));
    link.peer->hold_sends();
    for (uint8_t i = 41; i < 43; ++i) {
        sent.push_back(message_of(100u * i, i));
        ASSERT_TRUE(link.peer->send(sent.back()));
    }
    link.peer->release_sends();

    const std::vector<Bytes> got = receive_all(*link.client, sent.size(), 6000);
    ASSERT_EQ(got.size(), sent.size()) << link.client->close_reason();
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_TRUE(got[i] == sent[i]) << "message " << i;
    EXPECT_GT(link.peer->system_writes() - writes_before, 2u) << "the batch went in parts";
    EXPECT_TRUE(link.peer->is_open());
    EXPECT_TRUE(link.client->is_open());
    EXPECT_EQ(link.peer->backlog_bytes(), 0u);
}

// A connection closed or released in the middle of a hold still sends what it held, then the
// close with its reason: nothing that was promised to the peer is lost.
TEST(WebSocketHeldSends, ClosingDuringAHoldSendsWhatWasHeldThenTheReason) {
    struct Case {
        const char* name;
        bool release_handle;
        const char* reason;
    };
    const Case cases[] = {
        {"closed by the room", false, "room closed"},
        {"its handle released", true, "connection released"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link link;
        ASSERT_TRUE(link.peer);
        const std::vector<Bytes> sent = {message_of(50, 1), message_of(600, 2)};
        link.peer->hold_sends();
        for (const Bytes& message : sent) ASSERT_TRUE(link.peer->send(message));
        if (c.release_handle) {
            link.peer.reset();
        } else {
            link.peer->close(c.reason);
        }
        EXPECT_EQ(receive_all(*link.client, sent.size()), sent);
        ASSERT_TRUE(pump_until([&] { return link.client->is_closed(); }));
        EXPECT_EQ(link.client->close_reason(), c.reason);
    }
}

}  // namespace
}  // namespace tarvik
