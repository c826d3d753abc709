// The client in the room: the control messages of the server, the lobby and its partner
// announcements, loading, numbering and puppeting each level the server orders, and the start
// of the run.
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/level/level.h"
#include "game/net/net.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/net/net_level_adapter.h"
#include "game/player/player.h"
#include "game/services/game_state.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

void NetClient::on_control(const Array& message) {
    const std::optional<NetControl::Ctrl> code = NetControl::opcode(message);
    if (!code) return;
    switch (*code) {
        case NetControl::Ctrl::LOBBY:
            _on_lobby(message);
            break;
        case NetControl::Ctrl::LOAD_LEVEL:
            _on_load_level(message);
            break;
        case NetControl::Ctrl::START:
            _on_start(message);
            break;
        case NetControl::Ctrl::PONG:
            _on_pong(message);
            break;
        default:
            break;
    }
}

// --- the lobby -------------------------------------------------------------------------------

void NetClient::_on_lobby(const Array& message) {
    if (!NetControl::read_lobby(message)) {
        Log::warning("NetClient: a malformed lobby message, ignored");
        return;
    }
    const Dictionary before = lobby;
    lobby = message[1].as_dictionary();
    const bool playing = lobby.get("playing", false).to_bool();
    if (phase == Phase::CONNECTING || (phase == Phase::RECONNECTING && !playing)) {
        phase = Phase::ROOM;
    }
    _announce_partners(before, lobby);
    _emit_lobby_changed();
}

void NetClient::_announce_partners(const Dictionary& before, const Dictionary& after) {
    if (phase != Phase::PLAYING && phase != Phase::LOADING) return;
    const Variant old_slots = before.get("slots", Array{});
    const Variant new_slots = after.get("slots", Array{});
    if (!old_slots.is(VariantType::ARRAY) || !new_slots.is(VariantType::ARRAY)) return;
    const Array& was = old_slots.as_array();
    const Array& now = new_slots.as_array();
    for (size_t i = 0; i < was.size() && i < now.size(); ++i) {
        if (static_cast<int>(i) == slot) continue;
        const bool present = now[i].to_bool();
        if (present == was[i].to_bool()) continue;
        _emit_status(present ? NetProtocol::STATUS_PARTNER_BACK : NetProtocol::STATUS_PARTNER_LEFT);
    }
}

// --- loading a level -------------------------------------------------------------------------

void NetClient::_on_load_level(const Array& message) {
    const std::optional<NetControl::LoadLevel> load = NetControl::read_load_level(message);
    // A server that names anything but one of this game's levels is not followed: loading it
    // would run whatever that scene holds.
    if (!load || !NetAllowList::is_level_scene(load->scene)) {
        const std::string named = message.size() > 1 && message[1].is(VariantType::STRING)
                                      ? message[1].as_string()
                                      : std::string("(none)");
        Log::warning("NetClient: refused the level %s: not a level of this game", named.c_str());
        _fail(ERROR_LEVEL);
        return;
    }
    Net* net = Net::of(this);
    if (net != nullptr)
        net->configure_room(load->slot_count, static_cast<float>(load->frame_width));
    if (GameState* state = Services::of(this).game_state()) {
        const int slots = net != nullptr ? net->slot_count() : load->slot_count;
        if (load->fresh_run || static_cast<int>(state->players.size()) != slots) state->new_game();
    }
    phase = Phase::LOADING;
    _started = false;
    _catching = false;
    level = nullptr;
    registry.clear();
    _reset_view();
    _emit_lobby_changed();
    _pending_scene = load->scene;
    _change_scene_when_free();
}

void NetClient::_change_scene_when_free() {
    SceneLoader* loader = Services::of(this).scene_loader();
    if (loader != nullptr && loader->is_busy()) return;
    const std::string path = std::move(_pending_scene);
    _pending_scene.clear();
    if (loader != nullptr) {
        loader->change_scene(path);
    } else if (SceneGraph* g = graph()) {
        g->change_scene_to_file(path);
    }
}

void NetClient::_on_node_added(Node* node) {
    if (phase != Phase::LOADING || level || _catching) return;
    auto* caught = dynamic_cast<Level*>(node);
    const SceneGraph* g = graph();
    if (caught == nullptr || g == nullptr || node->parent() != g->root()) return;
    _catching = true;
    const Ref<Level> ref(caught);
    auto connection = std::make_shared<ConnectionId>(0);
    *connection = caught->ready_signal.connect(
        [this, ref, connection] {
            Level* ready = ref.get();
            if (ready == nullptr) return;
            ready->ready_signal.disconnect(*connection);
            if (phase == Phase::LOADING && !level) _prepare_level(*ready);
        },
        this);
}

void NetClient::_prepare_level(Level& caught) {
    level = &caught;
    // Frozen until START: nothing of it may run before the server's world does.
    caught.set_process_mode(ProcessMode::DISABLED);
    std::vector<Player*> players;
    for (const Ref<Player>& p : caught.players) players.push_back(p.get());
    registry.scan(caught, players, NetLevelAdapter::ui_scene_paths(caught));
    registered = static_cast<int>(registry.size());
    _level_checksum = registry.checksum();
    NetLevelAdapter::puppet_level(caught, registry, _own_player());
    for (const NetRegistry::Entry* entry : registry.entries()) {
        if (Node* node = entry->node.get()) _watch_leaving(entry->id, *node);
    }
    send_control(NetControl::level_ready());
}

void NetClient::_watch_leaving(int id, Node& node) {
    const Ref<Node> ref(&node);
    auto connection = std::make_shared<ConnectionId>(0);
    *connection = node.tree_exiting.connect(
        [this, id, ref, connection] {
            Node* gone = ref.get();
            if (gone == nullptr) return;
            gone->tree_exiting.disconnect(*connection);
            if (registry.node_of(id) != gone) return;
            registry.remove(id);
            _forget(id);
        },
        this);
}

Node* NetClient::_own_player() const {
    const SceneGraph* g = graph();
    if (g == nullptr || slot < 0) return nullptr;
    return Players::by_slot(*g, slot);
}

// --- the run ---------------------------------------------------------------------------------

void NetClient::_on_start(const Array& message) {
    Level* held = level.get();
    if (held == nullptr) return;
    int64_t checksum = 0;
    if (message.size() >= 3) {
        const std::optional<NetControl::Start> start = NetControl::read_start(message);
        if (!start) return;
        checksum = start->checksum;
    }
    level_mismatch = checksum != _level_checksum;
    if (level_mismatch) {
        Log::warning(
            "NetClient: the level differs from the server's (net_id numbering), states may land "
            "on wrong nodes");
    }
    phase = Phase::PLAYING;
    _started = true;
    _ping_floor = now_usec();
    held->set_process_mode(ProcessMode::INHERIT);
    _emit_lobby_changed();
}

void NetClient::_on_pong(const Array& message) {
    const std::optional<NetControl::Pong> pong = NetControl::read_pong(message);
    if (!pong || phase != Phase::PLAYING || pong->value < _ping_floor) return;
    const double sample = static_cast<double>(now_usec() - pong->value) / 1'000'000.0;
    if (Platform::has_env(NetRegistry::DEBUG_ENV)) {
        const Net* net = Net::of(this);
        Log::print("pong tick=%d rtt=%.1f ms", net ? static_cast<int>(net->tick) : 0,
                   sample * 1000.0);
    }
    rtt = rtt == 0.0 ? sample : rtt + 0.25 * (sample - rtt);
}

}  // namespace tarvik
