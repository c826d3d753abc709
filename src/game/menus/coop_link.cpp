/*
 * Passes menu requests on to the network service, looked up again for each call, and reads its
 * lobby record back as one of the phase names. Commands return no result: callers find the outcome
 * in the lobby state and can connect to lobby_changed to learn when to read it. One filter both
 * cleans typed room codes and decides which are valid.
 */
#include "game/menus/coop_link.h"

#include <cctype>

#include "engine/core/log.h"
#include "game/core/role.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/ui/menu_paths.h"

namespace tarvik {

// The menus' copies of the code rules must equal the service's. Changing one side alone stops the
// build, instead of letting the filter drop characters that real codes contain.
static_assert(CoopLink::CODE_ALPHABET == NetService::ROOM_CODE_ALPHABET);
static_assert(static_cast<size_t>(CoopLink::CODE_LENGTH) == NetService::ROOM_CODE_LENGTH);

namespace {

/// The world's network service, or null after a warning naming the operation that was asked.
NetService* net_for(const Node* context, const char* operation) {
    NetService* net = context != nullptr ? Services::of(context).net() : nullptr;
    if (net == nullptr) Log::warning("CoopLink: Net.%s is not available", operation);
    return net;
}

}  // namespace

bool CoopLink::available(const Node* context) {
    return context != nullptr && Services::of(context).net() != nullptr;
}

bool CoopLink::is_host(const Node* context) {
    const Role role = Role::of(context);
    return !role.is_online() || role.local_slot == 0;
}

Dictionary CoopLink::lobby_state(const Node* context) {
    if (const NetService* net = context != nullptr ? Services::of(context).net() : nullptr) {
        return net->lobby_state();
    }
    return Dictionary{{KEY_PHASE, PHASE_IDLE}};
}

std::string CoopLink::text_of(const Dictionary& state, const char* key) {
    const Variant value = state.get(key);
    return value.is(VariantType::STRING) ? value.as_string() : std::string();
}

std::string CoopLink::phase(const Node* context) {
    return phase_of(lobby_state(context));
}

std::string CoopLink::phase_of(const Dictionary& state) {
    // A phase that is present but not a text gives "", which matches none of the phase names and
    // is not taken for idle.
    if (state.has(KEY_PHASE)) return text_of(state, KEY_PHASE);
    // Without a code the record is idle even if "playing" is set; with a code, "playing" decides
    // between loading and room.
    if (text_of(state, KEY_CODE).empty()) return PHASE_IDLE;
    return state.get(KEY_PLAYING).to_bool() ? PHASE_LOADING : PHASE_ROOM;
}

void CoopLink::connect_lobby_changed(const Node* context, ConnectionId& connection,
                                     std::function<void()> callback, const Object* owner) {
    NetService* net = context != nullptr ? Services::of(context).net() : nullptr;
    // An id the signal no longer knows counts as free and is replaced, while a live one is kept,
    // so repeated calls do not connect twice.
    if (net == nullptr || (connection != 0 && net->lobby_changed.is_connected(connection))) return;
    connection = net->lobby_changed.connect(std::move(callback), owner);
}

void CoopLink::disconnect_lobby_changed(const Node* context, ConnectionId& connection) {
    NetService* net = context != nullptr ? Services::of(context).net() : nullptr;
    if (net != nullptr && connection != 0) net->lobby_changed.disconnect(connection);
    connection = 0;
}

void CoopLink::create_room(const Node* context) {
    if (NetService* net = net_for(context, "create_room")) net->create_room();
}

void CoopLink::join_room(const Node* context, const std::string& code) {
    if (NetService* net = net_for(context, "join_room")) net->join_room(code);
}

void CoopLink::leave_room(const Node* context) {
    if (NetService* net = net_for(context, "leave_room")) net->leave_room();
}

void CoopLink::select_level(const Node* context, const std::string& level_id) {
    if (NetService* net = net_for(context, "select_level")) net->select_level(level_id);
}

void CoopLink::host_start(const Node* context, const std::string& level_id, bool fresh_run) {
    if (NetService* net = net_for(context, "host_start")) net->host_start(level_id, fresh_run);
}

void CoopLink::request_continue(const Node* context, int slot) {
    if (Role::of(context).is_authority()) {
        if (GameState* state = Services::of(context).game_state()) state->use_continue(slot);
        // The authority returns even without a game state, so its request never goes to the
        // network.
        return;
    }
    if (NetService* net = net_for(context, "request_continue")) net->request_continue(slot);
}

bool CoopLink::quit_to_menu(const Node* context) {
    SceneLoader* loader = Services::of(context).scene_loader();
    // Checked before leaving the room, so a refused call changes nothing and an online player
    // stays in.
    if (loader == nullptr || loader->is_busy()) return false;
    if (Role::of(context).is_online()) leave_room(context);
    loader->change_scene(MenuPaths::MAIN_MENU);
    return true;
}

std::string CoopLink::sanitize_code(std::string_view text) {
    std::string code;
    for (const char c : text) {
        if (code.size() >= static_cast<size_t>(CODE_LENGTH)) break;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Characters outside the alphabet are skipped and do not count towards the length:
        // "ab-c2x" gives "ABC2".
        if (CODE_ALPHABET.find(up) != std::string_view::npos) code.push_back(up);
    }
    return code;
}

bool CoopLink::is_valid_code(std::string_view code) {
    // The length test rejects short text such as "AB", which the filter leaves unchanged. Lower
    // case fails the comparison, so callers sanitize typed text first.
    return code.size() == static_cast<size_t>(CODE_LENGTH) && sanitize_code(code) == code;
}

}  // namespace tarvik
