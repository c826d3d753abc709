// The room's socket: listening, the login of each new connection, joins, leaves and the
// messages of established connections. All of it runs in the frame update, so a leave is
// always handled between frames and never inside the transport.
#include <algorithm>
#include <cstdio>

#include "engine/core/crypto_random.h"
#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

bool NetServer::listen(int port, std::string* error) {
    std::unique_ptr<WebSocketServer> socket = WebSocketServer::create(WebSocketLimits::server());
    std::string reason;
    if (!socket->listen("127.0.0.1", port, &reason)) {
        if (error != nullptr) *error = reason;
        return false;
    }
    _socket = std::move(socket);
    _closed = false;
    return true;
}

int NetServer::port() const {
    return _socket ? _socket->port() : 0;
}

bool NetServer::_is_open(const Slot& slot) const {
    const NetSession* session = this->session();
    return slot.peer != 0 && session != nullptr && session->is_peer_open(slot.peer);
}

void NetServer::_accept_connections() {
    if (!_socket) return;
    while (std::shared_ptr<WebSocketConnection> connection = _socket->accept()) {
        if (_logins.size() >= MAX_PENDING_LOGINS) {
            connection->close("too many logins at once");
            continue;
        }
        connection->expire_after(login_timeout, CLOSE_LOGIN_TIMEOUT);
        _logins.push_back(Login{std::move(connection), false});
    }
}

void NetServer::_poll_logins() {
    // A login is taken out before it is handled, so a join that it causes sees it gone.
    for (size_t i = 0; i < _logins.size();) {
        Login& login = _logins[i];
        WebSocketConnection& connection = *login.connection;
        if (connection.is_closed()) {
            _logins.erase(_logins.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Bytes message;
        bool done = false;
        while (!done && connection.receive(message)) {
            // A refused peer waits for its expiry; what it still sends is dropped.
            if (login.refused) continue;
            Login taken = std::move(login);
            _logins.erase(_logins.begin() + static_cast<std::ptrdiff_t>(i));
            _handle_login(taken, message);
            done = true;
        }
        if (!done) ++i;
    }
}

void NetServer::_handle_login(Login& login, const Bytes& message) {
    WebSocketConnection& connection = *login.connection;
    const uint32_t peer = connection.peer_id();
    NetSession::Endpoint endpoint{};
    const uint8_t* payload = nullptr;
    size_t size = 0;
    if (!NetSession::unframe(message, endpoint, payload, size) ||
        endpoint != NetSession::Endpoint::LOGIN) {
        connection.close("a login was expected");
        return;
    }
    NetLogin::Request request;
    std::string error = NetLogin::read_request(payload, size, Net::SLOT_OPTIONS, request);
    Slot* slot = nullptr;
    if (error.empty() && request.room != _room_code) error = NetProtocol::ERROR_ROOM;
    if (error.empty()) {
        if (!request.token.empty()) {
            for (Slot& s : slots) {
                if (s.token == request.token) slot = &s;
            }
        }
        if (slot == nullptr) {
            for (Slot& s : slots) {
                if (!s.taken()) {
                    slot = &s;
                    break;
                }
            }
        }
        if (slot == nullptr) {
            error = NetProtocol::ERROR_FULL;
        } else if (!slot->taken() && _phase != Phase::LOBBY) {
            error = NetProtocol::ERROR_IN_GAME;
        }
    }
    NetLogin::Reply reply;
    if (!error.empty()) {
        reply.error = error;
        connection.send(
            NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply)));
        Log::print("peer %u refused: %s", peer, error.c_str());
        // The login stays incomplete: the peer is dropped when its time runs out.
        login.refused = true;
        _logins.push_back(std::move(login));
        return;
    }
    const std::string token = slot->taken() ? slot->token : _new_token();
    if (token.empty()) {
        connection.close("no token could be made");
        return;
    }
    reply.ok = true;
    reply.slot = slot->index;
    reply.token = token;
    reply.room = _room_code;
    // A login whose reply cannot even be sent takes nothing.
    if (!connection.send(
            NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply)))) {
        return;
    }
    slot->token = token;
    slot->width = std::clamp(request.width, 0.0, MAX_SLOT_WIDTH);
    slot->options = request.options;
    connection.cancel_expiry();
    _pending[peer] = slot->index;
    // Nothing else completes a login on this transport: the connection is established now.
    _peers[peer] = login.connection;
    if (NetSession* session = this->session()) session->attach_peer(peer, login.connection);
    _join(peer);
}

std::string NetServer::_new_token() const {
    uint8_t bytes[NetLogin::TOKEN_LENGTH / 2];
    if (!crypto_random_bytes(bytes, sizeof bytes)) {
        Log::error("NetServer: no secure random source for a reconnect token");
        return "";
    }
    std::string token;
    char hex[3];
    for (uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        token += hex;
    }
    return token;
}

void NetServer::_join(uint32_t peer) {
    auto pending = _pending.find(peer);
    if (pending == _pending.end()) return;
    Slot& slot = slots[static_cast<size_t>(pending->second)];
    _pending.erase(pending);
    if (slot.connected && slot.peer != peer) _drop_peer(slot.peer, CLOSE_REPLACED);
    slot.peer = peer;
    slot.connected = true;
    _reset_for_join(slot);
    Log::print("peer %u joined slot %d", peer, slot.index);
    _send_lobby_to_all();
    if (_phase != Phase::LOBBY && !_level_path.empty()) {
        if (NetSession* session = this->session()) {
            const Net* net = Net::of(this);
            NetControl::LoadLevel load;
            load.scene = _level_path;
            load.slot_count = net != nullptr ? net->slot_count() : 1;
            load.frame_width = net != nullptr ? net->frame_width() : 0.0;
            load.fresh_run = false;
            session->send_control(peer, NetControl::load_level(load));
        }
        if (Events* events = Services::of(this).events()) {
            events->player_connection_changed.emit(slot.index, true);
        }
        return;
    }
    if (!auto_start_level.empty()) {
        const auto connected =
            std::count_if(slots.begin(), slots.end(), [](const Slot& s) { return s.connected; });
        if (connected >= auto_start_players) start_level(auto_start_level, true);
    }
}

// A replaced connection leaves no trace: its slot already belongs to the newer one.
void NetServer::_drop_peer(uint32_t peer, const std::string& reason) {
    auto it = _peers.find(peer);
    if (it != _peers.end()) {
        if (it->second) it->second->close(reason);
        _peers.erase(it);
    }
    if (NetSession* session = this->session()) session->detach_peer(peer);
}

void NetServer::_poll_peers() {
    NetSession* session = this->session();
    // Copied: a message may start a level, and a join may replace a peer.
    std::vector<std::pair<uint32_t, std::shared_ptr<WebSocketConnection>>> peers(_peers.begin(),
                                                                                 _peers.end());
    Bytes message;
    for (auto& [peer, connection] : peers) {
        if (!connection || _peers.count(peer) == 0) continue;
        while (connection->receive(message)) {
            if (session != nullptr) session->receive(peer, message);
            if (_closed || _peers.count(peer) == 0) break;
        }
        if (_closed) return;
    }
    for (Slot& slot : slots) {
        if (!slot.connected) continue;
        auto it = _peers.find(slot.peer);
        if (it == _peers.end() || !it->second || !it->second->is_open()) _leave(slot);
    }
}

void NetServer::_leave(Slot& slot) {
    const uint32_t peer = slot.peer;
    _pending.erase(peer);
    if (auto it = _peers.find(peer); it != _peers.end()) {
        if (it->second && !it->second->is_closed()) it->second->close("left");
        _peers.erase(it);
    }
    if (NetSession* session = this->session()) session->detach_peer(peer);
    Log::print("peer %u left slot %d", peer, slot.index);
    slot.peer = 0;
    slot.connected = false;
    slot.ready = false;
    slot.started = false;
    slot.disconnected_at = now();
    slot.outbox.clear();
    if (_phase == Phase::LOBBY) {
        slot.token.clear();
    } else if (Events* events = Services::of(this).events()) {
        events->player_connection_changed.emit(slot.index, false);
    }
    _send_lobby_to_all();
}

}  // namespace tarvik
