// WebSocket transport: binary messages between the room server and its players. The game sees
// only these interfaces; the desktop build implements them on Boost.Beast (net/beast), the
// browser build on the browser's own WebSocket (net/web, a client only: create() gives null).
//
// Nothing here runs by itself: every socket advances when the frame loop polls the network
// (NetPoll::poll), on the one thread of the game, so a message is only ever seen between
// frames and a peer that leaves is noticed by whoever looks at its state, never in a callback.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/variant.h"

namespace tarvik {

enum class WebSocketState { CONNECTING, OPEN, CLOSING, CLOSED };

/// Per-connection bounds; a hostile or stalled peer can hold no more than these.
struct WebSocketLimits {
    /// A message in above this many bytes drops the peer ("message too large").
    size_t max_message_in_bytes = 65536;
    /// Messages received but not yet taken; past this the socket stops reading, so a peer
    /// that floods waits on its own side.
    size_t max_queued_in_bytes = 262144;
    /// Messages waiting to go out; a send past this drops the peer ("output queue full").
    size_t max_queued_out_bytes = 262144;
    /// The TCP connect (client) and the WebSocket upgrade must complete within this time.
    double handshake_timeout_seconds = 10.0;
    /// Server: connections still in their upgrade at once; more are closed at accept.
    int max_pending_connections = 32;
    /// Once open, the peer is pinged this often and dropped as closed ("no answer for 6 s")
    /// when it has not answered a ping for the silence limit. The browser cannot ping: there,
    /// any message from the peer counts as its answer.
    double ping_interval_seconds = 1.0;
    double silence_limit_seconds = 6.0;

    /// The room server's side: 64 KiB in, 256 KiB out.
    static WebSocketLimits server() { return {}; }
    /// A player's side: 256 KiB in, 64 KiB out.
    static WebSocketLimits client() {
        WebSocketLimits limits;
        limits.max_message_in_bytes = 262144;
        limits.max_queued_in_bytes = 1048576;
        limits.max_queued_out_bytes = 65536;
        return limits;
    }
};

/// One end of a WebSocket. Released handles close their connection.
class WebSocketConnection {
public:
    virtual ~WebSocketConnection() = default;

    /// Server: the id the transport gave this peer (2 and up, never reused by one server;
    /// the server itself is peer 1). Client: 1, the server.
    virtual uint32_t peer_id() const = 0;
    virtual WebSocketState state() const = 0;
    bool is_open() const { return state() == WebSocketState::OPEN; }
    bool is_closed() const { return state() == WebSocketState::CLOSED; }

    /// Queues one binary message. False when the connection is not open, or when the message
    /// would push the queued output past the cap, in which case the peer is dropped.
    virtual bool send(const uint8_t* data, size_t size) = 0;
    bool send(const Bytes& message) { return send(message.data(), message.size()); }
    /// As send(), handing the buffer over: a transport that queues it keeps it instead of a copy.
    virtual bool send_owned(Bytes&& message) { return send(message.data(), message.size()); }
    /// Takes the oldest message received; false when there is none.
    virtual bool receive(Bytes& message) = 0;
    /// What is sent from hold_sends() to release_sends() leaves together, in one write to the
    /// system where the transport can make it so, once the last of it has been queued; each
    /// message is still one message to the peer. Closing ends the hold: what it held goes
    /// first. Does nothing where the transport cannot hold.
    virtual void hold_sends() {}
    virtual void release_sends() {}

    /// Sends what is queued, then closes with `reason` (shown to the peer as the close
    /// reason). Does nothing once closing.
    virtual void close(const std::string& reason) = 0;
    /// Why the connection closed or is closing: ours, the peer's, or the transport's.
    virtual const std::string& close_reason() const = 0;
    /// Client: the HTTP status of the answer with which the server refused the upgrade; 0 when
    /// no such answer came or the transport cannot see it (the browser keeps it from the page).
    virtual int refusal_status() const = 0;

    /// Closes with `reason` unless cancel_expiry() comes first: the login time-out hook.
    virtual void expire_after(double seconds, const std::string& reason) = 0;
    virtual void cancel_expiry() = 0;

    virtual size_t queued_out_bytes() const = 0;
    /// What waits to go out, ours and what the system under us has not sent yet: what the
    /// room's skip rule weighs. The queue alone where the transport cannot see further.
    virtual size_t backlog_bytes() const { return queued_out_bytes(); }
    /// Payload bytes of the messages sent and received so far.
    virtual uint64_t bytes_sent() const = 0;
    virtual uint64_t bytes_received() const = 0;
    /// Writes handed to the system so far: what sending costs apart from its bytes. 0 where
    /// the transport cannot see them.
    virtual uint64_t system_writes() const { return 0; }
    /// The peer's IP address as text ("" before it is known).
    virtual const std::string& remote_address() const = 0;
    /// The path and query of the upgrade request (server side; the client's own on a client).
    virtual const std::string& request_target() const = 0;
};

/// Accepts WebSocket connections on one address and port.
class WebSocketServer {
public:
    static std::unique_ptr<WebSocketServer> create(const WebSocketLimits& limits = {});
    virtual ~WebSocketServer() = default;

    /// Listens on `address` ("127.0.0.1") and `port` (0 lets the system choose; read it back
    /// with port()). False with the system's reason in `error`.
    virtual bool listen(const std::string& address, int port, std::string* error) = 0;
    virtual int port() const = 0;
    /// The next connection whose upgrade completed, or null.
    virtual std::shared_ptr<WebSocketConnection> accept() = 0;
    /// Stops listening; connections already accepted stay open.
    virtual void stop() = 0;
    /// Payload bytes of every connection this server accepted.
    virtual uint64_t bytes_sent() const = 0;
    virtual uint64_t bytes_received() const = 0;
};

class WebSocketClient {
public:
    /// Opens "ws://host[:port][/path][?query]". The connection starts CONNECTING and becomes
    /// OPEN, or CLOSED with a reason (a bad URL, a refusal, the time-out).
    static std::shared_ptr<WebSocketConnection> connect(
        const std::string& url, double timeout_seconds,
        const WebSocketLimits& limits = WebSocketLimits::client());
};

}  // namespace tarvik
