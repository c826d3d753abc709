// NetClient: the client end of one room connection, a child of Net while the process plays in
// an online room. Net creates it when the player creates or joins a room and frees it when the
// player leaves; Net drives it once per physics step and NetSession hands it what the server
// sends. It logs in, follows the lobby, loads and puppets the levels the server orders, sends
// the local input, shows the world the snapshots describe and reconnects after a drop.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/net/net_event_list.h"
#include "game/net/net_registry.h"
#include "game/wire/net_codec.h"

namespace tarvik {

class ByteReader;
class Level;
class NetSession;
class NetSnapshot;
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
    static constexpr double LOGIN_TIMEOUT = 10.0;
    static constexpr size_t MAX_SAMPLES = 8;
    static constexpr size_t MAX_FRAME_SAMPLES = 8;
    static constexpr int64_t HISTORY_TICKS = 128;
    /// An own-player correction of this many pixels or less is left alone.
    static constexpr float LOCAL_SHIFT_MIN = 2.0f;
    /// A clock offset further than this from the estimate resets it.
    static constexpr double CLOCK_RESET = 0.25;

    /// One entity's track states at one server tick; a track not received yet is empty.
    struct Sample {
        int64_t tick = 0;
        std::vector<std::optional<NetCodec::TrackState>> tracks;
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

    /// Logged in with the server attached and its socket open.
    bool is_connected() const;
    /// The render time as a fractional server tick.
    double render_tick() const;
    /// True when the node carries a live prediction component (its own soldier, the tank it
    /// drives): such a body is posed by its prediction, never by samples.
    static bool is_predicted(const Node* node);
    /// The world view's samples of an entity (tests and tools); null for none.
    const std::deque<Sample>* samples_of(int64_t id) const;
    /// The monotonic clock of the client's world, seconds and microseconds.
    double now() const;
    int64_t now_usec() const;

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

    NetRegistry registry;
    Ref<Level> level;
    /// Smoothed round-trip time, seconds; 0 until the first PONG after START.
    double rtt = 0.0;
    double interp_delay = 0.1;

    // --- statistics --------------------------------------------------------------------------
    bool level_mismatch = false;
    int registered = 0;
    uint64_t bytes_received = 0;
    uint64_t bytes_sent = 0;
    int64_t snapshots_received = 0;
    int64_t starvations = 0;
    int64_t acks = 0;
    int64_t corrections = 0;
    int64_t corrections_over_half_px = 0;
    double correction_error_sum = 0.0;
    double max_correction = 0.0;
    int64_t overrides = 0;
    int64_t max_entities = 0;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    // --- connection (net_client.cpp) ---------------------------------------------------------
    /// Opens the socket; false after failing with ERROR_CONNECTION.
    bool _open_socket();
    void _poll_socket();
    void _send_login();
    void _on_login_reply(const Bytes& payload);
    void _on_lost(const WebSocketConnection& socket);
    void _fail(const std::string& key);
    void _emit_status(const std::string& key);
    void _emit_lobby_changed();
    void _frame_work(double delta);

    // --- lobby and level load (net_client_lobby.cpp) -----------------------------------------
    void _on_lobby(const Array& message);
    void _announce_partners(const Dictionary& before, const Dictionary& after);
    void _on_load_level(const Array& message);
    void _change_scene_when_free();
    void _on_node_added(Node* node);
    void _prepare_level(Level& level);
    void _watch_leaving(int id, Node& node);
    void _on_start(const Array& message);
    void _on_pong(const Array& message);

    // --- events, spawns and shots (net_client_events.cpp) ------------------------------------
    void _apply_event(const Variant& message);
    void _apply_audio(const Variant& message);
    void _apply_custom(const Variant& message);
    void _apply_spawn(const Variant& message);
    void _apply_despawn(const Variant& message);
    void _replay_shots(double render_tick);
    void _forget(int64_t id);

    // --- world view (net_client_view.cpp) ----------------------------------------------------
    void _reset_view();
    void _update_clock(int64_t tick);
    void _read_frame(const NetSnapshot& snapshot);
    void _read_runs(const NetSnapshot& snapshot);
    void _read_entities(const NetSnapshot& snapshot);
    void _push_sample(int64_t id, int64_t tick,
                      const std::vector<std::optional<NetCodec::TrackState>>& old_states,
                      const std::vector<std::optional<NetCodec::TrackState>>& states);
    void _render();
    void _pose_frame(double at);
    void _pose_entities(double at);

    // --- acks, inputs and statistics (net_client_acks.cpp) -----------------------------------
    void _read_acks(const NetSnapshot& snapshot);
    void _local_shift(int64_t ack_tick, const Dictionary& state);
    void _upload_inputs(int64_t tick);
    Node* _own_player() const;

    Ref<NetSession> _session;
    std::shared_ptr<WebSocketConnection> _socket;
    bool _login_sent = false;
    bool _logged_in = false;
    bool _loss_handled = false;
    bool _closing = false;
    bool _started = false;
    double _ping_countdown = 0.0;
    int64_t _ping_floor = 0;
    double _reconnect_countdown = 0.0;
    double _reconnect_deadline = 0.0;
    /// The level scene that waits for a scene change already under way; "" for none.
    std::string _pending_scene;
    bool _catching = false;
    uint64_t _node_added_connection = 0;
    int64_t _level_checksum = 0;
    std::vector<std::string> _names;
    std::vector<uint32_t> _pending_frames;
    int64_t _first_pending_tick = 0;

    // world view
    std::map<int64_t, std::vector<std::optional<NetCodec::TrackState>>> _states;
    std::map<int64_t, std::deque<Sample>> _samples;
    struct FrameSample {
        int64_t tick = 0;
        Vector2 position;
        /// Infinity for none.
        double right_lock = 0.0;
    };
    std::deque<FrameSample> _frame_samples;
    std::deque<NetEventList::Shot> _shots;
    std::map<int64_t, Vector2> _history;
    int64_t _newest_tick = -1;
    int64_t _previous_tick = -1;
    bool _clock_ready = false;
    double _clock_offset = 0.0;
    double _last_arrival = 0.0;
    double _jitter = 0.0;
    bool _starving = false;
};

}  // namespace tarvik
