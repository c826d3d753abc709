// The client's connection through its phases: the socket and its login, the per-frame work,
// the loss of the connection and the attempts to reconnect after a drop during a level, and
// what the server streams during a run (snapshots, event lists) and the client sends (inputs).
#include "game/net/net_client.h"

#include <cctype>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/level/level.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/net/net_relayed_events.h"
#include "game/net/net_run_mirror.h"
#include "game/net/net_session.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {

NetClient::NetClient() : NetClient(nullptr) {}

// Connects the parts to each other through callbacks that capture this client. It processes in
// every mode, so polling and the reconnect schedule go on while the game is paused.
NetClient::NetClient(NetSession* session) : Node(NODE_NAME), _connection(session) {
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    // Built when the connection asks for it, not here, so it reads the room, token and options as
    // they are at that moment: a login made after an accepted one carries the token that reply
    // brought.
    _connection.login_request = [this] {
        NetLogin::Request request;
        request.room = room;
        request.token = token;
        request.reads_dictionary_packing = true;
        if (SceneGraph* g = graph()) request.width = g->extension<Viewport>().view_size().x;
        if (const SaveManager* save = Services::of(this).save_manager()) {
            for (const char* key : Net::SLOT_OPTIONS)
                request.options.set(key, save->get_option(key));
        }
        return request;
    };
    _connection.replied = [this](const NetLogin::Reply& reply) { _on_login_reply(reply); };
    _connection.lost = [this](const WebSocketConnection& socket) { _on_lost(socket); };
    // Reads the phase at the time of the call: the answer is no after a failure or a close, and
    // yes in the other phases, RECONNECTING included.
    _connection.wanted = [this] { return phase != Phase::ERROR && phase != Phase::CLOSED; };
    // Keeps the view in step with the level copy: an id the copy forgets loses what the view holds
    // for it too.
    _level_copy.forgotten = [this](int64_t id) { _view.forget(id); };
    _acks.own_acked = [this](int64_t ack_tick, const Dictionary& state) {
        if (Net* net = Net::of(this)) net->prediction_ack.emit(ack_tick, state);
    };
}

NetClient::~NetClient() = default;

Level* NetClient::level() const {
    return _level_copy.level.get();
}

void NetClient::_enter_tree() {
    // What arrives is handled in the poll that reads it, before the frame's steps.
    _poll_listener = NetPoll::add_listener([this] { _connection.poll(); });
    if (SceneGraph* g = graph()) {
        _node_added_connection = g->node_added.connect(
            [this](Node* node) {
                // Nodes enter the tree throughout the game; only those added while a level is
                // being loaded are looked at.
                if (phase != Phase::LOADING) return;
                _level_copy.catch_level(*node, [this](Level& ready) {
                    // Tested again when the callback runs, so a level that turns up after the
                    // phase has moved on, or while another is already held, is ignored.
                    if (phase == Phase::LOADING && !level()) _on_level_ready(ready);
                });
            },
            this);
    }
}

// Undoes _enter_tree. The poll listener and the signal handler both capture this client, so
// neither may stay registered once it has left the tree.
void NetClient::_exit_tree() {
    NetPoll::remove_listener(_poll_listener);
    _poll_listener = 0;
    if (SceneGraph* g = graph()) g->node_added.disconnect(_node_added_connection);
    _node_added_connection = 0;
}

double NetClient::_now() const {
    return static_cast<double>(_now_usec()) / 1'000'000.0;
}

// Without a scene graph there is no clock and the reading is 0, so a time taken outside the tree
// must not be compared with one taken inside it.
int64_t NetClient::_now_usec() const {
    const SceneGraph* g = graph();
    return g != nullptr ? static_cast<int64_t>(g->ticks_usec()) : 0;
}

// --- the socket ------------------------------------------------------------------------------

bool NetClient::connect_to(const std::string& ws_url, const std::string& room_code) {
    url = ws_url;
    room = room_code;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold; "abcd" becomes "ABCD".
    for (char& c : room) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return _open_socket();
}

// Serves the first connection and each later attempt, both with the URL kept by connect_to.
bool NetClient::_open_socket() {
    if (_connection.open(url)) return true;
    _fail(NetProtocol::ERROR_CONNECTION);
    return false;
}

void NetClient::close_peer() {
    _connection.close();
}

bool NetClient::is_connected() const {
    return _connection.is_connected();
}

void NetClient::send_control(const Array& message) {
    if (!is_connected()) return;
    _connection.session()->send_control_to_server(message);
}

void NetClient::simulate_drop() {
    Log::print("dropping the connection (test)");
    _connection.drop("dropped (test)");
}

// Answers both the first login and the login of a reconnect attempt; the phase tells them apart.
void NetClient::_on_login_reply(const NetLogin::Reply& reply) {
    if (!reply.ok) {
        Log::warning("NetClient: login refused (%s)", reply.error.c_str());
        // A refusal without a key of its own still needs one to show, so it falls back to the
        // general server error.
        _fail(reply.error.empty() ? NetProtocol::ERROR_SERVER : reply.error);
        return;
    }
    // Slot and token are stored before any signal goes out, so a listener of the status or of
    // lobby_changed already reads the new values.
    slot = reply.slot;
    token = reply.token;
    if (Net* net = Net::of(this)) net->set_local_slot(slot);
    _view.clear_names();
    // A reconnect login only announces itself here and leaves the phase at RECONNECTING, so
    // _frame_work goes on stepping the retry schedule; the first login is what enters ROOM.
    if (phase == Phase::RECONNECTING) {
        _emit_status(NetProtocol::STATUS_RECONNECTED);
    } else {
        phase = Phase::ROOM;
    }
    _emit_lobby_changed();
}

// --- losing the connection -------------------------------------------------------------------

void NetClient::_on_lost(const WebSocketConnection& socket) {
    // The phase decides what a loss means. After a failure or a close it is no news; during login
    // or in the lobby it ends the client with an error; with a level loading or running, or an
    // attempt under way, it leads to another attempt.
    switch (phase) {
        case Phase::CLOSED:
        case Phase::ERROR:
            return;
        case Phase::CONNECTING:
        case Phase::ROOM:
            _fail(NetProtocol::ERROR_CONNECTION);
            return;
        case Phase::LOADING:
        case Phase::PLAYING:
        case Phase::RECONNECTING:
            break;
    }
    // Some refusals are final: when the socket's refusal status maps to a key, the client fails
    // with that key at once instead of using up the remaining attempts. A null key means retrying
    // goes on.
    if (const char* key = NetReconnect::final_refusal_key(socket.refusal_status())) {
        Log::warning("NetClient: no more attempts to reconnect (%s)",
                     socket.close_reason().c_str());
        _fail(key);
        return;
    }
    // The reconnect window opens on the first loss only. A failed attempt comes back here already
    // in RECONNECTING, and opening the window again would push the give-up time further away with
    // each failure.
    if (phase != Phase::RECONNECTING) {
        _reconnect.open(_now());
        _emit_status(NetProtocol::STATUS_RECONNECTING);
    }
    phase = Phase::RECONNECTING;
    // Clearing this stops input sampling in tick_begin and posing in _frame_work, whatever the
    // phase becomes next.
    _started = false;
    // The copy of the level freezes where it stands until the server orders it again.
    if (Level* held = level()) held->set_process_mode(ProcessMode::DISABLED);
    _reconnect.retry_later();
    _emit_lobby_changed();
}

// The error and the phase are set before anything else, so a loss reported while the socket closes
// finds ERROR in _on_lost and returns, and the listeners of both signals see the final state.
void NetClient::_fail(const std::string& key) {
    error = key;
    phase = Phase::ERROR;
    _started = false;
    if (SceneGraph* g = graph()) {
        // This can run inside a callback of the connection itself, from _on_lost or
        // _on_login_reply, so the close is put off until that call has returned.
        g->call_deferred([this] { close_peer(); }, this);
    } else {
        close_peer();
    }
    _emit_status(key);
    _emit_lobby_changed();
}

void NetClient::_emit_status(const std::string& key) {
    if (Events* events = Services::of(this).events()) events->net_status.emit(key);
}

void NetClient::_emit_lobby_changed() {
    if (Net* net = Net::of(this)) net->lobby_changed.emit();
}

// --- per frame -------------------------------------------------------------------------------

void NetClient::_process(double delta) {
    // Polled before the frame's work, so that work already sees whatever has arrived, including a
    // phase changed by a login reply or a loss.
    _connection.poll();
    _frame_work(delta);
}

void NetClient::_frame_work(double delta) {
    // Runs in every phase, before the switch and its early returns, so a pending scene change is
    // not held up by a lost connection.
    _level_copy.change_scene_when_free();
    switch (phase) {
        case Phase::RECONNECTING:
            // The schedule decides from the time passed and from whether the connection is down:
            // fail for good, open a new socket, or do nothing this frame.
            switch (_reconnect.step(delta, _now(), _connection.is_down())) {
                case NetReconnect::Step::GIVE_UP:
                    Log::warning("NetClient: no reconnection within %.0f s",
                                 NetProtocol::RECONNECT_GRACE);
                    _fail(NetProtocol::ERROR_CONNECTION);
                    return;
                case NetReconnect::Step::ATTEMPT:
                    // The phase stays: only the attempt's login or the server moves it on.
                    _open_socket();
                    return;
                case NetReconnect::Step::WAIT:
                    return;
            }
            return;
        case Phase::ROOM:
        case Phase::LOADING:
        case Phase::PLAYING:
            if (_round_trip.ping_due(delta, is_connected())) {
                send_control(NetControl::ping(_now_usec()));
            }
            if (phase == Phase::PLAYING && _started) {
                // The frame first: a replayed shot reaches only as far as the frame it is
                // fired into.
                const std::optional<double> at = _view.render_time(_now());
                // Until the view has a time to show, nothing is posed or fired. After that, one
                // and the same time drives the frame, the shots and the entities, so all three
                // show the same moment.
                if (!at) return;
                Level* held = level();
                _view.pose_frame(*at, held != nullptr ? held->camera_frame() : nullptr);
                _shots.replay_due(*at, slot, *this);
                _view.pose_entities(*at, registry());
            }
            return;
        default:
            return;
    }
}

// --- the run's stream ------------------------------------------------------------------------

void NetClient::tick_begin(int64_t tick) {
    // Frames are sampled only during a started run; a lobby, a loading level or a reconnect adds
    // nothing to the upload.
    if (phase != Phase::PLAYING || !_started) return;
    // The step for tick 101 therefore records its position under 100. Without a player the
    // position is skipped, but the input is still sampled and queued.
    auto* player = dynamic_cast<Player*>(_own_player());
    // Where the step that consumed frame tick - 1 left the soldier.
    if (player != nullptr) _acks.record_position(tick - 1, player->global_position());
    const uint32_t frame = PlayerInput::sample_input_map(*this);
    // Every player's input is fed by frames online, so this step consumes exactly the frame
    // that goes to the server for this tick.
    if (player != nullptr && player->input) player->input->advance(frame);
    _inputs.add(tick, frame);
    // Due packets are taken out only when they can be sent; while disconnected the frames stay in
    // the queue.
    if (!is_connected()) return;
    for (const Bytes& packet : _inputs.take_due()) {
        bytes_sent += packet.size();
        _connection.session()->send_inputs(packet);
    }
}

void NetClient::on_snapshot(const Bytes& packed) {
    bytes_received += packed.size();
    // Every snapshot is unpacked, read or not: the next may be deflated against it.
    Bytes plain;
    std::string why;
    // On failure the old reference stays, since a snapshot that did not unpack cannot serve as
    // one.
    if (!NetProtocol::unpack(packed.data(), packed.size(), plain, &why, &_snapshot_reference)) {
        Log::warning("NetClient: an unreadable snapshot (%s), dropped", why.c_str());
        return;
    }
    // Stored before the phase and level are tested, so a snapshot that arrives while loading still
    // becomes the reference although nothing is read from it.
    _snapshot_reference = plain;
    Level* held = level();
    if (phase != Phase::PLAYING || held == nullptr) return;
    NetSnapshot snapshot;
    if (!NetSnapshot::read(plain, snapshot, &why)) {
        Log::warning("NetClient: an unreadable snapshot (%s), dropped", why.c_str());
        return;
    }
    // A snapshot the view does not accept goes no further: the run state, the acknowledgements and
    // the entities stay as they were.
    if (!_view.accept(snapshot.tick, _now())) return;
    _view.read_frame(snapshot, held->camera_frame());
    if (GameState* state = Services::of(this).game_state()) {
        NetRunMirror::apply(snapshot, *state, Services::of(this).events());
    }
    // A player's replication id is the base plus its slot, so slot 2 is PLAYER_ID_BASE + 2.
    const int64_t own = NetProtocol::PLAYER_ID_BASE + slot;
    _acks.read(
        snapshot.ack_tick, snapshot.acks, own, [this](int64_t id) { return node_of(id); },
        _own_player());
    _view.read_entities(snapshot, registry(), own);
}

void NetClient::on_events(const Bytes& packed) {
    bytes_received += packed.size();
    Array messages;
    std::string why;
    if (!NetEventList::read(packed, messages, &why)) {
        Log::warning("NetClient: an unreadable event list (%s), dropped", why.c_str());
        return;
    }
    // Applied strictly in list order, so an entity spawned by one message is already there when a
    // later message in the same list names its id. A kind not matched below is passed over
    // silently.
    for (const Variant& message : messages) {
        const std::string_view kind = NetEventList::kind(message);
        if (kind == NetEventList::EVENT) {
            NetRelayedEvents::apply_event(*this, message, registry(), slot);
        } else if (kind == NetEventList::AUDIO) {
            NetRelayedEvents::apply_audio(*this, message, slot);
        } else if (kind == NetEventList::SPAWN) {
            if (std::optional<NetEventList::Spawn> spawn = NetEventList::read_spawn(message)) {
                _level_copy.spawn(*spawn);
            } else {
                Log::warning("NetClient: a spawn of an unknown scene or property, refused");
            }
        } else if (kind == NetEventList::DESPAWN) {
            if (std::optional<int64_t> id = NetEventList::read_despawn(message))
                _level_copy.despawn(*id);
        } else if (kind == NetEventList::SHOT) {
            if (std::optional<NetEventList::Shot> shot = NetEventList::read_shot(message)) {
                // Only queued here; _frame_work fires it once the render time has reached it, in
                // step with the delayed picture of the world.
                _shots.push(std::move(*shot));
            } else {
                Log::warning("NetClient: a shot with an unknown weapon or team, dropped");
            }
        } else if (kind == NetEventList::CUSTOM) {
            NetRelayedEvents::apply_custom(*this, message, registry());
        }
        // Listeners run inside the calls above and can end the connection; the rest of the list
        // must then not touch the level.
        if (phase == Phase::ERROR || phase == Phase::CLOSED) return;
    }
}

// --- lookups and figures ---------------------------------------------------------------------

int64_t NetClient::id_of(const Node* node) const {
    return _level_copy.registry.id_of(node);
}

Node* NetClient::node_of(int64_t id) const {
    return _level_copy.node_of(id);
}

Dictionary NetClient::stats() const {
    // At least one second, so an early call neither divides by zero nor shows an inflated rate.
    // With 3,000,000 bytes and a clock at 60 s, down_bps is 50,000, counted in bytes.
    const double seconds = std::max(1.0, static_cast<double>(Clock::ticks_usec()) / 1'000'000.0);
    Dictionary d;
    d.set("slot", slot);
    d.set("phase", static_cast<int>(phase));
    d.set("snapshots", _view.snapshots_received);
    d.set("bytes_received", static_cast<int64_t>(bytes_received));
    d.set("bytes_sent", static_cast<int64_t>(bytes_sent));
    d.set("down_bps", static_cast<double>(bytes_received) / seconds);
    // Times are kept in seconds and reported in milliseconds: 0.045 becomes 45.
    d.set("rtt_ms", _round_trip.rtt * 1000.0);
    d.set("rtt_median_ms", _round_trip.median() * 1000.0);
    d.set("interp_delay_ms", _view.interp_delay * 1000.0);
    d.set("jitter_ms", _view.jitter() * 1000.0);
    d.set("starvations", _view.starvations);
    d.set("acks", _acks.acks);
    d.set("corrections", _acks.corrections);
    d.set("corrections_over_half_px", _acks.corrections_over_half_px);
    d.set("correction_error_sum_px", _acks.correction_error_sum);
    d.set("max_correction_px", _acks.max_correction);
    d.set("server_overrides", _acks.overrides);
    d.set("entities", _view.max_entities);
    d.set("registered", _level_copy.registered);
    d.set("level_mismatch", level_mismatch);
    d.set("strings", static_cast<int64_t>(_view.name_count()));
    return d;
}

}  // namespace tarvik
