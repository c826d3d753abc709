/*
 * Wraps each payload in a one-byte endpoint tag on the way out and strips it on the way in. The
 * public send methods pick the endpoint and meet in the two _send() overloads, which look the peer
 * up in _peers, the map that attach_peer() and detach_peer() maintain. Incoming messages take the
 * reverse path through receive(), where unframe() finds the payload and the endpoint decides
 * whether the server or the client reference handles it.
 */
#include "game/net/net_session.h"

#include <utility>

#include "engine/net/websocket.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"

namespace tarvik {

NetSession::NetSession() : Node(NODE_NAME) {}

NetSession::~NetSession() = default;

Array NetSession::decode_control(const Bytes& bytes) {
    return NetControl::decode(bytes);
}

Bytes NetSession::frame(Endpoint endpoint, const uint8_t* payload, size_t size) {
    Bytes message;
    message.reserve(size + 1);
    message.push_back(static_cast<uint8_t>(endpoint));
    if (size > 0) message.insert(message.end(), payload, payload + size);
    return message;
}

bool NetSession::unframe(const Bytes& message, Endpoint& endpoint, const uint8_t*& payload,
                         size_t& size) {
    // Rejects bytes above 5, so the cast below yields a named endpoint; a 6 returns false with the
    // outputs untouched. LOGIN passes here and is dropped in receive().
    if (message.empty() || message[0] > static_cast<uint8_t>(Endpoint::S_CONTROL)) return false;
    endpoint = static_cast<Endpoint>(message[0]);
    // Points into message without a copy, so it is valid only while message lives unchanged.
    payload = message.data() + 1;
    size = message.size() - 1;
    return true;
}

void NetSession::attach_peer(uint32_t peer, std::shared_ptr<WebSocketConnection> connection) {
    // A null connection changes nothing: an earlier one under this id stays attached.
    if (connection) _peers[peer] = std::move(connection);
}

void NetSession::detach_peer(uint32_t peer) {
    _peers.erase(peer);
}

WebSocketConnection* NetSession::peer(uint32_t peer) const {
    auto it = _peers.find(peer);
    return it == _peers.end() ? nullptr : it->second.get();
}

bool NetSession::is_peer_open(uint32_t peer) const {
    const WebSocketConnection* connection = this->peer(peer);
    return connection != nullptr && connection->is_open();
}

bool NetSession::_send(uint32_t peer, Endpoint endpoint, const Bytes& payload) {
    WebSocketConnection* connection = this->peer(peer);
    // frame() copies, so the caller's payload is unchanged and can go to further peers.
    return connection != nullptr && connection->send_owned(frame(endpoint, payload));
}

bool NetSession::_send(uint32_t peer, Endpoint endpoint, Bytes&& payload) {
    // Looked up before the payload is touched, so an unknown peer leaves the caller's buffer as it
    // was.
    WebSocketConnection* connection = this->peer(peer);
    if (connection == nullptr) return false;
    // Moving the payload up a byte costs less than a buffer of its own and a copy.
    payload.insert(payload.begin(), static_cast<uint8_t>(endpoint));
    return connection->send_owned(std::move(payload));
}

bool NetSession::send_inputs(const Bytes& packet) {
    return _send(SERVER_PEER, Endpoint::C_INPUTS, packet);
}

bool NetSession::send_control_to_server(const Array& message) {
    return _send(SERVER_PEER, Endpoint::C_CONTROL, NetControl::encode(message));
}

bool NetSession::send_snapshot(uint32_t peer, const Bytes& packed) {
    return _send(peer, Endpoint::S_SNAPSHOT, packed);
}

bool NetSession::send_events(uint32_t peer, const Bytes& packed) {
    return _send(peer, Endpoint::S_EVENTS, packed);
}

bool NetSession::send_snapshot(uint32_t peer, Bytes&& packed) {
    return _send(peer, Endpoint::S_SNAPSHOT, std::move(packed));
}

bool NetSession::send_events(uint32_t peer, Bytes&& packed) {
    return _send(peer, Endpoint::S_EVENTS, std::move(packed));
}

bool NetSession::send_control(uint32_t peer, const Array& message) {
    return _send(peer, Endpoint::S_CONTROL, NetControl::encode(message));
}

void NetSession::receive(uint32_t peer, const Bytes& message) {
    Endpoint endpoint{};
    const uint8_t* payload = nullptr;
    size_t size = 0;
    if (!unframe(message, endpoint, payload, size)) return;
    switch (endpoint) {
        case Endpoint::C_INPUTS:
            // A session without the matching node drops the message, since its server or client
            // reference is null.
            if (NetServer* s = server.get()) s->on_inputs(peer, payload, size);
            break;
        case Endpoint::C_CONTROL:
            if (NetServer* s = server.get()) s->on_control(peer, NetControl::decode(payload, size));
            break;
        case Endpoint::S_SNAPSHOT:
            // on_snapshot() gets a buffer of its own, while on_inputs() gets a pointer into
            // message that ends with it.
            if (NetClient* c = client.get()) c->on_snapshot(Bytes(payload, payload + size));
            break;
        case Endpoint::S_EVENTS:
            if (NetClient* c = client.get()) c->on_events(Bytes(payload, payload + size));
            break;
        case Endpoint::S_CONTROL:
            if (NetClient* c = client.get()) c->on_control(NetControl::decode(payload, size));
            break;
        case Endpoint::LOGIN:
            break;
    }
}

}  // namespace tarvik
