// The room's control arrays, the start of levels, the moment a run begins and the input jitter
// buffer that feeds each player's frames into the simulation.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/data/level_data.h"
#include "game/level/level.h"
#include "game/menus/level_catalog.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/net/net_server.h"
#include "game/net/net_session.h"
#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/wire/net_input_packet.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

void NetServer::on_control(uint32_t peer, const Array& message) {
    Slot* slot = _slot_of_peer(peer);
    const std::optional<NetProtocol::Ctrl> opcode = NetControl::opcode(message);
    if (slot == nullptr || !opcode) return;
    switch (*opcode) {
        case NetProtocol::Ctrl::PING: {
            const std::optional<int64_t> value = NetControl::read_ping(message);
            if (NetSession* session = this->session(); session != nullptr && value) {
                session->send_control(peer, NetControl::pong(*value, _tick));
            }
            break;
        }
        case NetProtocol::Ctrl::LEVEL_READY:
            if (_phase == Phase::LOBBY || slot->ready) break;
            slot->ready = true;
            if (_phase == Phase::PLAYING) _start_client(*slot);
            break;
        case NetProtocol::Ctrl::SELECT_LEVEL: {
            const std::optional<std::string> id = NetControl::read_select_level(message);
            if (slot->index != 0 || !id) break;
            _level_id = *id;
            _send_lobby_to_all();
            break;
        }
        case NetProtocol::Ctrl::HOST_START: {
            const std::optional<NetControl::HostStart> start = NetControl::read_host_start(message);
            if (slot->index != 0 || !start) break;
            // A client names levels of the catalogue only, never a scene path.
            if (!LevelCatalog::find(start->level_id)) {
                Log::warning("NetServer: unknown level %s", start->level_id.c_str());
                break;
            }
            start_level(start->level_id, start->fresh_run);
            break;
        }
        case NetProtocol::Ctrl::CONTINUE: {
            const std::optional<int> value = NetControl::read_continue(message);
            if (!value || _phase != Phase::PLAYING) break;
            if (*value != slot->index && !(*value == -1 && slot->index == 0)) break;
            if (GameState* state = Services::of(this).game_state()) state->use_continue(*value);
            break;
        }
        default:
            break;
    }
}

// A text with a "/" is a scene path (the room-server entry may name one); anything else is an
// id of the level catalogue.
bool NetServer::_resolve_level(const std::string& id, std::string& path) const {
    if (id.find('/') != std::string::npos) {
        if (!ResourcePath::is_valid(id) || !ResourceLoader::exists(id)) {
            Log::warning("NetServer: missing level scene %s", ResourcePath::printable(id).c_str());
            return false;
        }
        path = id;
        return true;
    }
    const std::shared_ptr<LevelData> data = LevelCatalog::find(id);
    if (!data) {
        Log::warning("NetServer: unknown level %s", ResourcePath::printable(id).c_str());
        return false;
    }
    if (data->scene_path.empty() || !ResourceLoader::exists(data->scene_path)) {
        Log::warning("NetServer: missing level scene %s", data->scene_path.c_str());
        return false;
    }
    path = data->scene_path;
    return true;
}

void NetServer::start_level(const std::string& id, bool fresh_run) {
    SceneLoader* loader = Services::of(this).scene_loader();
    // Every client would be told to load a level that the loader then ignores.
    if (loader != nullptr && loader->is_busy()) {
        Log::warning("NetServer: a scene change is under way, %s not started",
                     ResourcePath::printable(id).c_str());
        return;
    }
    std::string path;
    if (!_resolve_level(id, path)) return;
    _level_id = id;
    _level_path = path;
    _phase = Phase::LOADING;
    _level.reset();
    _registry.clear();
    _checksum = 0;

    int slot_count = 1;
    double width = 0.0;
    for (const Slot& slot : slots) {
        if (slot.taken()) slot_count = std::max(slot_count, slot.index + 1);
        if (slot.connected && slot.width > 0.0 && (width == 0.0 || slot.width < width)) {
            width = slot.width;
        }
    }
    Net* net = Net::of(this);
    if (net != nullptr) net->configure_room(slot_count, static_cast<float>(width));
    GameState* state = Services::of(this).game_state();
    if (state != nullptr && (fresh_run || static_cast<int>(state->players.size()) != slot_count)) {
        state->new_game();
    }
    NetControl::LoadLevel load;
    load.scene = path;
    load.slot_count = slot_count;
    load.frame_width = net != nullptr ? net->frame_width() : width;
    load.fresh_run = fresh_run;
    const Array load_message = NetControl::load_level(load);
    for (Slot& slot : slots) {
        slot.ready = false;
        slot.started = false;
        slot.queue.clear();
        slot.primed = false;
        slot.last_received = -1;
        slot.last_tick = -1;
        slot.ack_sent = -1;
        slot.ack_body_tick = -1;
        slot.inputs_guessed = false;
        slot.outbox.clear();
        if (!slot.connected) continue;
        slot.cache.clear();
        slot.keyframe = true;
        if (NetSession* session = this->session()) session->send_control(slot.peer, load_message);
    }
    Log::print("loading %s for %d slot(s)", path.c_str(), slot_count);
    _load_started = now();
    _send_lobby_to_all();
    if (loader != nullptr) {
        loader->change_scene(path, 0.0);
    } else if (SceneGraph* graph = this->graph()) {
        std::string error;
        if (!graph->change_scene_to_file(path, &error)) {
            Log::error("NetServer: cannot load %s (%s)", path.c_str(), error.c_str());
        }
    }
}

void NetServer::_watch_for_level(Node* node) {
    if (_phase != Phase::LOADING || _level || node == nullptr) return;
    SceneGraph* graph = this->graph();
    if (graph == nullptr || node->parent() != graph->root()) return;
    auto* level = dynamic_cast<Level*>(node);
    if (level == nullptr) return;
    if (level->is_ready()) {
        _catch_level(level);
        return;
    }
    level->ready_signal.connect(
        [this, ref = Ref<Level>(level)] {
            if (Level* l = ref.get()) _catch_level(l);
        },
        this);
}

void NetServer::_catch_level(Node* node) {
    auto* level = dynamic_cast<Level*>(node);
    if (level == nullptr || _phase != Phase::LOADING || _level) return;
    _level = level;
    level->set_process_mode(ProcessMode::DISABLED);
    std::vector<Player*> players;
    for (const Ref<Player>& p : level->players) {
        if (Player* player = p.get()) players.push_back(player);
    }
    _registry.scan(*level, players, {});
    _checksum = _registry.checksum();
    Log::print("level scanned: %d nodes", static_cast<int>(_registry.size()));
    for (const NetRegistry::Entry* entry : _registry.entries()) {
        if (Node* n = entry->node.get()) _watch_leaving(n, entry->id);
    }
}

void NetServer::_check_run_start(bool from_frame) {
    if (_phase != Phase::LOADING || !_level) return;
    if (from_frame) {
        if (now() - _load_started > NetProtocol::LEVEL_READY_TIMEOUT) _start_run();
        return;
    }
    for (const Slot& slot : slots) {
        if (slot.connected && !slot.ready) return;
    }
    _start_run();
}

void NetServer::_start_run() {
    _phase = Phase::PLAYING;
    if (Node* level = _level.get()) level->set_process_mode(ProcessMode::INHERIT);
    Log::print("level started");
    for (Slot& slot : slots) {
        if (slot.connected && slot.ready) _start_client(slot);
    }
}

void NetServer::on_inputs(uint32_t peer, const uint8_t* data, size_t size) {
    Slot* slot = _slot_of_peer(peer);
    NetInputPacket::Packet packet;
    if (slot == nullptr || !NetInputPacket::read(data, size, packet)) return;
    for (size_t i = 0; i < packet.frames.size(); ++i) {
        const int64_t tick = static_cast<int64_t>(packet.first_tick) + static_cast<int64_t>(i);
        if (tick <= slot->last_received) continue;
        slot->last_received = tick;
        slot->queue.emplace_back(tick, packet.frames[i] & NetInputPacket::FRAME_MASK);
    }
    // Capped as it arrives, in every phase: frames that no tick consumes cannot pile up.
    _cap_queue(*slot);
}

void NetServer::_cap_queue(Slot& slot) {
    if (slot.queue.size() <= static_cast<size_t>(NetProtocol::INPUT_QUEUE_MAX)) return;
    const size_t surplus = slot.queue.size() - static_cast<size_t>(NetProtocol::INPUT_BUFFER);
    slot.input_dropped += static_cast<int64_t>(surplus);
    slot.queue.erase(slot.queue.begin(), slot.queue.begin() + static_cast<std::ptrdiff_t>(surplus));
    slot.inputs_guessed = true;
}

void NetServer::_feed_inputs() {
    const SceneGraph* graph = this->graph();
    if (graph == nullptr) return;
    for (Slot& slot : slots) {
        auto* player = dynamic_cast<Player*>(Players::by_slot(*graph, slot.index));
        if (player == nullptr || !player->input || player->input->is_live()) continue;
        PlayerInput& input = *player->input;
        if (!slot.connected) {
            input.advance(0);
            continue;
        }
        _cap_queue(slot);
        if (slot.queue.size() >= static_cast<size_t>(NetProtocol::INPUT_BUFFER)) {
            slot.primed = true;
        }
        if (slot.primed && !slot.queue.empty()) {
            const auto [tick, frame] = slot.queue.front();
            slot.queue.pop_front();
            input.advance(frame);
            slot.last_tick = tick;
            continue;
        }
        input.advance(input.current_frame());
        if (slot.primed || slot.last_tick != -1) {
            ++slot.input_starved;
            slot.inputs_guessed = true;
        }
        slot.primed = false;
    }
}

}  // namespace tarvik
