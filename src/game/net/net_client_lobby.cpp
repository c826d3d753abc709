// The client in the room: the control messages of the server, the lobby and its partner
// announcements, each level the server orders up to LEVEL_READY, the start of the run, and the
// round trip.
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_graph.h"
#include "game/core/players.h"
#include "game/level/level.h"
#include "game/net/net.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_client.h"
#include "game/net/net_control.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

// Routes each control message by its opcode. A message without a known opcode is dropped here, and
// the default branch ignores known opcodes that this client has no handler for, such as its own
// LEVEL_READY. The handlers check the remaining elements themselves.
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
    // The parsed result is used only as a check. What is kept is the dictionary as it arrived, so
    // later readers still supply defaults for absent keys.
    if (!NetControl::read_lobby(message)) {
        Log::warning("NetClient: a malformed lobby message, ignored");
        return;
    }
    // Holds the previous lobby, because the slot comparison below needs both states after the
    // member has been replaced.
    const Dictionary before = lobby;
    lobby = message[1].as_dictionary();
    const bool playing = lobby.get("playing", false).to_bool();
    // A first lobby message ends CONNECTING. A reconnecting client goes to the room only when no
    // run is on; with playing true it stays RECONNECTING until a LOAD_LEVEL arrives.
    if (phase == Phase::CONNECTING || (phase == Phase::RECONNECTING && !playing)) {
        phase = Phase::ROOM;
    }
    _announce_partners(before, lobby);
    _emit_lobby_changed();
}

// Compares the two slot lists index by index and reports partners only during loading or play.
// With slot 0, [true, true] followed by [true, false] emits STATUS_PARTNER_LEFT once, for index 1.
// Indices found in only one list are not compared, so a first lobby without earlier slots
// announces nobody.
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
    // The reader has already tested the form of the scene path and clamped the slot count; the
    // test below adds is_level_scene. A refusal ends in _fail before any level state has been
    // touched.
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
        // Read after configure_room, so the players are compared with the count Net holds now. A
        // state with one player in a room of two slots starts a new game even when fresh_run is
        // false.
        const int slots = net != nullptr ? net->slot_count() : load->slot_count;
        if (load->fresh_run || static_cast<int>(state->players.size()) != slots) state->new_game();
    }
    // The phase and everything belonging to the previous level are reset before change_scene, so
    // the new level does not begin with old views, shots, acknowledgements or inputs.
    phase = Phase::LOADING;
    _started = false;
    _level_copy.clear();
    _view.reset();
    _shots.clear();
    _acks.clear_history();
    _inputs.clear();
    _emit_lobby_changed();
    _level_copy.change_scene(load->scene);
}

// The copy must be prepared before LEVEL_READY goes out, since that message tells the server this
// end has its level. The own player passed along may be null.
void NetClient::_on_level_ready(Level& caught) {
    _level_copy.prepare(caught, _own_player());
    send_control(NetControl::level_ready());
}

Node* NetClient::_own_player() const {
    const SceneGraph* g = graph();
    if (g == nullptr || slot < 0) return nullptr;
    return Players::by_slot(*g, slot);
}

// --- the run ---------------------------------------------------------------------------------

void NetClient::_on_start(const Array& message) {
    // Without a held level there is nothing to start, so the message is ignored and the phase
    // stays as it was.
    Level* held = level();
    if (held == nullptr) return;
    int64_t checksum = 0;
    // A START of fewer than three elements is accepted with checksum 0. A longer one must parse,
    // or the run does not start.
    if (message.size() >= 3) {
        const std::optional<NetControl::Start> start = NetControl::read_start(message);
        if (!start) return;
        checksum = start->checksum;
    }
    // A mismatch is recorded and logged but does not stop the run.
    level_mismatch = checksum != _level_copy.checksum();
    if (level_mismatch) {
        Log::warning(
            "NetClient: the level differs from the server's (net_id numbering), states may land "
            "on wrong nodes");
    }
    phase = Phase::PLAYING;
    _started = true;
    // Round-trip measurement begins with the run, from the same clock that _on_pong reads.
    _round_trip.restart(_now_usec());
    held->set_process_mode(ProcessMode::INHERIT);
    _emit_lobby_changed();
}

void NetClient::_on_pong(const Array& message) {
    const std::optional<NetControl::Pong> pong = NetControl::read_pong(message);
    if (!pong || phase != Phase::PLAYING) return;
    // The sample is in seconds, so 0.045 is logged as 45.0 ms. take_pong may give none, and then
    // nothing is logged.
    const std::optional<double> sample = _round_trip.take_pong(pong->value, _now_usec());
    if (sample && Platform::has_env(NetRegistry::DEBUG_ENV)) {
        const Net* net = Net::of(this);
        Log::print("pong tick=%d rtt=%.1f ms", net ? static_cast<int>(net->tick) : 0,
                   *sample * 1000.0);
    }
}

}  // namespace tarvik
