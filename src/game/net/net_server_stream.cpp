// What the room tells its clients during a run: the outboxes and what fills them (relayed
// signals, sounds, custom events, shots, run-time entities coming and going), the start of one
// client's run, and the snapshots made from one capture of the world per snapshot tick.
#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/net/websocket.h"
#include "engine/render/drawable.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/players.h"
#include "game/core/predicted_body.h"
#include "game/data/weapon_data.h"
#include "game/net/event_relay.h"
#include "game/net/net_codec.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/net/net_protocol.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/net/net_snapshot.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

void NetServer::tick_begin(int64_t tick) {
    _tick = tick;
    _tick_started();
    _check_run_start(false);
    if (_phase != Phase::PLAYING) return;
    _flush_outboxes();
    if (tick % NetProtocol::SNAPSHOT_EVERY == 0) _send_snapshots(tick);
    _feed_inputs();
}

// --- queueing ---------------------------------------------------------------------------------

void NetServer::queue_message(const Array& message) {
    if (_phase == Phase::LOBBY) return;
    for (Slot& slot : slots) {
        if (!slot.connected) continue;
        slot.outbox.push_back(message);
        if (slot.outbox.size() > OUTBOX_MAX) _on_outbox_overflow(slot);
    }
}

// A client whose messages pile up is brought up to date from the world as it stands: before
// its run starts its resync list will do it; once started it gets that list now, and a full
// snapshot next.
void NetServer::_on_outbox_overflow(Slot& slot) {
    ++slot.outbox_overflows;
    slot.outbox.clear();
    if (!slot.started) return;
    slot.outbox = _resync_list();
    slot.keyframe = true;
}

void NetServer::queue_audio(const std::string& method, const Array& args, int slot_tag) {
    queue_message(NetEventList::audio(slot_tag, method, args));
}

void NetServer::queue_custom(const std::string& kind, const Array& args) {
    queue_message(NetEventList::custom(kind, EventRelay::encode_args(args, _registry)));
}

void NetServer::_install_relays() {
    if (Events* events = Services::of(this).events()) {
        EventRelay::listen(
            events->table(),
            [this](const std::string& name, const Array& args) {
                queue_message(NetEventList::event(name, EventRelay::encode_args(args, _registry)));
            },
            this);
    }
    // One relay for the process: each shot finds the room server of its own world.
    WeaponHandler::shot_relay = [](WeaponHandler& handler, WeaponData* weapon, Vector2 origin,
                                   Vector2 direction, int64_t index, double pass_x) {
        const Net* net = Services::of(&handler).net();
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

// --- run-time entities ------------------------------------------------------------------------

void NetServer::_on_node_added(Node* node) {
    _watch_for_level(node);
    Node* level = _level.get();
    if (_phase == Phase::LOBBY || level == nullptr || node == nullptr) return;
    if (!level->is_ancestor_of(node) || node->is_in_group(Players::GROUP)) return;
    if (_registry.id_of(node) != 0 || !NetRegistry::is_entity_root(node)) return;
    if (_registry.is_inside_entity(node)) return;
    if (node->scene_file_path().empty()) {
        Log::warning("NetServer: run-time entity %s has no scene file, not replicated",
                     node->name().c_str());
        return;
    }
    NetRegistry::Entry* entry = _registry.add_dynamic(*node);
    if (entry == nullptr) return;
    entry->scene_path = node->scene_file_path();
    const std::string parent = node->parent() == level ? "." : level->path_to(node->parent());
    entry->parent_path = parent;
    const Variant props = node->get_meta(Net::PROPS_META);
    if (props.is(VariantType::DICTIONARY)) entry->props = props.as_dictionary();
    _watch_leaving(node, entry->id);
    queue_message(_spawn_message(*entry));
}

Array NetServer::_spawn_message(const NetRegistry::Entry& entry) const {
    NetEventList::Spawn spawn;
    spawn.id = entry.id;
    spawn.scene = entry.scene_path;
    spawn.parent = entry.parent_path;
    if (const auto* body = dynamic_cast<const Transformable*>(entry.node.get())) {
        spawn.position = body->global_position();
    }
    for (const auto& [key, value] : entry.props) {
        spawn.props.set(key, EventRelay::encode_value(value, _registry));
    }
    return NetEventList::spawn(spawn);
}

void NetServer::_watch_leaving(Node* node, int id) {
    const uint64_t instance = node->instance_id();
    node->tree_exiting.connect([this, id, instance] { _on_watched_leaving(id, instance); }, this);
}

void NetServer::_on_watched_leaving(int id, uint64_t instance) {
    if (_phase == Phase::LOBBY) return;
    const NetRegistry::Entry* entry = _registry.entry(id);
    if (entry == nullptr || entry->node.id() != instance) return;
    Node* level = _level.get();
    if (level == nullptr || level->is_queued_for_deletion() || !level->is_inside_tree()) return;
    // Nodes freed by a scene change are not gone from the level the clients will load.
    const SceneLoader* loader = Services::of(this).scene_loader();
    if (loader != nullptr && loader->is_busy()) return;
    SceneGraph* graph = this->graph();
    if (graph == nullptr) return;
    graph->call_deferred([this, id, instance] { _node_gone(id, instance); }, this);
}

void NetServer::_node_gone(int id, uint64_t instance) {
    const NetRegistry::Entry* entry = _registry.entry(id);
    if (entry == nullptr || entry->node.id() != instance) return;
    // Moved to another parent within the frame: still there, and its watch still holds.
    if (const Node* node = entry->node.get(); node != nullptr && node->is_inside_tree()) return;
    _registry.remove(id);
    for (Slot& slot : slots) slot.cache.erase(id);
    queue_message(NetEventList::despawn(id));
}

Array NetServer::_resync_list() const {
    Array list;
    for (int id : _registry.gone_static()) list.push_back(NetEventList::despawn(id));
    for (const NetRegistry::Entry* entry : _registry.entries()) {
        if (entry->dynamic && entry->node) list.push_back(_spawn_message(*entry));
    }
    return list;
}

// --- one client's run -------------------------------------------------------------------------

void NetServer::_start_client(Slot& slot) {
    Array outbox = _resync_list();
    // Entities that came or went while the client waited are in its resync list already.
    for (const Variant& message : slot.outbox) {
        const std::string_view kind = NetEventList::kind(message);
        if (kind != NetEventList::SPAWN && kind != NetEventList::DESPAWN) {
            outbox.push_back(message);
        }
    }
    slot.outbox = std::move(outbox);
    slot.started = true;
    slot.keyframe = true;
    _flush_outbox(slot);
    if (NetSession* session = this->session()) {
        session->send_control(slot.peer, NetControl::start(_tick, _checksum));
    }
}

void NetServer::_flush_outbox(Slot& slot) {
    if (!slot.connected || !slot.started || slot.outbox.empty() || !_is_open(slot)) return;
    const Bytes packed = NetEventList::write(slot.outbox);
    slot.outbox.clear();
    slot.bytes_sent += static_cast<int64_t>(packed.size());
    if (NetSession* session = this->session()) session->send_events(slot.peer, packed);
}

void NetServer::_flush_outboxes() {
    for (Slot& slot : slots) _flush_outbox(slot);
}

// --- capture and snapshots --------------------------------------------------------------------

int NetServer::_intern(std::string_view name) {
    auto it = _name_index.find(std::string(name));
    if (it != _name_index.end()) return it->second;
    const int index = static_cast<int>(_names.size());
    _names.emplace_back(name);
    _name_index.emplace(_names.back(), index);
    return index;
}

void NetServer::_capture_world(WorldState& world) {
    const SceneGraph* graph = this->graph();
    world.frame = graph != nullptr ? CameraFrame::find(*graph) : nullptr;
    Rect2 interest(Vector2(-1e9f, -1e9f), Vector2(2e9f, 2e9f));
    world.origin_x = 0.0f;
    if (world.frame != nullptr) {
        const Rect2 rect = world.frame->rect();
        const float m = NetProtocol::INTEREST_MARGIN;
        interest = Rect2(rect.position - Vector2(m, m), rect.size + Vector2(2 * m, 2 * m));
        world.origin_x = std::floor(rect.position.x / 256.0f) * 256.0f;
    }
    const NetCodec::Intern intern = [this](std::string_view name) { return _intern(name); };
    size_t used = 0;
    for (const NetRegistry::Entry* entry : _registry.entries()) {
        const Node* node = entry->node.get();
        if (!entry->is_entity() || node == nullptr) continue;
        if (!entry->always_relevant && entry->id >= NetProtocol::STATIC_ID_BASE) {
            const auto* body = dynamic_cast<const Transformable*>(node);
            const Vector2 at = body != nullptr ? body->global_position() : Vector2();
            const Vector2 end = interest.end();
            if (at.x < interest.position.x || at.y < interest.position.y || at.x >= end.x ||
                at.y >= end.y) {
                continue;
            }
        }
        if (used == world.tracks.size()) world.tracks.emplace_back();
        auto& [id, tracks] = world.tracks[used++];
        id = entry->id;
        tracks.resize(entry->tracks.size());
        for (size_t i = 0; i < entry->tracks.size(); ++i) {
            Bytes& out = tracks[i];
            out.clear();
            if (Drawable* item = entry->tracks[i].get()) {
                NetCodec::encode_track(*item, i == 0, world.origin_x, intern, out);
            } else {
                out.assign(NetCodec::MIN_TRACK_BYTES, 0);
            }
        }
    }
    world.tracks.resize(used);
}

void NetServer::_send_snapshots(int64_t tick) {
    const uint64_t started = Clock::ticks_usec();
    _capture_world(_world);
    for (Slot& slot : slots) {
        if (slot.connected && slot.started && _is_open(slot)) _send_snapshot(slot, _world, tick);
    }
    _snapshot_usec_sum += static_cast<int64_t>(Clock::ticks_usec() - started);
    ++_snapshot_ticks;
}

void NetServer::_send_snapshot(Slot& slot, const WorldState& world, int64_t tick) {
    NetSession* session = this->session();
    WebSocketConnection* connection = session != nullptr ? session->peer(slot.peer) : nullptr;
    if (connection == nullptr) return;
    if (connection->queued_out_bytes() > NetProtocol::BACKLOG_LIMIT) {
        ++slot.snapshots_skipped;
        slot.keyframe = true;
        return;
    }
    if (slot.keyframe) slot.cache.clear();

    NetSnapshot header;
    header.keyframe = slot.keyframe;
    header.tick = static_cast<uint32_t>(tick);
    header.ack_tick = static_cast<int32_t>(slot.last_tick);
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
    header.acks = _ack_bodies(slot);
    for (size_t i = slot.strings_sent; i < _names.size(); ++i) header.names.push_back(_names[i]);
    slot.strings_sent = _names.size();

    NetSnapshot::Writer writer(header);
    for (const auto& [id, tracks] : world.tracks) {
        std::vector<Bytes>& cached = slot.cache[id];
        const uint32_t mask = NetSnapshot::changed_mask(cached, tracks);
        if (mask == 0) continue;
        cached = tracks;
        writer.add_entity(static_cast<uint16_t>(id), tracks, mask);
    }
    slot.keyframe = false;
    const Bytes packed = NetProtocol::pack(writer.finish());
    slot.bytes_sent += static_cast<int64_t>(packed.size());
    ++slot.snapshots_sent;
    session->send_snapshot(slot.peer, packed);
}

Array NetServer::_ack_bodies(Slot& slot) {
    const SceneGraph* graph = this->graph();
    auto* player =
        graph != nullptr ? dynamic_cast<Player*>(Players::by_slot(*graph, slot.index)) : nullptr;
    if (player == nullptr) return {};
    const bool guessed = slot.inputs_guessed;
    if (slot.last_tick != slot.ack_sent) {
        slot.ack_sent = slot.last_tick;
        slot.inputs_guessed = false;
    }
    // The client handles an ack tick once and ignores one below 0, so bodies it would
    // ignore are not sent; a keyframe carries them whatever the tick.
    if (slot.last_tick < 0 || (slot.last_tick == slot.ack_body_tick && !slot.keyframe)) return {};
    slot.ack_body_tick = slot.last_tick;
    Array bodies;
    const auto add = [&](int64_t id, Dictionary state) {
        if (guessed) PredictedBody::mark_inputs_guessed(state);
        bodies.push_back(Array{id, std::move(state)});
    };
    add(NetProtocol::PLAYER_ID_BASE + slot.index, player->capture_net_state());
    for (Node* node : graph->nodes_in_group("vehicle")) {
        auto* tank = dynamic_cast<MiniTank*>(node);
        const int id = _registry.id_of(node);
        if (tank == nullptr || id == 0 || tank->driver() != player) continue;
        add(id, tank->capture_net_state());
    }
    return bodies;
}

}  // namespace tarvik
