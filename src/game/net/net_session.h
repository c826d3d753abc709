// NetSession: the network endpoint node that Net keeps as its child, at the same path on the
// room server and on every client. It frames the five kinds of message that travel on a
// room connection once its login is done (one endpoint byte, then the payload), sends them to
// a peer it knows by id, and hands what arrives to the room-server or client node that uses it.
//
// The login exchange travels on the same socket as LOGIN messages before a connection counts
// as established; the room server and the client handle those themselves and only then
// attach the peer here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/variant.h"
#include "engine/net/net_fwd.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/net/net_fwd.h"

namespace tarvik {

class NetSession : public Node {
    TARVIK_CLASS(NetSession, Node)

public:
    /// Named so that its path is the same on the room server and on every client.
    static constexpr const char* NODE_NAME = "NetSession";
    /// The room server is always peer 1 of its clients.
    static constexpr uint32_t SERVER_PEER = 1;

    /// The first byte of every message on a room connection.
    enum class Endpoint : uint8_t {
        /// The login request (client to server) and its reply (server to client).
        LOGIN = 0,
        C_INPUTS = 1,
        C_CONTROL = 2,
        S_SNAPSHOT = 3,
        S_EVENTS = 4,
        S_CONTROL = 5,
    };

    NetSession();
    ~NetSession() override;

    /// The control array a control payload holds; empty (which receivers ignore) when the
    /// payload is malformed or not an array.
    static Array decode_control(const Bytes& bytes);

    static Bytes frame(Endpoint endpoint, const uint8_t* payload, size_t size);
    static Bytes frame(Endpoint endpoint, const Bytes& payload) {
        return frame(endpoint, payload.data(), payload.size());
    }
    /// Splits a message into its endpoint and payload; false for an empty message or an
    /// unknown endpoint byte.
    static bool unframe(const Bytes& message, Endpoint& endpoint, const uint8_t*& payload,
                        size_t& size);

    // --- peers -------------------------------------------------------------------------------
    /// The established connection of a peer: each client on the room server, SERVER_PEER on
    /// a client. Replaces an earlier connection of the same id.
    void attach_peer(uint32_t peer, std::shared_ptr<WebSocketConnection> connection);
    void detach_peer(uint32_t peer);
    /// The peer's connection while attached, else null.
    WebSocketConnection* peer(uint32_t peer) const;
    /// Attached and its socket open.
    bool is_peer_open(uint32_t peer) const;

    // --- sending (false when the peer is not attached or the send failed) --------------------
    bool send_inputs(const Bytes& packet);
    bool send_control_to_server(const Array& message);
    bool send_snapshot(uint32_t peer, const Bytes& packed);
    bool send_events(uint32_t peer, const Bytes& packed);
    /// The same, framed in the payload's own buffer, which goes to the socket's queue as it is.
    bool send_snapshot(uint32_t peer, Bytes&& packed);
    bool send_events(uint32_t peer, Bytes&& packed);
    bool send_control(uint32_t peer, const Array& message);

    // --- receiving ---------------------------------------------------------------------------
    /// Hands one message of an established connection to its handler: the client endpoints
    /// to the room server, the server endpoints to the client. A message for the other side,
    /// a LOGIN message or one without a handler is ignored.
    void receive(uint32_t peer, const Bytes& message);

    /// The room-server node while hosting, set by Net.
    Ref<NetServer> server;
    /// The client node while in a room, set by Net and cleared when leaving.
    Ref<NetClient> client;

private:
    bool _send(uint32_t peer, Endpoint endpoint, const Bytes& payload);
    bool _send(uint32_t peer, Endpoint endpoint, Bytes&& payload);

    std::map<uint32_t, std::shared_ptr<WebSocketConnection>> _peers;
};

}  // namespace tarvik
