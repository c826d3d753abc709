#include "game/net/net_login_gate.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/crypto_random.h"
#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "game/net/net.h"
#include "game/net/net_session.h"
#include "game/net/net_slot.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

NetLoginGate::NetLoginGate(std::string room_code) : _room_code(std::move(room_code)) {}

NetLoginGate::~NetLoginGate() = default;

bool NetLoginGate::listen(int port, std::string* error) {
    std::unique_ptr<WebSocketServer> socket = WebSocketServer::create(WebSocketLimits::server());
    std::string reason;
    if (!socket->listen("127.0.0.1", port, &reason)) {
        if (error != nullptr) *error = reason;
        return false;
    }
    _socket = std::move(socket);
    return true;
}

int NetLoginGate::port() const {
    return _socket ? _socket->port() : 0;
}

void NetLoginGate::accept_new(double timeout) {
    if (!_socket) return;
    while (std::shared_ptr<WebSocketConnection> connection = _socket->accept()) {
        admit(std::move(connection), timeout);
    }
}

void NetLoginGate::admit(std::shared_ptr<WebSocketConnection> connection, double timeout) {
    if (!connection) return;
    if (_waiting.size() >= MAX_PENDING_LOGINS) {
        connection->close("too many logins at once");
        return;
    }
    connection->expire_after(timeout, CLOSE_LOGIN_TIMEOUT);
    _waiting.push_back(Waiting{std::move(connection), false});
}

std::vector<NetLoginGate::Arrival> NetLoginGate::take_arrivals() {
    std::vector<Arrival> arrivals;
    for (size_t i = 0; i < _waiting.size();) {
        Waiting& waiting = _waiting[i];
        WebSocketConnection& connection = *waiting.connection;
        if (connection.is_closed()) {
            _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Bytes message;
        bool arrived = false;
        while (!arrived && connection.receive(message)) {
            // A refused peer waits for its expiry; what it still sends is dropped.
            arrived = !waiting.refused;
        }
        if (!arrived) {
            ++i;
            continue;
        }
        arrivals.push_back(Arrival{std::move(waiting.connection), std::move(message)});
        _waiting.erase(_waiting.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return arrivals;
}

// The seat a token names, else the first free one.
const NetSlot* NetLoginGate::_seat_for(const std::string& token,
                                       const std::vector<NetSlot>& slots) {
    if (!token.empty()) {
        for (const NetSlot& slot : slots) {
            if (slot.token == token) return &slot;
        }
    }
    for (const NetSlot& slot : slots) {
        if (!slot.taken()) return &slot;
    }
    return nullptr;
}

std::optional<NetLoginGate::Admission> NetLoginGate::decide(Arrival arrival,
                                                            const std::vector<NetSlot>& slots,
                                                            bool lobby) {
    WebSocketConnection& connection = *arrival.connection;
    const uint32_t peer = connection.peer_id();
    NetSession::Endpoint endpoint{};
    const uint8_t* payload = nullptr;
    size_t size = 0;
    if (!NetSession::unframe(arrival.message, endpoint, payload, size) ||
        endpoint != NetSession::Endpoint::LOGIN) {
        connection.close("a login was expected");
        return std::nullopt;
    }
    NetLogin::Request request;
    std::string error = NetLogin::read_request(payload, size, Net::SLOT_OPTIONS, request);
    const NetSlot* slot = nullptr;
    if (error.empty() && request.room != _room_code) error = NetProtocol::ERROR_ROOM;
    if (error.empty()) {
        slot = _seat_for(request.token, slots);
        if (slot == nullptr) {
            error = NetProtocol::ERROR_FULL;
        } else if (!slot->taken() && !lobby) {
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
        _waiting.push_back(Waiting{std::move(arrival.connection), true});
        return std::nullopt;
    }
    std::string token = slot->taken() ? slot->token : new_token();
    if (token.empty()) {
        connection.close("no token could be made");
        return std::nullopt;
    }
    reply.ok = true;
    reply.slot = slot->index;
    reply.token = token;
    reply.room = _room_code;
    // A login whose reply cannot even be sent takes nothing.
    if (!connection.send(
            NetSession::frame(NetSession::Endpoint::LOGIN, NetLogin::write_reply(reply)))) {
        return std::nullopt;
    }
    connection.cancel_expiry();
    Admission admission;
    admission.connection = std::move(arrival.connection);
    admission.slot = slot->index;
    admission.token = std::move(token);
    admission.width = std::clamp(request.width, 0.0, MAX_SLOT_WIDTH);
    admission.options = std::move(request.options);
    admission.packing = request.reads_dictionary_packing ? NetProtocol::Packing::DICTIONARY
                                                         : NetProtocol::Packing::DEFLATE;
    return admission;
}

void NetLoginGate::close(const std::string& reason) {
    if (_socket) _socket->stop();
    for (Waiting& waiting : _waiting) {
        if (waiting.connection) waiting.connection->close(reason);
    }
}

bool NetLoginGate::all_closed() const {
    return std::all_of(_waiting.begin(), _waiting.end(), [](const Waiting& waiting) {
        return !waiting.connection || waiting.connection->is_closed();
    });
}

std::string NetLoginGate::new_token() {
    uint8_t bytes[NetLogin::TOKEN_LENGTH / 2];
    if (!crypto_random_bytes(bytes, sizeof bytes)) {
        Log::error("NetLoginGate: no secure random source for a reconnect token");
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

}  // namespace tarvik
