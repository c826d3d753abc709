// The desktop WebSocketServer and WebSocketClient, on Boost.Beast.
#include <boost/asio/ip/tcp.hpp>
#include <deque>

#include "engine/core/log.h"
#include "engine/net/beast/beast_socket.h"
#include "engine/net/beast/beast_websocket_session.h"
#include "engine/net/beast/net_reactor.h"
#include "engine/net/net_url.h"

namespace tarvik {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

/// What the accept loop and the sessions' upgrades share; outlives the server object until
/// their handlers have run.
struct ServerCore : std::enable_shared_from_this<ServerCore> {
    explicit ServerCore(const WebSocketLimits& limits_)
        : acceptor(NetReactor::context()),
          limits(limits_),
          totals(std::make_shared<WebSocketTotals>()) {}

    // Keeps one accept outstanding: each completion hands over its socket and then asks for the
    // next. The captured self keeps the core alive until the handler has run.
    void accept_next() {
        auto self = shared_from_this();
        acceptor.async_accept([self](boost::system::error_code ec, tcp::socket socket) {
            // Both tests are needed. When listen() follows stop() at once, listening is true again
            // before the old accept's handler runs, and only operation_aborted then ends the old
            // loop; otherwise two loops would run on one acceptor.
            if (!self->listening || ec == asio::error::operation_aborted) return;
            if (!ec) self->admit(std::move(socket));
            self->accept_next();
        });
    }

    void admit(tcp::socket socket) {
        // Counts only connections whose upgrade is still under way, not those ready or taken. With
        // a limit of 8 and 8 upgrades running, a ninth socket is closed without an answer.
        if (pending >= limits.max_pending_connections) {
            boost::system::error_code ignored;
            socket.close(ignored);
            return;
        }
        ++pending;
        // The id is used up even if the upgrade then fails, so the ids of accepted peers can have
        // gaps.
        auto session = std::make_shared<BeastWebSocketSession>(std::move(socket), limits,
                                                               next_peer_id++, totals);
        // Weak, so that an upgrade under way does not hold the core. One that ends after the core
        // has gone closes its session, as nobody is left to take it.
        std::weak_ptr<ServerCore> weak = shared_from_this();
        session->start_accept([weak](std::shared_ptr<BeastWebSocketSession> done, bool ok) {
            auto core = weak.lock();
            if (!core) {
                done->close("server stopped");
                return;
            }
            // start_accept() calls back once on success and on each failure path, which keeps this
            // in balance with the increment above.
            --core->pending;
            if (ok) core->ready.push_back(std::move(done));
        });
    }

    tcp::acceptor acceptor;
    WebSocketLimits limits;
    std::shared_ptr<WebSocketTotals> totals;
    std::deque<std::shared_ptr<BeastWebSocketSession>> ready;
    int pending = 0;
    // Starts at 2 because a client's own session uses 1 as its peer id.
    uint32_t next_peer_id = 2;
    bool listening = false;
};

class BeastWebSocketServer final : public WebSocketServer {
public:
    explicit BeastWebSocketServer(const WebSocketLimits& limits)
        : _core(std::make_shared<ServerCore>(limits)) {}
    ~BeastWebSocketServer() override {
        stop();
        // Sessions already handed out by accept() belong to their holders and stay open.
        for (auto& session : _core->ready) session->close("server stopped");
    }

    bool listen(const std::string& address, int port, std::string* error) override {
        stop();
        tcp::acceptor& acceptor = _core->acceptor;
        if (!BeastSocket::listen(acceptor, address, port, error)) return false;
        boost::system::error_code ec;
        // Read back from the socket, since a requested port of 0 lets the system choose one.
        _port = acceptor.local_endpoint(ec).port();
        // Set before the loop starts, because an accept handler that finds it false quits.
        _core->listening = true;
        _core->accept_next();
        return true;
    }

    int port() const override { return _port; }

    // Does not wait: it returns the oldest upgraded connection, or null when there is none.
    std::shared_ptr<WebSocketConnection> accept() override {
        if (_core->ready.empty()) return nullptr;
        auto session = std::move(_core->ready.front());
        _core->ready.pop_front();
        return std::make_shared<BeastWebSocketConnection>(std::move(session));
    }

    // Ends only the accepting and may be called repeatedly. Upgrades under way go on, and ready
    // sessions can still be taken.
    void stop() override {
        _core->listening = false;
        boost::system::error_code ignored;
        if (_core->acceptor.is_open()) _core->acceptor.close(ignored);
    }

    // Sums message bytes over all sessions of this server, ended ones included; frame headers are
    // not counted.
    uint64_t bytes_sent() const override { return _core->totals->sent; }
    uint64_t bytes_received() const override { return _core->totals->received; }

private:
    std::shared_ptr<ServerCore> _core;
    int _port = 0;
};

}  // namespace

std::unique_ptr<WebSocketServer> WebSocketServer::create(const WebSocketLimits& limits) {
    return std::make_unique<BeastWebSocketServer>(limits);
}

// Returns at once with a connection, never null. A bad address, like a later failure, shows in the
// connection's state and close reason.
std::shared_ptr<WebSocketConnection> WebSocketClient::connect(const std::string& url,
                                                              double timeout_seconds,
                                                              const WebSocketLimits& limits) {
    NetUrl parsed;
    std::string error;
    const bool valid = NetUrl::parse(url, parsed, &error) && parsed.is_websocket();
    // Made even for a bad address, so that there is a session to carry the reason.
    auto session = std::make_shared<BeastWebSocketSession>(limits, valid && parsed.is_tls());
    if (!valid) {
        session->fail_now(error.empty() ? "not a ws:// or wss:// address" : error);
    } else {
        session->start_connect(parsed.host, parsed.port, parsed.target, timeout_seconds);
    }
    return std::make_shared<BeastWebSocketConnection>(std::move(session));
}

}  // namespace tarvik
