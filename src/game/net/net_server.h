// NetServer: the room-server node, a child of Net while the process hosts a room, so that it
// outlives every scene change. Net drives it once per physics step and hands it the sound
// requests and custom events to relay; NetSession hands it what its clients send. It keeps the
// room's seats (NetSlot), runs the lobby and the phases of a level, and wires the parts that do
// the work to the session and the level:
// - NetLoginGate, the listening socket and every connection until its login is accepted;
// - NetRoomPeers, the established connections;
// - NetInputBuffer (one per slot), the frames a client sends on their way into its soldier;
// - NetLevelTracker, the level chosen and loading, its numbering and the entities that come and
//   go during a run;
// - NetWorldCapture, the world once per snapshot tick, shared by every client;
// - NetSnapshotStream (one per slot), a client's event lists and snapshots;
// - NetRoomClock, the heartbeat and the idle exit;
// - NetTickStats, the tick times of its statistics.
//
// Its own work is split over net_server.cpp (slots, lobby, the per-frame clocks, the tick's end,
// shutdown), net_server_login.cpp (admissions, joins and leaves), net_server_level.cpp (control
// arrays, level start, the run's start, feeding the inputs), net_server_stream.cpp (what is
// queued for the clients, one client's start, the snapshots and their acks) and
// net_server_stats.cpp (the statistics).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/net/net_level_tracker.h"
#include "game/net/net_login_gate.h"
#include "game/net/net_registry.h"
#include "game/net/net_room_clock.h"
#include "game/net/net_room_peers.h"
#include "game/net/net_slot.h"
#include "game/net/net_tick_stats.h"
#include "game/net/net_world_capture.h"

namespace tarvik {

class NetSession;
class PredictedBody;
class Node;

class NetServer : public Node {
    TARVIK_CLASS(NetServer, Node)

public:
    static constexpr const char* NODE_NAME = "NetServer";
    /// Seconds close_all() keeps the network running so the clients hear the reason.
    static constexpr double CLOSE_FLUSH_SECONDS = 1.0;
    static constexpr const char* CLOSE_REPLACED = "replaced by a newer connection";

    enum class Phase { LOBBY = 0, LOADING = 1, PLAYING = 2 };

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
    const std::string& room_code() const { return _gate.room_code(); }
    NetSession* session() const { return _peers.session(); }
    /// The port listened on (the system's choice when listen() was given 0); 0 before.
    int port() const { return _gate.port(); }
    /// Seconds of the room's monotonic clock (the graph's clock, which tests may replace).
    double now() const;
    /// The level root of the current level once it is caught, else null.
    Node* level() const { return _tracker.level(); }
    const NetRegistry& registry() const { return _tracker.registry(); }
    int64_t level_checksum() const { return _tracker.checksum(); }
    const std::string& level_id() const { return _tracker.id(); }
    const std::string& level_path() const { return _tracker.path(); }
    /// Connections that have not logged in yet, refused ones included.
    size_t pending_logins() const { return _gate.waiting(); }
    /// Queues a message for every connected slot (nothing in the lobby).
    void queue_message(const Array& message);

    std::vector<NetSlot> slots;
    /// "" or a level id or path that starts by itself (fresh run) once
    /// `auto_start_players` slots are connected; set by the room-server entry.
    std::string auto_start_level;
    int auto_start_players = 0;
    /// Also print the statistics after every heartbeat (--stats).
    bool print_stats = false;
    /// Seconds a new connection has for its login (tests shorten it).
    double login_timeout = NetLoginGate::LOGIN_TIMEOUT;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    /// New sockets, logins and messages: each poll of the network, and each frame.
    void _take_arrivals();
    uint64_t _poll_listener = 0;

    Phase _phase = Phase::LOBBY;

private:
    class TickEnd;

    // net_server.cpp
    void _send_lobby_to_all();
    void _release_abandoned_slots();

    // net_server_login.cpp
    void _poll_logins();
    void _join(NetSlot& slot, uint32_t peer);
    void _poll_peers();
    void _leave(NetSlot& slot);
    bool _is_open(const NetSlot& slot) const;

    // net_server_level.cpp
    void _check_run_start(bool from_frame);
    void _start_run();
    void _feed_inputs();

    // net_server_stream.cpp
    void _install_relays();
    void _start_client(NetSlot& slot);
    /// Sends the slot's outbox; `shared` carries one tick's packed list from slot to slot.
    void _flush_outbox(NetSlot& slot, NetSnapshotStream::SharedEvents* shared = nullptr);
    void _send_snapshots(int64_t tick);
    void _send_snapshot(NetSlot& slot, const NetWorldCapture::World& world, int64_t tick);
    /// The slot's ack bodies encoded into `out` (emptied first); empty when none are due.
    void _write_ack_bodies(NetSlot& slot, Bytes& out);

    NetLoginGate _gate;
    NetRoomPeers _peers;
    bool _closed = false;
    NetLevelTracker _tracker;
    int64_t _tick = 0;
    NetRoomClock _clock;
    NetWorldCapture _capture;
    /// One slot's ack bodies, encoded: the buffer is kept from snapshot to snapshot.
    Bytes _ack_scratch;
    /// The message being queued, encoded: the buffer is kept from one message to the next.
    Bytes _message_scratch;
    std::vector<std::pair<int64_t, const PredictedBody*>> _acked_bodies;
    NetTickStats _stats;
};

}  // namespace tarvik
