// A peer that goes silent without closing is dropped on either end, as a closed one would be;
// a peer that only answers our pings is alive however long it sends nothing.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <string>
#include <thread>

#include "engine/net/websocket.h"
#include "net_test_support.h"

namespace tarvik {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;
using net_test::pump_until;

// Short figures, so a silent peer is dropped in a fraction of a second.
WebSocketLimits quick(WebSocketLimits limits) {
    limits.ping_interval_seconds = 0.05;
    limits.silence_limit_seconds = 0.3;
    return limits;
}

/// The far end of a link that goes dark after the upgrade, on a thread of its own: it reads the
/// raw bytes under the WebSocket, so pings go unanswered, until end() cuts it off.
class DarkPeer {
public:
    template <class Run>
    explicit DarkPeer(Run run)
        : _thread([this, run] {
              asio::io_context io;
              run(io, *this);
          }) {}
    ~DarkPeer() { end(); }

    void go_dark(tcp::socket& socket) {
        upgraded = true;
        _fd = socket.native_handle();
        char buffer[4096];
        boost::system::error_code ec;
        while (!ec && !_ended) socket.read_some(asio::buffer(buffer), ec);
    }
    /// Sends a message every 20 ms and reads nothing, so pings go unanswered.
    void send_without_reading(websocket::stream<tcp::socket>& ws) {
        upgraded = true;
        _fd = ws.next_layer().native_handle();
        ws.binary(true);
        const std::string inputs(12, 'x');
        boost::system::error_code ec;
        while (!ec && !_ended) {
            ws.write(asio::buffer(inputs), ec);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    void end() {
        _ended = true;
        if (const int fd = _fd.load(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
        if (_thread.joinable()) _thread.join();
    }

    std::atomic<bool> upgraded{false};

private:
    std::atomic<bool> _ended{false};
    std::atomic<int> _fd{-1};
    std::thread _thread;
};

TEST(WebSocketLiveness, AnIdlePeerThatAnswersPingsStaysOpen) {
    auto server = WebSocketServer::create(quick(WebSocketLimits::server()));
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    auto client =
        WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(server->port()) + "/ws", 5.0,
                                 quick(WebSocketLimits::client()));
    std::shared_ptr<WebSocketConnection> peer;
    ASSERT_TRUE(pump_until([&] {
        if (!peer) peer = server->accept();
        return peer && client->is_open();
    }));
    // Five times the silence limit without a message either way.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    pump_until([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_TRUE(peer->is_open()) << peer->close_reason();
    EXPECT_TRUE(client->is_open()) << client->close_reason();
}

TEST(WebSocketLiveness, TheServerDropsAClientThatNoLongerAnswersWithTheReason) {
    auto server = WebSocketServer::create(quick(WebSocketLimits::server()));
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    const int port = server->port();
    DarkPeer dark([port](asio::io_context& io, DarkPeer& self) {
        websocket::stream<tcp::socket> ws(io);
        boost::beast::error_code ec;
        ws.next_layer().connect(
            {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
        if (!ec) ws.handshake("127.0.0.1", "/ws", ec);
        if (!ec) self.go_dark(ws.next_layer());
    });
    std::shared_ptr<WebSocketConnection> peer;
    const bool closed = pump_until([&] {
        if (!peer) peer = server->accept();
        return peer && peer->is_closed();
    });
    dark.end();
    ASSERT_TRUE(dark.upgraded);
    ASSERT_TRUE(closed);
    EXPECT_EQ(peer->close_reason(), "no answer for 0.3 s");
}

// Its messages keep coming, but a peer that no longer reads ours is as good as gone.
TEST(WebSocketLiveness, TheServerDropsAClientThatSendsButNoLongerReads) {
    auto server = WebSocketServer::create(quick(WebSocketLimits::server()));
    std::string error;
    ASSERT_TRUE(server->listen("127.0.0.1", 0, &error)) << error;
    const int port = server->port();
    DarkPeer deaf([port](asio::io_context& io, DarkPeer& self) {
        websocket::stream<tcp::socket> ws(io);
        boost::beast::error_code ec;
        ws.next_layer().connect(
            {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
        if (!ec) ws.handshake("127.0.0.1", "/ws", ec);
        if (!ec) self.send_without_reading(ws);
    });
    std::shared_ptr<WebSocketConnection> peer;
    size_t received = 0;
    const bool closed = pump_until([&] {
        if (!peer) peer = server->accept();
        Bytes message;
        while (peer && peer->receive(message)) ++received;
        return peer && peer->is_closed();
    });
    deaf.end();
    ASSERT_TRUE(deaf.upgraded);
    ASSERT_TRUE(closed);
    EXPECT_GT(received, 5u) << "it was sending all along";
    EXPECT_EQ(peer->close_reason(), "no answer for 0.3 s");
}

TEST(WebSocketLiveness, AClientDropsAServerThatNoLongerAnswersWithTheReason) {
    asio::io_context io;
    tcp::acceptor listener(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int port = listener.local_endpoint().port();
    DarkPeer dark([&listener](asio::io_context&, DarkPeer& self) {
        tcp::socket socket = listener.accept();
        websocket::stream<tcp::socket> ws(std::move(socket));
        boost::beast::error_code ec;
        ws.accept(ec);
        if (!ec) self.go_dark(ws.next_layer());
    });
    auto client = WebSocketClient::connect("ws://127.0.0.1:" + std::to_string(port) + "/ws", 5.0,
                                           quick(WebSocketLimits::client()));
    bool opened = false;
    const bool closed = pump_until([&] {
        opened = opened || client->is_open();
        return client->is_closed();
    });
    dark.end();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(closed);
    EXPECT_EQ(client->close_reason(), "no answer for 0.3 s");
}

}  // namespace
}  // namespace tarvik
