// Drives the network by hand in tests: polls until a condition holds, with a bound on the
// rounds so a fault fails the test instead of hanging it; and a WebSocket link to drive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"

namespace tarvik::net_test {

inline bool pump_until(const std::function<bool()>& done, int max_rounds = 3000) {
    for (int i = 0; i < max_rounds; ++i) {
        if (done()) return true;
        NetPoll::wait(0.005);
    }
    return done();
}

/// A server on a port the system chose, and one client connected to it.
struct Link {
    std::unique_ptr<WebSocketServer> server;
    std::shared_ptr<WebSocketConnection> client;
    std::shared_ptr<WebSocketConnection> peer;  // the server's end

    explicit Link(const WebSocketLimits& server_limits = WebSocketLimits::server(),
                  const WebSocketLimits& client_limits = WebSocketLimits::client(),
                  const std::string& target = "/ws?code=ABCD&v=2") {
        server = WebSocketServer::create(server_limits);
        std::string error;
        EXPECT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
        client = WebSocketClient::connect(
            "ws://127.0.0.1:" + std::to_string(server->port()) + target, 5.0, client_limits);
        EXPECT_TRUE(pump_until([&] {
            if (!peer) peer = server->accept();
            return peer && client->is_open();
        }));
    }
};

}  // namespace tarvik::net_test
