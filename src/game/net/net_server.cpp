/*
 * Runs the room's life outside a level's simulation: taking in connections, telling clients about
 * the lobby, watching the clocks and shutting down. Arrivals are handled both from the network
 * poll and from the frame update, which then prints the heartbeat, frees seats nobody came back to
 * and checks for idleness. The slots and the phase are shared with the login, level and stream
 * code, while the tracker's callbacks feed run-time changes into each slot's stream. Once the
 * closed flag is set, arrivals and frame updates return at once, until a successful listen()
 * clears it.
 */
#include "game/net/net_server.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/net/net_poll.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/level/level.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/net/net_session.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

std::string upper_case(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for a negative char, which a
    // non-ASCII byte can be.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// After every other node's step, so a sample spans the whole simulated tick.
class NetServer::TickEnd : public Node {
    TARVIK_CLASS(TickEnd, Node)

public:
    static constexpr int PRIORITY = 100000;

    explicit TickEnd(NetServer* server) : Node("TickEnd"), _server(server) {
        set_process_mode(ProcessMode::ALWAYS);
        set_physics_process_priority(PRIORITY);
        set_physics_process(true);
    }

protected:
    void _physics_process(double /*delta*/) override {
        NetServer* server = _server.get();
        if (server == nullptr || server->_phase != Phase::PLAYING) return;
        NetTickStats& stats = server->_stats;
        // Zero means tick_begin() has not stamped a tick yet, so there is nothing to measure from.
        if (stats.tick_start_usec == 0) return;
        // Microseconds become milliseconds here: 2500 is recorded as 2.5.
        stats.add_tick(static_cast<float>(Clock::ticks_usec() - stats.tick_start_usec) / 1000.0f);
    }

private:
    Ref<NetServer> _server;
};

NetServer::NetServer() : NetServer(nullptr, "", 1) {}

NetServer::NetServer(NetSession* session, std::string room_code, int max_players)
    : Node(NODE_NAME),
      _gate(upper_case(std::move(room_code))),
      _peers(session),
      _tracker(*this, NetLevelTracker::Listener{
                          // Held still until the run starts.
                          [](Level& level) { level.set_process_mode(ProcessMode::DISABLED); },
                          [this](const Array& spawn) { queue_message(spawn); },
                          [this](int id) {
                              // Every stream drops the id, connected or not, while the despawn
                              // message below is queued for connected slots only.
                              for (NetSlot& slot : slots) slot.stream.forget(id);
                              queue_message(NetEventList::despawn(id));
                          },
                      }) {
    // A request for 0 players still gives one slot. The records are made once and seats are reused
    // in place, so the references handed around the server stay valid as long as this vector is
    // not resized.
    slots.resize(static_cast<size_t>(std::clamp(max_players, 1, Players::MAX_SLOTS)));
    // The index equals the position in the vector: an admission picks its slot by that number, and
    // slot 0 is the seat allowed to select and start levels.
    for (size_t i = 0; i < slots.size(); ++i) slots[i].index = static_cast<int>(i);
    // The room keeps its clocks and its clients while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    add_child(std::make_unique<TickEnd>(this));
}

NetServer::~NetServer() = default;

double NetServer::now() const {
    const SceneGraph* graph = this->graph();
    // The graph counts microseconds, so 2500000 becomes 2.5 seconds. Outside the tree there is no
    // clock and the result is 0.
    return graph != nullptr ? static_cast<double>(graph->ticks_usec()) / 1e6 : 0.0;
}

Dictionary NetServer::lobby_state() const {
    Array connected;
    for (const NetSlot& slot : slots) connected.push_back(slot.connected);
    return Dictionary{{"code", room_code()},
                      {"slots", connected},
                      {"level_id", level_id()},
                      {"playing", _phase != Phase::LOBBY}};
}

void NetServer::_send_lobby_to_all() {
    NetSession* session = this->session();
    if (session == nullptr) return;
    NetControl::Lobby lobby;
    lobby.code = room_code();
    for (const NetSlot& slot : slots) lobby.slots.push_back(slot.connected);
    lobby.level_id = level_id();
    lobby.playing = _phase != Phase::LOBBY;
    const Array message = NetControl::lobby(lobby);
    for (const NetSlot& slot : slots) {
        // Both tests are needed: a slot stays marked connected after its socket closes, until
        // _poll_peers() notices and calls _leave().
        if (slot.connected && _is_open(slot)) session->send_control(slot.peer, message);
    }
}

void NetServer::_enter_tree() {
    // What arrives is handled in the poll that reads it, before the frame's steps.
    _poll_listener = NetPoll::add_listener([this] { _take_arrivals(); });
    if (SceneGraph* graph = this->graph()) {
        graph->node_added.connect([this](Node* node) { _tracker.node_added(node); }, this);
    }
    _install_relays();
}

// The room leaves the tree as the program stops (SIGTERM included): its clients hear why.
void NetServer::_exit_tree() {
    // The listener captures this server, so it must be gone before the node is. If the room has
    // already closed, close_all() returns at once and the first reason stands.
    NetPoll::remove_listener(_poll_listener);
    _poll_listener = 0;
    close_all("room closed");
}

// Logins are decided before established peers are polled, so a connection admitted in this call is
// already among the peers that _poll_peers() visits.
void NetServer::_take_arrivals() {
    if (_closed) return;
    _gate.accept_new(login_timeout);
    _poll_logins();
    _poll_peers();
}

void NetServer::_process(double delta) {
    if (_closed) return;
    _take_arrivals();
    if (_clock.heartbeat_due(delta)) {
        Log::print("%s", NetProtocol::HEARTBEAT_LINE);
        if (print_stats) {
            Log::print("net_stats %s", to_json(Variant(stats()), JsonStyle{"", true}).c_str());
        }
    }
    _release_abandoned_slots();
    const bool anyone =
        std::any_of(slots.begin(), slots.end(), [](const NetSlot& slot) { return slot.connected; });
    if (_clock.idle_over(delta, anyone)) {
        Log::print("room %s idle, exiting", room_code().c_str());
        // Connections still waiting at the gate hear the reason too, which is why the room closes
        // before the graph is told to quit.
        close_all("room idle");
        if (SceneGraph* graph = this->graph()) graph->quit(0);
    }
    // With true, only the loading timeout is checked; the start with every client ready belongs to
    // tick_begin().
    _check_run_start(true);
}

// Frees the seats of players who left during a level and did not return in time. A leave in the
// lobby clears the token at once in _leave(), so it has no grace period to wait out.
void NetServer::_release_abandoned_slots() {
    const double now = this->now();
    bool released = false;
    for (NetSlot& slot : slots) {
        if (!slot.taken() || slot.connected) continue;
        // The limit itself still counts as in time; the seat goes only once the wait is longer
        // than the grace period.
        if (now - slot.disconnected_at <= NetProtocol::RECONNECT_GRACE) continue;
        Log::print("slot %d released (no reconnection)", slot.index);
        slot.token.clear();
        released = true;
    }
    if (released) _send_lobby_to_all();
}

void NetServer::close_all(const std::string& reason) {
    if (_closed) return;
    // Set before anything is closed, so that an arrival poll or a second close_all() during the
    // wait below returns immediately instead of admitting or closing again.
    _closed = true;
    _gate.close(reason);
    _peers.close_all(reason);
    // The frame loop may not run again: the close frames leave now, within a bound.
    const uint64_t deadline_usec =
        Clock::ticks_usec() + static_cast<uint64_t>(CLOSE_FLUSH_SECONDS * 1e6);
    // Waits in steps of up to 10 ms and stops early once every connection has closed; a client
    // that never answers costs no more than about CLOSE_FLUSH_SECONDS.
    while (!(_gate.all_closed() && _peers.all_closed()) && Clock::ticks_usec() < deadline_usec) {
        NetPoll::wait(0.01);
    }
    _gate.clear();
    _peers.clear();
    // With peer 0 and connected false, no later lookup or send can match a slot to a connection
    // that was just cleared.
    for (NetSlot& slot : slots) {
        slot.connected = false;
        slot.peer = 0;
    }
}

int64_t NetServer::id_of(const Node* node) const {
    return registry().id_of(node);
}

Node* NetServer::node_of(int64_t id) const {
    // Checked before the narrowing to int: 4294967297 would otherwise wrap to 1 and find an
    // unrelated node.
    if (id < 0 || id > NetProtocol::MAX_ID) return nullptr;
    return registry().node_of(static_cast<int>(id));
}

}  // namespace tarvik
