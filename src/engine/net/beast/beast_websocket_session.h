// BeastWebSocketSession: one WebSocket over Boost.Beast, with the caps of WebSocketLimits.
// Its handlers keep it alive while the socket works; the game holds it through a
// WebSocketConnection handle, and releasing the handle closes it.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/beast/beast_stream.h"
#include "engine/net/link_watch.h"
#include "engine/net/session_websocket_connection.h"
#include "engine/net/websocket.h"

namespace tarvik {

/// Shared by a server and its sessions, so the totals outlive closed connections.
struct WebSocketTotals {
    uint64_t sent = 0;
    uint64_t received = 0;
};

class BeastWebSocketSession : public std::enable_shared_from_this<BeastWebSocketSession> {
public:
    /// Called once the upgrade ends: `ok` false when it failed.
    using Ready = std::function<void(std::shared_ptr<BeastWebSocketSession>, bool ok)>;

    BeastWebSocketSession(boost::asio::ip::tcp::socket socket, const WebSocketLimits& limits,
                          uint32_t peer_id, std::shared_ptr<WebSocketTotals> totals);
    /// A client's session; over TLS (wss://) when `tls`.
    BeastWebSocketSession(const WebSocketLimits& limits, bool tls);

    /// Server: reads the upgrade request, answers it, then calls `ready` (only on success).
    void start_accept(Ready ready);
    /// Client: resolves, connects and upgrades within `timeout_seconds`.
    void start_connect(const std::string& host, int port, const std::string& target,
                       double timeout_seconds);
    /// A session that never got going (a bad URL): CLOSED with `reason`.
    void fail_now(const std::string& reason);

    uint32_t peer_id() const { return _peer_id; }
    WebSocketState state() const { return _state; }
    bool send(const uint8_t* data, size_t size);
    /// As send(), queueing `message` itself.
    bool send_owned(Bytes&& message);
    bool receive(Bytes& message);
    void hold_sends();
    void release_sends();
    void close(const std::string& reason);
    const std::string& close_reason() const { return _close_reason; }
    int refusal_status() const { return _refusal_status; }
    void expire_after(double seconds, const std::string& reason);
    void cancel_expiry();
    size_t queued_out_bytes() const { return _queued_out; }
    /// Our queue and what the kernel holds of the socket's bytes and has not sent yet.
    size_t backlog_bytes() const;
    uint64_t bytes_sent() const { return _sent; }
    uint64_t bytes_received() const { return _received; }
    uint64_t system_writes() const { return _ws.next_layer().system_writes(); }
    const std::string& remote_address() const { return _remote_address; }
    const std::string& request_target() const { return _target; }

private:
    using Stream = boost::beast::websocket::stream<BeastStream>;

    void _configure();
    /// Client: the TLS handshake (if any), then the upgrade.
    void _handshake();
    void _opened();
    void _read_next();
    void _on_read(boost::beast::error_code ec, size_t size);
    void _write_next();
    /// Writes `message` as the one frame Beast would make of it, without Beast's write round,
    /// when nothing of Beast's can come before it or between its bytes; false otherwise.
    bool _write_framed(const Bytes& message);
    /// Lets the held messages go once nothing waits to be written.
    void _release_when_written();
    /// What was gathered since hold_sends() goes to the system as one write.
    void _end_hold();
    /// Pings the peer every LinkWatch period and drops it once it has gone silent.
    void _watch_next();
    void _start_close();
    /// Ends at once without a close handshake: the peer cannot take even that.
    void _drop(const std::string& reason);
    void _closed(boost::beast::error_code ec);
    void _set_reason(const std::string& reason);
    /// The upgrade was answered with `answer` instead: its status and first line.
    void _refused(const boost::beast::websocket::response_type& answer);

    Stream _ws;
    WebSocketLimits _limits;
    uint32_t _peer_id;
    /// The server's end: its frames go unmasked, so they can be written without Beast.
    bool _server;
    std::shared_ptr<WebSocketTotals> _totals;
    WebSocketState _state = WebSocketState::CONNECTING;
    std::string _close_reason;
    int _refusal_status = 0;
    std::string _remote_address;
    std::string _target;
    std::string _host;

    boost::beast::flat_buffer _read_buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::empty_body>> _upgrade;
    boost::beast::http::request<boost::beast::http::empty_body> _request;
    boost::beast::websocket::response_type _handshake_answer;
    std::optional<boost::asio::ip::tcp::resolver> _resolver;
    bool _reading = false;
    std::deque<Bytes> _inbox;
    size_t _queued_in = 0;
    std::deque<Bytes> _outbox;
    Bytes _in_flight;
    size_t _queued_out = 0;
    bool _writing = false;
    /// Between hold_sends() and the release of the packets it held.
    bool _holding = false;
    bool _release_due = false;
    bool _close_sent = false;
    boost::asio::steady_timer _expiry;
    uint64_t _expiry_generation = 0;
    boost::asio::steady_timer _watch_timer;
    LinkWatch _watch;
    bool _pinging = false;
    std::string _expiry_reason;
    uint64_t _sent = 0;
    uint64_t _received = 0;
};

/// What the game holds: closes the session when released.
using BeastWebSocketConnection = SessionWebSocketConnection<BeastWebSocketSession>;

}  // namespace tarvik
