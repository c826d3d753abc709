// NetClient: the client end of one room connection, a child of Net while the process plays in
// an online room. Net creates it when the player creates or joins a room and frees it when the
// player leaves; Net drives it once per physics step and NetSession hands it what the server
// sends. It logs in, follows the lobby, loads and puppets the levels the server orders, sends
// the local input, shows the world the snapshots describe and reconnects after a drop.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class NetSession;

class NetClient : public Node {
    TARVIK_CLASS(NetClient, Node)

public:
    static constexpr const char* NODE_NAME = "NetClient";

    enum class Phase {
        CONNECTING = 0,
        ROOM = 1,
        LOADING = 2,
        PLAYING = 3,
        RECONNECTING = 4,
        ERROR = 5,
        CLOSED = 6,
    };

    NetClient();
    explicit NetClient(NetSession* session);
    ~NetClient() override;

    /// Keeps the URL and the upper-cased room code and opens the socket. False, with the
    /// client failed (phase ERROR and its error key), when the socket cannot even be opened.
    virtual bool connect_to(const std::string& ws_url, const std::string& room_code);
    /// Closes the socket and forgets it.
    virtual void close_peer();
    /// Sends a control array to the server when connected; otherwise it is dropped.
    virtual void send_control(const Array& message);
    /// Test hook: prints "dropping the connection (test)" and closes the socket; the loss is
    /// then handled as any other.
    virtual void simulate_drop();

    /// Called by Net at the start of every physics step, after the tick was counted.
    virtual void tick_begin(int64_t tick);
    /// What the server sends (NetSession).
    virtual void on_control(const Array& message);
    virtual void on_events(const Bytes& packed);
    virtual void on_snapshot(const Bytes& packed);

    /// Replication id of a node in this peer's registry; 0 for none.
    virtual int64_t id_of(const Node* node) const;
    virtual Node* node_of(int64_t id) const;
    /// The connection's counters, for the exit line.
    virtual Dictionary stats() const;

    NetSession* session() const;

    Phase phase = Phase::CONNECTING;
    std::string url;
    /// The room code, upper case.
    std::string room;
    /// The reconnect token of the last accepted login; "" before the first.
    std::string token;
    /// The player slot of the last accepted login; -1 before it.
    int slot = -1;
    /// The last LOBBY message's dictionary ("code", "slots", "level_id", "playing").
    Dictionary lobby;
    /// The error key that ended the connection; "" while there is none.
    std::string error;

private:
    Ref<NetSession> _session;
};

}  // namespace tarvik
