#include "game/net/net_server.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/net/net_control.h"
#include "game/net/net_session.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

NetServer::NetServer() : NetServer(nullptr, "", 1) {}

NetServer::NetServer(NetSession* session, std::string room_code, int max_players)
    : Node(NODE_NAME), _session(session), _room_code(std::move(room_code)) {
    for (char& c : _room_code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    slots.resize(static_cast<size_t>(std::clamp(max_players, 1, Players::MAX_SLOTS)));
    for (size_t i = 0; i < slots.size(); ++i) slots[i].index = static_cast<int>(i);
    // The room keeps its clocks and its clients while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    _add_tick_end();
}

NetServer::~NetServer() = default;

NetSession* NetServer::session() const {
    return _session.get();
}

double NetServer::now() const {
    const SceneGraph* graph = this->graph();
    return graph != nullptr ? static_cast<double>(graph->ticks_usec()) / 1e6 : 0.0;
}

NetServer::Slot* NetServer::_slot_of_peer(uint32_t peer) {
    if (peer == 0) return nullptr;
    for (Slot& slot : slots) {
        if (slot.connected && slot.peer == peer) return &slot;
    }
    return nullptr;
}

Dictionary NetServer::lobby_state() const {
    Array connected;
    for (const Slot& slot : slots) connected.push_back(slot.connected);
    return Dictionary{{"code", _room_code},
                      {"slots", connected},
                      {"level_id", _level_id},
                      {"playing", _phase != Phase::LOBBY}};
}

void NetServer::_send_lobby_to_all() {
    NetSession* session = this->session();
    if (session == nullptr) return;
    NetControl::Lobby lobby;
    lobby.code = _room_code;
    for (const Slot& slot : slots) lobby.slots.push_back(slot.connected);
    lobby.level_id = _level_id;
    lobby.playing = _phase != Phase::LOBBY;
    const Array message = NetControl::lobby(lobby);
    for (const Slot& slot : slots) {
        if (slot.connected && _is_open(slot)) session->send_control(slot.peer, message);
    }
}

// Everything a connection of this slot had is forgotten: its client starts from nothing.
void NetServer::_reset_for_join(Slot& slot) {
    slot.ready = false;
    slot.started = false;
    slot.queue.clear();
    slot.primed = false;
    slot.last_received = -1;
    slot.last_tick = -1;
    slot.outbox.clear();
    slot.strings_sent = 0;
    slot.cache.clear();
    slot.keyframe = true;
    slot.ack_body_tick = -1;
}

void NetServer::_enter_tree() {
    if (SceneGraph* graph = this->graph()) {
        graph->node_added.connect([this](Node* node) { _on_node_added(node); }, this);
    }
    _install_relays();
}

// The room leaves the tree as the program stops (SIGTERM included): its clients hear why.
void NetServer::_exit_tree() {
    close_all("room closed");
}

void NetServer::_process(double delta) {
    if (_closed) return;
    _accept_connections();
    _poll_logins();
    _poll_peers();
    _heartbeat(delta);
    _release_abandoned_slots();
    _idle_exit(delta);
    _check_run_start(true);
}

void NetServer::_heartbeat(double delta) {
    _heartbeat_left -= delta;
    if (_heartbeat_left > 0.0) return;
    _heartbeat_left = NetProtocol::HEARTBEAT_INTERVAL;
    Log::print("%s", NetProtocol::HEARTBEAT_LINE);
    if (print_stats) {
        Log::print("net_stats %s", to_json(Variant(stats()), JsonStyle{"", true}).c_str());
    }
}

void NetServer::_release_abandoned_slots() {
    const double now = this->now();
    bool released = false;
    for (Slot& slot : slots) {
        if (!slot.taken() || slot.connected) continue;
        const bool awaited = std::any_of(_pending.begin(), _pending.end(),
                                         [&](const auto& p) { return p.second == slot.index; });
        if (awaited || now - slot.disconnected_at <= NetProtocol::RECONNECT_GRACE) continue;
        Log::print("slot %d released (no reconnection)", slot.index);
        slot.token.clear();
        released = true;
    }
    if (released) _send_lobby_to_all();
}

void NetServer::_idle_exit(double delta) {
    const bool anyone =
        std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return slot.connected; });
    _idle_time = anyone ? 0.0 : _idle_time + delta;
    if (_idle_time <= NetProtocol::IDLE_EXIT) return;
    Log::print("room %s idle, exiting", _room_code.c_str());
    _idle_time = 0.0;
    close_all("room idle");
    if (SceneGraph* graph = this->graph()) graph->quit(0);
}

void NetServer::close_all(const std::string& reason) {
    if (_closed) return;
    _closed = true;
    if (_socket) _socket->stop();
    for (Login& login : _logins) {
        if (login.connection) login.connection->close(reason);
    }
    for (auto& [peer, connection] : _peers) {
        if (connection) connection->close(reason);
    }
    // The frame loop may not run again: the close frames leave now, within a bound.
    const uint64_t deadline_usec =
        Clock::ticks_usec() + static_cast<uint64_t>(CLOSE_FLUSH_SECONDS * 1e6);
    const auto all_closed = [this] {
        for (const Login& login : _logins) {
            if (login.connection && !login.connection->is_closed()) return false;
        }
        for (const auto& [peer, connection] : _peers) {
            if (connection && !connection->is_closed()) return false;
        }
        return true;
    };
    while (!all_closed() && Clock::ticks_usec() < deadline_usec) NetPoll::wait(0.01);
    _logins.clear();
    _pending.clear();
    if (NetSession* session = this->session()) {
        for (const auto& [peer, connection] : _peers) session->detach_peer(peer);
    }
    _peers.clear();
    for (Slot& slot : slots) {
        slot.connected = false;
        slot.peer = 0;
    }
}

int64_t NetServer::id_of(const Node* node) const {
    return _registry.id_of(node);
}

Node* NetServer::node_of(int64_t id) const {
    if (id < 0 || id > NetProtocol::MAX_ID) return nullptr;
    return _registry.node_of(static_cast<int>(id));
}

}  // namespace tarvik
