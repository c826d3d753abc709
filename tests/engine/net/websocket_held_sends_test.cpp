// What the room sends one client in a tick, between hold_sends() and release_sends(), leaves in
// one write to the system and arrives as the messages it was, in order, whatever the peer or the
// connection does meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/websocket.h"
#include "net_test_support.h"

namespace tarvik {
namespace {

using net_test::pump_until;

struct Link {
    std::unique_ptr<WebSocketServer> server;
    std::shared_ptr<WebSocketConnection> client;
    std::shared_ptr<WebSocketConnection> peer;  // the server's end

    Link(const WebSocketLimits& server_limits, const WebSocketLimits& client_limits) {
        server = WebSocketServer::create(server_limits);
        std::string error;
        EXPECT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
        client = WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(server->port()) + "/",
                                          5.0, client_limits);
        EXPECT_TRUE(pump_until([&] {
            if (!peer) peer = server->accept();
            return peer && client->is_open();
        }));
    }
    Link() : Link(WebSocketLimits::server(), WebSocketLimits::client()) {}
};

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
        size_t messages;
        bool release_while_queued;
    };
    const Case cases[] = {
        {"events and a snapshot, released after the last is queued", 2, false},
        {"events and a snapshot, released with the snapshot still queued", 2, true},
        {"three messages", 3, true},
    };
    Link link;
    ASSERT_TRUE(link.peer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> sent;
        for (size_t i = 0; i < c.messages; ++i) {
            sent.push_back(message_of(40 + 330 * i, static_cast<uint8_t>(i + 1)));
        }
        const uint64_t writes_before = link.peer->system_writes();
        link.peer->hold_sends();
        for (const Bytes& message : sent) ASSERT_TRUE(link.peer->send(message));
        if (c.release_while_queued) link.peer->release_sends();
        ASSERT_TRUE(pump_until([&] { return link.peer->queued_out_bytes() == 0; }));
        if (!c.release_while_queued) {
            EXPECT_GE(link.peer->backlog_bytes(), 40u + 370u) << "all of it waits for the release";
            link.peer->release_sends();
        }
        EXPECT_EQ(link.peer->backlog_bytes(), 0u) << "the release lets all of it go at once";
        EXPECT_EQ(link.peer->system_writes() - writes_before, 1u);
        EXPECT_EQ(receive_all(*link.client, sent.size()), sent);
    }
    // Unheld, each message is a write of its own, as soon as it is sent.
    const uint64_t writes_before = link.peer->system_writes();
    ASSERT_TRUE(link.peer->send(message_of(30, 7)));
    ASSERT_TRUE(pump_until([&] { return link.peer->queued_out_bytes() == 0; }));
    ASSERT_TRUE(link.peer->send(message_of(31, 8)));
    EXPECT_EQ(link.peer->system_writes() - writes_before, 2u);
    EXPECT_EQ(receive_all(*link.client, 2).size(), 2u);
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
