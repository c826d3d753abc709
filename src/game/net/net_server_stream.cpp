// What the room tells its clients during a run: what fills their outboxes (relayed signals,
// sounds, custom events, shots; the level tracker adds the run-time entities coming and going),
// the start of one client's run, and the snapshots made from one capture of the world per
// snapshot tick, with each client's acknowledgement.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/value_codec.h"
#include "engine/core/value_writer.h"
#include "engine/net/websocket.h"
#include "engine/object/cached_cast.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/players.h"
#include "game/core/predicted_body.h"
#include "game/data/weapon_data.h"
#include "game/net/event_relay.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {

void NetServer::tick_begin(int64_t tick) {
    _tick = tick;
    _stats.tick_start_usec = Clock::ticks_usec();
    _check_run_start(false);
    if (_phase != Phase::PLAYING) return;
    const bool snapshot_tick = tick % NetProtocol::SNAPSHOT_EVERY == 0;
    NetSession* session = this->session();
    // A tick that sends a client both its events and a snapshot sends them in one packet: the
    // packet, not its size, is what each send costs on both ends.
    const auto held = [&](const NetSlot& slot) -> WebSocketConnection* {
        if (!snapshot_tick || session == nullptr || !slot.connected || !slot.stream.started() ||
            slot.stream.outbox_size() == 0) {
            return nullptr;
        }
        return session->peer(slot.peer);
    };
    NetSnapshotStream::SharedEvents shared;
    for (NetSlot& slot : slots) {
        if (WebSocketConnection* connection = held(slot)) connection->hold_sends();
        _flush_outbox(slot, &shared);
    }
    if (snapshot_tick) {
        _send_snapshots(tick);
        // Releasing a connection that holds nothing does nothing.
        for (NetSlot& slot : slots) {
            WebSocketConnection* connection = session ? session->peer(slot.peer) : nullptr;
            if (connection != nullptr) connection->release_sends();
        }
    }
    _feed_inputs();
}

// --- queueing ---------------------------------------------------------------------------------

void NetServer::queue_message(const Array& message) {
    if (_phase == Phase::LOBBY) return;
    const NetSnapshotStream::ResyncList resync = [this] { return _tracker.resync_list(); };
    // Encoded once for every client; most ticks' messages go to all of them.
    _message_scratch.clear();
    ValueCodec::encode_into(message, _message_scratch);
    const std::string_view kind = NetEventList::kind(message);
    for (NetSlot& slot : slots) {
        if (slot.connected) slot.stream.queue_encoded(_message_scratch, kind, resync);
    }
}

void NetServer::queue_audio(const std::string& method, const Array& args, int slot_tag) {
    queue_message(NetEventList::audio(slot_tag, method, args));
}

void NetServer::queue_custom(const std::string& kind, const Array& args) {
    queue_message(NetEventList::custom(kind, EventRelay::encode_args(args, registry())));
}

void NetServer::_install_relays() {
    if (Events* events = Services::of(this).events()) {
        EventRelay::listen(
            events->table(),
            [this](const std::string& name, const Array& args) {
                queue_message(NetEventList::event(name, EventRelay::encode_args(args, registry())));
            },
            this);
    }
    // One relay for the process: each shot finds the room server of its own world.
    WeaponHandler::shot_relay = [](WeaponHandler& handler, WeaponData* weapon, Vector2 origin,
                                   Vector2 direction, int64_t index, double pass_x) {
        const Net* net = Net::of(&handler);
        NetServer* server = net != nullptr ? net->server() : nullptr;
        if (server == nullptr || server->_phase != Phase::PLAYING || weapon == nullptr ||
            weapon->path().empty()) {
            return;
        }
        NetEventList::Shot shot;
        shot.tick = server->_tick;
        shot.weapon = weapon->path();
        shot.origin = origin;
        shot.direction = direction.normalized();
        shot.team = static_cast<int>(handler.team);
        shot.owner_slot = handler.owner_slot;
        shot.shot_index = index;
        shot.pass_x = pass_x;
        server->queue_message(NetEventList::shot(shot));
    };
}

// --- one client's run -------------------------------------------------------------------------

void NetServer::_start_client(NetSlot& slot) {
    slot.stream.start(_tracker.resync_list());
    _flush_outbox(slot);
    if (NetSession* session = this->session()) {
        session->send_control(slot.peer, NetControl::start(_tick, level_checksum()));
    }
}

void NetServer::_flush_outbox(NetSlot& slot, NetSnapshotStream::SharedEvents* shared) {
    if (!slot.connected || !slot.stream.started() || slot.stream.outbox_size() == 0 ||
        !_is_open(slot)) {
        return;
    }
    Bytes packed = shared != nullptr ? slot.stream.take_events(slot.packing, *shared)
                                     : slot.stream.take_events(slot.packing);
    if (NetSession* session = this->session()) session->send_events(slot.peer, std::move(packed));
}

// --- capture and snapshots --------------------------------------------------------------------

void NetServer::_send_snapshots(int64_t tick) {
    const uint64_t started = Clock::ticks_usec();
    const SceneGraph* graph = this->graph();
    const NetWorldCapture::World& world =
        _capture.capture(graph != nullptr ? CameraFrame::find(*graph) : nullptr, registry());
    for (NetSlot& slot : slots) {
        if (slot.connected && slot.stream.started() && _is_open(slot)) {
            _send_snapshot(slot, world, tick);
        }
    }
    _stats.snapshot_usec_sum += static_cast<int64_t>(Clock::ticks_usec() - started);
    ++_stats.snapshot_ticks;
}

void NetServer::_send_snapshot(NetSlot& slot, const NetWorldCapture::World& world, int64_t tick) {
    NetSession* session = this->session();
    WebSocketConnection* connection = session != nullptr ? session->peer(slot.peer) : nullptr;
    if (connection == nullptr) return;
    const bool was_backed_up = slot.stream.backed_up();
    const size_t backlog = connection->backlog_bytes();
    const bool skipped = slot.stream.skip_for_backlog(backlog);
    // Said on the change only: an operator sees a stalled player without a line per snapshot.
    if (skipped && !was_backed_up) {
        Log::info("NetServer: slot %d is backed up (%zu bytes wait), its snapshots are skipped",
                  slot.index, backlog);
    } else if (!skipped && was_backed_up) {
        Log::info("NetServer: slot %d reads again, a keyframe follows", slot.index);
    }
    if (skipped) return;

    NetSnapshot header;
    header.tick = static_cast<uint32_t>(tick);
    header.ack_tick = static_cast<int32_t>(slot.input.last_fed());
    header.origin_x = world.origin_x;
    if (world.frame != nullptr) {
        const CameraFrame::NetState state = world.frame->capture_net_state();
        header.has_frame = true;
        header.frame_position = state.position;
        const double lock = state.right_lock;
        header.right_lock =
            lock >= NetSnapshot::NO_LOCK ? NetSnapshot::NO_LOCK : static_cast<float>(lock);
    }
    if (const GameState* state = Services::of(this).game_state()) {
        for (const PlayerRunState& run : state->players) {
            NetSnapshot::RunRecord record;
            record.score = run.score;
            record.lives = run.lives;
            record.grenades = run.grenades;
            record.hostages_freed = run.hostages_freed;
            record.shots_fired = static_cast<uint32_t>(std::max(run.shots_fired, 0));
            record.shots_hit = static_cast<uint32_t>(std::max(run.shots_hit, 0));
            header.runs.push_back(record);
        }
        header.hostages_banked = state->hostages_banked;
        header.enemies_killed = static_cast<uint32_t>(std::max(state->enemies_killed, 0));
        header.level_time = static_cast<float>(state->level_time);
        header.checkpoint_id = state->checkpoint_id;
        header.checkpoint_position = state->checkpoint_position;
    }
    _write_ack_bodies(slot, _ack_scratch);
    session->send_snapshot(slot.peer, slot.stream.write_snapshot(std::move(header), _capture,
                                                                 slot.packing, _ack_scratch));
}

// The bodies' states go straight from their typed form into the bytes: no dictionary is built.
void NetServer::_write_ack_bodies(NetSlot& slot, Bytes& out) {
    out.clear();
    const SceneGraph* graph = this->graph();
    auto* player =
        graph != nullptr ? cached_cast<Player>(Players::by_slot(*graph, slot.index)) : nullptr;
    if (player == nullptr) return;
    const NetInputBuffer::Ack ack = slot.input.acknowledge(slot.stream.keyframe());
    if (!ack.bodies) return;
    // Each [id, state] pair; the tanks the player drives follow the player.
    std::vector<std::pair<int64_t, const PredictedBody*>>& bodies = _acked_bodies;
    bodies.clear();
    bodies.emplace_back(NetProtocol::PLAYER_ID_BASE + slot.index, player);
    for (Node* node : graph->group_members(MiniTank::GROUP)) {
        auto* tank = cached_cast<MiniTank>(node);
        if (tank == nullptr || tank->driver() != player) continue;
        // Looked up only for the player's own tanks: most tanks are not driven by this player.
        const int id = registry().id_of(node);
        if (id != 0) bodies.emplace_back(id, tank);
    }
    ValueWriter writer(out);
    writer.array(bodies.size());
    for (const auto& [id, body] : bodies) {
        writer.array(2);
        writer.integer(id);
        body->write_net_state(writer, ack.guessed);
    }
}

}  // namespace tarvik
