// NetClient: the client end of one room connection, a child of Net while the process plays in
// an online room. Net creates it when the player creates or joins a room and frees it when the
// player leaves; Net drives it once per physics step and NetSession hands it what the server
// sends. It follows the connection through its phases (login, lobby, level load, run, the
// reconnection after a drop) and wires the parts that do the work to the session, the level
// and Net: the socket and login (NetConnection), the retry schedule (NetReconnect), the round
// trip (NetRoundTrip), the level's copy (NetLevelCopy), the input upload (NetInputUpload), the
// world view (NetWorldView), the shot replay (NetShotQueue), the acknowledgements
// (NetAckReconciler), the run state (NetRunMirror) and the relayed events (NetRelayedEvents).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/net/net_ack_reconciler.h"
#include "game/net/net_connection.h"
#include "game/net/net_input_upload.h"
#include "game/net/net_level_copy.h"
#include "game/net/net_reconnect.h"
#include "game/net/net_round_trip.h"
#include "game/net/net_shot_queue.h"
#include "game/net/net_world_view.h"

namespace tarvik {

class Level;
class NetRegistry;
class NetSession;
class WebSocketConnection;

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

    /// The key a client fails with when the server orders a level this game does not have.
    static constexpr const char* ERROR_LEVEL = "NET_ERROR_LEVEL";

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

    /// Logged in with the server attached and its socket open.
    bool is_connected() const;

    /// The numbering of the level held (and of its run-time entities).
    NetRegistry& registry() { return _level_copy.registry; }
    /// The level root of the level held, or null.
    Level* level() const;
    const NetWorldView& view() const { return _view; }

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

    // --- statistics --------------------------------------------------------------------------
    /// The last START's checksum differed from this client's numbering of the level.
    bool level_mismatch = false;
    /// Bytes of every snapshot and event list received (packed) and of every input packet sent.
    uint64_t bytes_received = 0;
    uint64_t bytes_sent = 0;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    // --- the connection (net_client.cpp) -------------------------------------------------------
    /// Opens the socket; false after failing with ERROR_CONNECTION.
    bool _open_socket();
    void _on_login_reply(const NetLogin::Reply& reply);
    void _on_lost(const WebSocketConnection& socket);
    void _fail(const std::string& key);
    void _emit_status(const std::string& key);
    void _emit_lobby_changed();
    void _frame_work(double delta);
    /// The client's monotonic clock, seconds and microseconds.
    double _now() const;
    int64_t _now_usec() const;

    // --- the room and the level (net_client_lobby.cpp) -----------------------------------------
    void _on_lobby(const Array& message);
    void _announce_partners(const Dictionary& before, const Dictionary& after);
    void _on_load_level(const Array& message);
    void _on_level_ready(Level& caught);
    void _on_start(const Array& message);
    void _on_pong(const Array& message);
    Node* _own_player() const;

    NetConnection _connection;
    NetReconnect _reconnect;
    NetRoundTrip _round_trip;
    NetLevelCopy _level_copy{*this};
    NetInputUpload _inputs;
    NetWorldView _view;
    NetShotQueue _shots;
    NetAckReconciler _acks;
    bool _started = false;
    uint64_t _node_added_connection = 0;
    /// The last snapshot received, unpacked: the room may deflate the next against it.
    Bytes _snapshot_reference;
    uint64_t _poll_listener = 0;
};

}  // namespace tarvik
