// NetService: what the game asks of its world's network service. The service itself (`Net`, in
// game/net) sits above every gameplay folder, since it drives the room server and the client;
// gameplay, the menus and the other services reach it only through this face, from
// `Services::of(node).net()`: the room's slots and shared frame, replicated spawns, the slot tag
// of relayed sounds, and the room operations the co-op page and the overlays ask for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal.h"
#include "game/core/players.h"

namespace tarvik {

class NetService {
public:
    /// Most player slots in a room; the upper bound of slot_count().
    static constexpr int MAX_SLOTS = Players::MAX_SLOTS;
    /// The characters of a room code, which is ROOM_CODE_LENGTH of them.
    static constexpr std::string_view ROOM_CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    static constexpr size_t ROOM_CODE_LENGTH = 4;

    virtual ~NetService() = default;

    // --- the world's role and room (cheap; called every frame by many nodes) ---------------
    /// False only on an online client: alone and on the room server the real game logic runs.
    virtual bool is_authority() const = 0;
    virtual bool is_online() const = 0;
    /// The room's slot count when online, else 1.
    virtual int slot_count() const = 0;
    /// The room's shared frame width when online and set, else the local view's width.
    virtual float frame_width() const = 0;
    /// The option as the slot's client sent it at login, else the local option.
    virtual Variant slot_option(int slot, const std::string& key) const = 0;
    /// Code of the current room, upper case; "" before any.
    virtual const std::string& current_room_code() const = 0;

    // --- what gameplay hands the room -----------------------------------------------------
    /// Creates the scene at `scene`, sets `props` by name through the class's registered
    /// properties (before it enters the tree), places a 2D node at the world position `at` and
    /// adds it as the parent's last child; on the room server the entity is replicated. Names
    /// the class cannot take are ignored, with one warning per scene and name. Null, with an
    /// error line, when the scene cannot be made or there is no parent.
    virtual Node* spawn_entity(std::string_view scene, Node* parent, Vector2 at,
                               const Dictionary& props = {}) = 0;
    virtual Node* spawn_entity(const std::shared_ptr<SceneAsset>& scene, Node* parent, Vector2 at,
                               const Dictionary& props = {}) = 0;
    /// Slot tag put on every relayed sound request until it is set back to -1 (-1: heard by
    /// every client).
    virtual void set_audio_slot(int slot) = 0;
    /// On the room server, queues a sound request for the clients tagged with the audio slot.
    virtual void relay_audio(const std::string& method, const Array& args) = 0;

    // --- room operations (the co-op page, the overlays) -------------------------------------
    /// Asks the gateway for a new room, then joins it.
    virtual void create_room() = 0;
    /// Joins the room with this code; a code that is not a room code fails at once.
    virtual void join_room(const std::string& code) = 0;
    /// Closes any room and plays alone again.
    virtual void leave_room() = 0;
    /// "phase" (idle, connecting, room, loading, error), "code", "slots", "level_id", "error".
    virtual Dictionary lobby_state() const = 0;
    virtual void select_level(const std::string& level_id) = 0;
    virtual void host_start(const std::string& level_id, bool fresh_run) = 0;
    /// Online asks the server to spend a continue; alone spends it at once.
    virtual void request_continue(int slot) = 0;
    /// Toggles the pause of the run.
    virtual void request_pause() = 0;

    /// Whenever lobby_state() may read differently.
    Signal<> lobby_changed;
};

}  // namespace tarvik
