// EventRelay: the bus signals that the room server forwards to its clients, which emit them
// again on their own bus where the HUD, the overlays, the effects and the vibration listen as
// they do alone. Nodes travel as net ids and data records as their paths; a client emits a
// relayed signal only when it is one of the list and its arguments have the declared kinds.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/object/object_fwd.h"
#include "engine/signal/signal_fwd.h"
#include "game/net/net_fwd.h"

namespace tarvik {

class EventRelay {
public:
    /// The relayed signals, in this order.
    static constexpr std::array<std::string_view, 39> RELAYED = {
        "explosion",           "enemy_hit",
        "enemy_killed",        "hostage_freed",
        "pickup_collected",    "destructible_destroyed",
        "boss_started",        "boss_phase_changed",
        "boss_health_changed", "boss_part_destroyed",
        "boss_defeated",       "vehicle_entered",
        "vehicle_exited",      "vehicle_health_changed",
        "vehicle_destroyed",   "screen_shake",
        "screen_flash",        "announce",
        "go_zone_locked",      "go_zone_cleared",
        "checkpoint_reached",  "player_died",
        "player_respawned",    "player_invincibility_ended",
        "player_out",          "game_over",
        "continue_used",       "level_completed",
        "weapon_picked_up",    "weapon_changed",
        "ammo_changed",        "weapon_empty",
        "weapon_fired",        "grenade_thrown",
        "melee_performed",     "score_added",
        "hostages_lost",       "player_connection_changed",
        "armor_changed",
    };
    /// Relayed signals that a client emits itself for its own player, which it simulates; it
    /// skips the relayed copy whose first argument is its own slot.
    static constexpr std::array<std::string_view, 3> LOCAL_PREDICTED = {
        "weapon_fired", "grenade_thrown", "melee_performed"};
    static constexpr int MAX_ARGS = 4;

    using Sink = std::function<void(const std::string& name, const Array& args)>;

    static bool is_relayed(std::string_view name);
    /// Server: connects every relayed signal of `bus`, in declaration order, to `sink`; the
    /// connections end with `owner`.
    static void listen(SignalTable& bus, const Sink& sink, const Object* owner = nullptr);

    /// Server: nodes become {NODE_KEY: net id} (0 when unregistered), data records
    /// {RESOURCE_KEY: path}, other objects null; everything else travels as it is.
    static Variant encode_value(const Variant& value, const NetRegistry& registry);
    static Array encode_args(const Array& args, const NetRegistry& registry);
    /// Client: appends the decoded arguments to `out`; false when a node is not known here
    /// (the message is then dropped whole). A record path that names no packaged record
    /// decodes as null.
    static bool decode_args(const Array& args, const NetRegistry& registry, Array& out);

    /// Client: a relayed copy of what this client predicted itself.
    static bool is_local_predicted(std::string_view name, const Array& args, int own_slot);
    /// Client: emits a relayed signal on the local bus; anything that is not one of the list
    /// with its declared count and kinds of arguments is dropped with one line.
    static bool emit_local(SignalTable& bus, std::string_view name, const Array& args);
};

}  // namespace tarvik
