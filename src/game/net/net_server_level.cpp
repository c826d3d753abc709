// The room's control arrays, the start of levels, the moment a run begins and the feeding of
// each player's frames from its input buffer into the simulation.
#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/object/cached_cast.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/data/level_data.h"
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

namespace {

// The slot a peer's connection holds; null for none.
NetSlot* slot_of_peer(std::vector<NetSlot>& slots, uint32_t peer) {
    // Peer 0 marks a slot without a connection, so it must not match one.
    if (peer == 0) return nullptr;
    for (NetSlot& slot : slots) {
        if (slot.connected && slot.peer == peer) return &slot;
    }
    return nullptr;
}

// A text with a "/" is a scene path (the room-server entry may name one); anything else is an
// id of the level catalogue.
bool resolve_level(const std::string& id, std::string& path) {
    if (id.find('/') != std::string::npos) {
        if (!ResourcePath::is_valid(id) || !ResourceLoader::exists(id)) {
            Log::warning("NetServer: missing level scene %s", ResourcePath::printable(id).c_str());
            return false;
        }
        path = id;
        return true;
    }
    // Resolves to a path only when the scene exists; on failure `path` is left untouched and the
    // caller gives up before changing the room.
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

}  // namespace

void NetServer::on_control(uint32_t peer, const Array& message) {
    NetSlot* slot = slot_of_peer(slots, peer);
    const std::optional<NetProtocol::Ctrl> opcode = NetControl::opcode(message);
    // A peer without a slot, such as one just replaced by a newer connection, and an array without
    // a readable opcode are dropped silently.
    if (slot == nullptr || !opcode) return;
    switch (*opcode) {
        case NetProtocol::Ctrl::PING: {
            const std::optional<int64_t> value = NetControl::read_ping(message);
            if (NetSession* session = this->session(); session != nullptr && value) {
                // The reply returns the client's own value beside the current tick.
                session->send_control(peer, NetControl::pong(*value, _tick));
            }
            break;
        }
        case NetProtocol::Ctrl::LEVEL_READY:
            // A repeated message must not start the client's stream again. While the level is
            // loading the flag is only recorded, and _start_run() starts the client; during play,
            // a late or returning client is started here.
            if (_phase == Phase::LOBBY || slot->ready) break;
            slot->ready = true;
            if (_phase == Phase::PLAYING) _start_client(*slot);
            break;
        case NetProtocol::Ctrl::SELECT_LEVEL: {
            const std::optional<std::string> id = NetControl::read_select_level(message);
            // Only the player in slot 0 chooses the level. The choice is stored and shown to all,
            // but nothing loads until a start.
            if (slot->index != 0 || !id) break;
            _tracker.select(*id);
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
            // A client may continue for its own slot, and slot 0 may also send -1: slot 2 sending
            // 2 passes, slot 2 sending 1 or -1 is ignored.
            if (*value != slot->index && !(*value == -1 && slot->index == 0)) break;
            if (GameState* state = Services::of(this).game_state()) state->use_continue(*value);
            break;
        }
        default:
            break;
    }
}

// Moves the whole room into LOADING: settle the slot count and frame width, reset the run if
// needed, tell the clients, then change the scene. The busy check and the path lookup come first,
// so a refused start leaves the phase, the slots and the clients as they were.
void NetServer::start_level(const std::string& id, bool fresh_run) {
    SceneLoader* loader = Services::of(this).scene_loader();
    // Every client would be told to load a level that the loader then ignores.
    if (loader != nullptr && loader->is_busy()) {
        Log::warning("NetServer: a scene change is under way, %s not started",
                     ResourcePath::printable(id).c_str());
        return;
    }
    std::string path;
    if (!resolve_level(id, path)) return;
    _tracker.begin_load(id, path, now());
    _phase = Phase::LOADING;

    int slot_count = 1;
    double width = 0.0;
    for (const NetSlot& slot : slots) {
        // Counts up to the highest taken seat, not the number of players: seats 0 and 3 give 4,
        // because players keep their indices. A seat held for a disconnected player counts as
        // well.
        if (slot.taken()) slot_count = std::max(slot_count, slot.index + 1);
        // The narrowest known width wins: 0, 480 and 426 give 426, since 0 stands for unknown.
        if (slot.connected && slot.width > 0.0 && (width == 0.0 || slot.width < width)) {
            width = slot.width;
        }
    }
    Net* net = Net::of(this);
    if (net != nullptr) net->configure_room(slot_count, static_cast<float>(width));
    GameState* state = Services::of(this).game_state();
    // Even a run that is not fresh is reset when the number of player records differs from the
    // slot count, for example two records for three slots.
    if (state != nullptr && (fresh_run || static_cast<int>(state->players.size()) != slot_count)) {
        state->new_game();
    }
    NetControl::LoadLevel load;
    load.scene = path;
    load.slot_count = slot_count;
    // Takes the width back from Net after configure_room(), so the clients get the value the room
    // itself uses.
    load.frame_width = net != nullptr ? net->frame_width() : width;
    load.fresh_run = fresh_run;
    const Array load_message = NetControl::load_level(load);
    for (NetSlot& slot : slots) {
        // Done for every slot, connected or not, so that no state of the previous level remains in
        // a seat that is filled later.
        slot.new_level();
        if (!slot.connected) continue;
        if (NetSession* session = this->session()) session->send_control(slot.peer, load_message);
    }
    Log::print("loading %s for %d slot(s)", path.c_str(), slot_count);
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

// Decides when LOADING ends, and does nothing until the tracker has caught the level root.
// tick_begin() passes false and waits for every connected client; the frame update passes true and
// looks only at the timeout.
void NetServer::_check_run_start(bool from_frame) {
    if (_phase != Phase::LOADING || level() == nullptr) return;
    if (from_frame) {
        // Clients that are not ready are left behind rather than holding up the room; their later
        // LEVEL_READY starts them in on_control().
        if (now() - _tracker.load_started() > NetProtocol::LEVEL_READY_TIMEOUT) _start_run();
        return;
    }
    // Disconnected slots are not waited for, so with nobody connected the run starts on the next
    // tick after the level is caught.
    for (const NetSlot& slot : slots) {
        if (slot.connected && !slot.ready) return;
    }
    _start_run();
}

void NetServer::_start_run() {
    _phase = Phase::PLAYING;
    // Undoes the DISABLED mode the tracker's callback set when the level was caught; without this
    // the level would stay frozen.
    if (Node* level = this->level()) level->set_process_mode(ProcessMode::INHERIT);
    Log::print("level started");
    for (NetSlot& slot : slots) {
        // A client that is connected but not ready is skipped, since it has no level yet to apply
        // events to.
        if (slot.connected && slot.ready) _start_client(slot);
    }
}

// Only stores the packet in the slot's buffer. The simulation sees its frames later, when
// _feed_inputs() draws from that buffer once per tick.
void NetServer::on_inputs(uint32_t peer, const uint8_t* data, size_t size) {
    NetSlot* slot = slot_of_peer(slots, peer);
    NetInputPacket::Packet packet;
    if (slot == nullptr || !NetInputPacket::read(data, size, packet)) return;
    slot->input.receive(packet);
}

// Runs last in tick_begin(), after the snapshots, so the tick acknowledged in a snapshot is that
// of a frame fed before the world was captured, not of one fed in this tick.
void NetServer::_feed_inputs() {
    const SceneGraph* graph = this->graph();
    if (graph == nullptr) return;
    for (NetSlot& slot : slots) {
        auto* player = cached_cast<Player>(Players::by_slot(*graph, slot.index));
        // Inputs that report themselves live are left alone; advancing them here would overwrite
        // them with network frames.
        if (player == nullptr || !player->input || player->input->is_live()) continue;
        PlayerInput& input = *player->input;
        // A slot without its player feeds the neutral frame.
        input.advance(slot.connected ? slot.input.next(input.current_frame()) : 0);
    }
}

}  // namespace tarvik
