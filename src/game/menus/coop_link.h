// CoopLink: the menus' one way to the network service's rooms, and the vocabulary of the lobby:
// the keys and phases of the lobby-state record, the room-code alphabet, who counts as the
// host, continues and leaving a level. Stateless; every operation asks the world `context`
// runs in, and one that finds no Net there writes a warning and does nothing, so the menus run
// unchanged in a world without the service (tools, tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal.h"

namespace tarvik {

class CoopLink {
public:
    // Keys of the lobby-state record.
    static constexpr const char* KEY_PHASE = "phase";
    static constexpr const char* KEY_CODE = "code";
    static constexpr const char* KEY_SLOTS = "slots";
    static constexpr const char* KEY_LEVEL_ID = "level_id";
    static constexpr const char* KEY_ERROR = "error";
    /// In a record without a phase: a level is loading or being played.
    static constexpr const char* KEY_PLAYING = "playing";

    static constexpr const char* PHASE_IDLE = "idle";
    static constexpr const char* PHASE_CONNECTING = "connecting";
    static constexpr const char* PHASE_ROOM = "room";
    static constexpr const char* PHASE_LOADING = "loading";
    static constexpr const char* PHASE_ERROR = "error";

    /// The capital letters without I, L and O, and the digits 2 to 9: nothing two players
    /// could read differently over the phone.
    static constexpr std::string_view CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    static constexpr int CODE_LENGTH = 4;

    CoopLink() = delete;

    /// Whether the world has a network service to create and join rooms with.
    static bool available(const Node* context);
    /// True alone; online true for the player of slot 0.
    static bool is_host(const Node* context);
    /// Net's lobby state, else a record holding only the idle phase.
    static Dictionary lobby_state(const Node* context);
    static std::string phase(const Node* context);
    /// The record's phase when it has one; otherwise idle without a code, loading while
    /// "playing" holds, else room.
    static std::string phase_of(const Dictionary& state);
    /// The record's text under `key`; "" when it is absent or not a text.
    static std::string text_of(const Dictionary& state, const char* key);

    /// Connects `callback` to Net's lobby_changed, owned by `owner`, unless `connection` is
    /// still connected; keeps the new connection's id there.
    static void connect_lobby_changed(const Node* context, ConnectionId& connection,
                                      std::function<void()> callback, const Object* owner);
    static void disconnect_lobby_changed(const Node* context, ConnectionId& connection);

    static void create_room(const Node* context);
    static void join_room(const Node* context, const std::string& code);
    static void leave_room(const Node* context);
    static void select_level(const Node* context, const std::string& level_id);
    static void host_start(const Node* context, const std::string& level_id, bool fresh_run);
    /// Alone at once (every slot for -1); an online client asks the room server.
    static void request_continue(const Node* context, int slot);
    /// Online leaves the room first; then the main menu. False while a scene change runs.
    static bool quit_to_menu(const Node* context);

    /// The text in capitals, only characters of the alphabet, at most CODE_LENGTH of them.
    static std::string sanitize_code(std::string_view text);
    /// Exactly CODE_LENGTH characters that sanitizing leaves as they are.
    static bool is_valid_code(std::string_view code);
};

}  // namespace tarvik
