/*
 * Drives one socket through login, session traffic and loss, all from poll(). Until the reply is
 * accepted, messages are unframed and read here; afterwards they go whole to the session, where
 * the socket is attached as SERVER_PEER. The three flags describe the current socket and are
 * cleared by open(), so loss is reported once for each socket. Callbacks may close or replace the
 * socket while poll() is running, so poll() works on its own shared pointer.
 */
#include "game/net/net_connection.h"

#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "game/net/net_session.h"

namespace tarvik {

namespace {

constexpr const char* LOGIN_TIMED_OUT = "login timed out";

}  // namespace

NetConnection::NetConnection(NetSession* session) : _session(session) {}

NetConnection::~NetConnection() {
    if (_socket) _socket->close("");
}

NetSession* NetConnection::session() const {
    return _session.get();
}

bool NetConnection::open(const std::string& url) {
    close();
    _socket = WebSocketClient::connect(url, LOGIN_TIMEOUT, WebSocketLimits::client());
    if (!_socket || _socket->is_closed()) {
        // The socket may be absent or already closed, and only a closed one has a reason to log.
        Log::warning("NetConnection: cannot open %s (%s)", url.c_str(),
                     _socket ? _socket->close_reason().c_str() : "no socket");
        _socket.reset();
        return false;
    }
    // The server must accept the login within this time of the socket's start.
    _socket->expire_after(LOGIN_TIMEOUT, LOGIN_TIMED_OUT);
    _login_sent = false;
    _logged_in = false;
    _loss_handled = false;
    return true;
}

// Since the socket is forgotten here, a later poll() returns at once and `lost` is not called for
// a close the owner asked for.
void NetConnection::close() {
    if (NetSession* s = session()) s->detach_peer(NetSession::SERVER_PEER);
    if (_socket) _socket->close("");
    _socket.reset();
    _login_sent = false;
    _logged_in = false;
}

void NetConnection::drop(const std::string& reason) {
    if (_socket) _socket->close(reason);
}

// The pointer comparison makes sure the session's server peer is this very socket and not another
// one.
bool NetConnection::is_connected() const {
    const NetSession* s = session();
    return _socket && _logged_in && _socket->is_open() && s != nullptr &&
           s->peer(NetSession::SERVER_PEER) == _socket.get();
}

bool NetConnection::is_down() const {
    return !_socket || _socket->is_closed();
}

// Messages are taken between frames; the login reply is the only one read here, everything
// after it goes through the session.
void NetConnection::poll() {
    if (!_socket) return;
    std::shared_ptr<WebSocketConnection> socket = _socket;
    if (socket->is_open() && !_login_sent) _send_login();
    Bytes message;
    // The comparison ends the loop as soon as a callback closes or replaces the socket. Messages
    // still waiting are handled before the loss below is looked at.
    while (_socket == socket && socket->receive(message)) {
        if (wanted && !wanted()) return;
        if (!_logged_in) {
            NetSession::Endpoint endpoint{};
            const uint8_t* payload = nullptr;
            size_t size = 0;
            if (!NetSession::unframe(message, endpoint, payload, size) ||
                endpoint != NetSession::Endpoint::LOGIN) {
                Log::warning("NetConnection: a message before the login reply, ignored");
                continue;
            }
            _on_reply(Bytes(payload, payload + size));
            continue;
        }
        if (NetSession* s = session()) s->receive(NetSession::SERVER_PEER, message);
    }
    if (_socket == socket && socket->is_closed() && !_loss_handled) {
        // Set before `lost` runs: the callback may call open(), which clears the flags for the new
        // socket, and setting them afterwards would spoil that.
        _loss_handled = true;
        Log::info("NetConnection: connection closed (%s)", socket->close_reason().c_str());
        if (NetSession* s = session()) s->detach_peer(NetSession::SERVER_PEER);
        _logged_in = false;
        if (lost) lost(*socket);
    }
}

void NetConnection::_send_login() {
    const NetLogin::Request request = login_request ? login_request() : NetLogin::Request{};
    _login_sent = true;
    _socket->send(NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_request(request)));
}

void NetConnection::_on_reply(const Bytes& payload) {
    const NetLogin::Reply reply = NetLogin::read_reply(payload);
    if (reply.ok) {
        // Without this the login deadline would still close the socket after a successful login. A
        // refused login leaves the deadline running.
        _socket->cancel_expiry();
        _logged_in = true;
        if (NetSession* s = session()) s->attach_peer(NetSession::SERVER_PEER, _socket);
    }
    if (replied) replied(reply);
}

}  // namespace tarvik
