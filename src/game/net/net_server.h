// NetServer: the room-server node, a child of Net while the process hosts a room, so that it
// outlives every scene change. Net drives it once per physics step and hands it the sound
// requests and custom events to relay; NetSession hands it what its clients send. It keeps
// the room's seats (slots), admits and follows the players, runs the lobby, starts levels and
// streams the world to every client.
//
// Its work is split by concern: net_server.cpp (slots, lobby, the per-frame clocks, shutdown),
// net_server_login.cpp (the listening socket, logins, joins and leaves), net_server_level.cpp
// (control arrays, level start, the run's start, the input jitter buffer),
// net_server_stream.cpp (outboxes, run-time entities, the world capture and snapshots) and
// net_server_stats.cpp (tick timing and the statistics).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/net/net_registry.h"

namespace tarvik {

class CameraFrame;
class NetSession;
class Node;
class WebSocketConnection;
class WebSocketServer;

class NetServer : public Node {
    TARVIK_CLASS(NetServer, Node)

public:
    static constexpr const char* NODE_NAME = "NetServer";
    /// A connection must send an acceptable login within this many seconds.
    static constexpr double LOGIN_TIMEOUT = 10.0;
    /// Connections waiting for their login at once; more are closed on arrival.
    static constexpr size_t MAX_PENDING_LOGINS = 32;
    /// Messages an outbox may hold; past it the client is brought up to date by a resync
    /// list instead of by the messages it missed.
    static constexpr size_t OUTBOX_MAX = 2048;
    /// Seconds close_all() keeps the network running so the clients hear the reason.
    static constexpr double CLOSE_FLUSH_SECONDS = 1.0;
    /// Widest view a login may report.
    static constexpr double MAX_SLOT_WIDTH = 4096.0;
    /// Tick durations kept for the percentiles (one minute of ticks).
    static constexpr size_t TICK_SAMPLES = 3600;
    static constexpr const char* CLOSE_LOGIN_TIMEOUT = "login timed out";
    static constexpr const char* CLOSE_REPLACED = "replaced by a newer connection";

    enum class Phase { LOBBY = 0, LOADING = 1, PLAYING = 2 };

    /// One player slot of the room.
    struct Slot {
        int index = 0;
        /// The transport peer id of the connected player; 0 for none.
        uint32_t peer = 0;
        /// The reconnect token; a slot with a token is taken.
        std::string token;
        bool connected = false;
        /// The player's view width in pixels, 0 .. MAX_SLOT_WIDTH.
        double width = 0.0;
        /// The player options of Net::SLOT_OPTIONS that the slot's client sent at login.
        Dictionary options;
        /// Seconds of the room's clock at the last loss of connection (0: the room's start).
        double disconnected_at = 0.0;
        bool ready = false;
        bool started = false;
        /// Input frames (client tick, 24-bit frame) waiting to be fed, oldest first.
        std::deque<std::pair<int64_t, uint32_t>> queue;
        bool primed = false;
        int64_t last_received = -1;
        /// The client tick of the last frame fed: the ack tick of the snapshots.
        int64_t last_tick = -1;
        // Streaming state.
        std::unordered_map<int, std::vector<Bytes>> cache;
        bool keyframe = true;
        size_t strings_sent = 0;
        Array outbox;
        int64_t ack_sent = -1;
        /// The ack tick whose bodies this client was last sent; the bodies of an unchanged
        /// ack are not sent again (the client ignores an ack it already handled).
        int64_t ack_body_tick = -1;
        // Statistics.
        int64_t bytes_sent = 0;
        int64_t snapshots_sent = 0;
        int64_t snapshots_skipped = 0;
        int64_t input_starved = 0;
        int64_t input_dropped = 0;
        int64_t outbox_overflows = 0;
        bool inputs_guessed = false;

        bool taken() const { return !token.empty(); }
    };

    /// One capture of the world shared by every client's snapshot of a tick.
    struct WorldState {
        CameraFrame* frame = nullptr;
        float origin_x = 0.0f;
        /// (net id, encoded tracks) in capture order.
        std::vector<std::pair<int, std::vector<Bytes>>> tracks;
    };

    NetServer();
    /// `max_players` is clamped to 1 .. Players::MAX_SLOTS; that many slot records exist at once.
    NetServer(NetSession* session, std::string room_code, int max_players);
    ~NetServer() override;

    /// Opens the room's WebSocket server on 127.0.0.1 and `port`; false with the reason in
    /// `error`.
    virtual bool listen(int port, std::string* error);
    /// Called by Net at the start of every physics step, after the tick was counted.
    virtual void tick_begin(int64_t tick);
    /// A control array from a client (NetSession); ignored unless the peer holds a slot.
    virtual void on_control(uint32_t peer, const Array& message);
    /// A raw input packet from a client (NetSession).
    virtual void on_inputs(uint32_t peer, const uint8_t* data, size_t size);
    /// Starts a level for the room: a catalogue id or a packaged level scene path.
    virtual void start_level(const std::string& id, bool fresh_run);
    /// The lobby dictionary of the LOBBY message.
    virtual Dictionary lobby_state() const;
    /// Ends the room: every client is told `reason` and closed; nothing more is accepted.
    virtual void close_all(const std::string& reason);

    /// Queues a sound request for every connected client; `slot_tag` is Net::audio_slot.
    virtual void queue_audio(const std::string& method, const Array& args, int slot_tag);
    /// Queues a custom event for every connected client.
    virtual void queue_custom(const std::string& kind, const Array& args);
    /// Replication id of a node in this peer's registry; 0 for none.
    virtual int64_t id_of(const Node* node) const;
    virtual Node* node_of(int64_t id) const;
    /// The room's counters, for the exit line.
    virtual Dictionary stats() const;

    Phase phase() const { return _phase; }
    const std::string& room_code() const { return _room_code; }
    NetSession* session() const;
    /// The port listened on (the system's choice when listen() was given 0); 0 before.
    int port() const;
    /// Seconds of the room's monotonic clock (the graph's clock, which tests may replace).
    double now() const;
    /// The level root of the current level once it is caught, else null.
    Node* level() const { return _level.get(); }
    const NetRegistry& registry() const { return _registry; }
    int64_t level_checksum() const { return _checksum; }
    const std::string& level_id() const { return _level_id; }
    const std::string& level_path() const { return _level_path; }
    /// The name table of the animation names, as long as the process lives.
    const std::vector<std::string>& names() const { return _names; }
    /// Connections that have not logged in yet, refused ones included.
    size_t pending_logins() const { return _logins.size(); }
    /// Queues a message for every connected slot (nothing in the lobby).
    void queue_message(const Array& message);

    std::vector<Slot> slots;
    /// "" or a level id or path that starts by itself (fresh run) once
    /// `auto_start_players` slots are connected; set by the room-server entry.
    std::string auto_start_level;
    int auto_start_players = 0;
    /// Also print the statistics after every heartbeat (--stats).
    bool print_stats = false;
    /// Seconds a new connection has for its login (tests shorten it).
    double login_timeout = LOGIN_TIMEOUT;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

    Phase _phase = Phase::LOBBY;

private:
    class TickEnd;
    struct Login {
        std::shared_ptr<WebSocketConnection> connection;
        bool refused = false;
    };

    // net_server.cpp
    Slot* _slot_of_peer(uint32_t peer);
    void _send_lobby_to_all();
    void _heartbeat(double delta);
    void _release_abandoned_slots();
    void _idle_exit(double delta);
    void _reset_for_join(Slot& slot);

    // net_server_login.cpp
    void _accept_connections();
    void _poll_logins();
    void _handle_login(Login& login, const Bytes& message);
    void _join(uint32_t peer);
    void _poll_peers();
    void _leave(Slot& slot);
    void _drop_peer(uint32_t peer, const std::string& reason);
    bool _is_open(const Slot& slot) const;
    std::string _new_token() const;

    // net_server_level.cpp
    bool _resolve_level(const std::string& id, std::string& path) const;
    void _watch_for_level(Node* node);
    void _catch_level(Node* level);
    void _check_run_start(bool timed_out);
    void _start_run();
    void _feed_inputs();
    void _cap_queue(Slot& slot);

    // net_server_stream.cpp
    void _on_node_added(Node* node);
    void _watch_leaving(Node* node, int id);
    void _on_watched_leaving(int id, uint64_t instance);
    void _node_gone(int id, uint64_t instance);
    Array _spawn_message(const NetRegistry::Entry& entry) const;
    Array _resync_list() const;
    void _start_client(Slot& slot);
    void _flush_outbox(Slot& slot);
    void _flush_outboxes();
    void _on_outbox_overflow(Slot& slot);
    void _capture_world(WorldState& world);
    void _send_snapshots(int64_t tick);
    void _send_snapshot(Slot& slot, const WorldState& world, int64_t tick);
    Array _ack_bodies(Slot& slot);
    int _intern(std::string_view name);
    void _install_relays();

    // net_server_stats.cpp
    void _add_tick_end();
    void _tick_started();
    void _tick_ended();
    double _percentile(double p) const;

    Ref<NetSession> _session;
    std::string _room_code;
    std::unique_ptr<WebSocketServer> _socket;
    bool _closed = false;
    std::vector<Login> _logins;
    /// Peer id to slot index, between an accepted login and the established connection.
    std::map<uint32_t, int> _pending;
    /// Established connections by peer id.
    std::map<uint32_t, std::shared_ptr<WebSocketConnection>> _peers;

    NetRegistry _registry;
    Ref<Node> _level;
    std::string _level_id;
    std::string _level_path;
    int64_t _checksum = 0;
    double _load_started = 0.0;
    int64_t _tick = 0;
    double _heartbeat_left = 0.0;
    double _idle_time = 0.0;

    std::vector<std::string> _names;
    std::unordered_map<std::string, int> _name_index;
    WorldState _world;

    // Statistics.
    std::vector<float> _tick_ms;
    size_t _tick_next = 0;
    uint64_t _tick_start_usec = 0;
    int64_t _snapshot_usec_sum = 0;
    int64_t _snapshot_ticks = 0;
};

}  // namespace tarvik
