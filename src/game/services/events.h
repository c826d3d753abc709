// Events: the global bus of gameplay notifications. Emitters announce what happened (a kill, a
// pickup, a boss phase, a level's end) and listeners react without holding each other. The
// names and argument orders are wire data too: the room server relays signals by name through
// table(), which reaches the same listeners as the typed members.
//
// Argument conventions: slots, counts, damage types and teams are int; reals are float
// (pixels, seconds); nodes are Node*; weapon and level records are WeaponData* and LevelData*.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/signal/signal.h"
#include "engine/signal/signal_table.h"
#include "game/data/data_fwd.h"
#include "game/services/service.h"

namespace tarvik {

class Events : public Service {
    TARVIK_CLASS(Events, Service)

public:
    Events();

    /// Every signal by name, in declaration order (the relay and tools use it).
    SignalTable& table() { return _table; }
    const SignalTable& table() const { return _table; }

    // Declaration order is part of the contract: keep new signals in step with _declare_all.
    Signal<int, int> score_changed;                            ///< slot, score
    Signal<int> team_score_changed;                            ///< score
    Signal<int, int, Vector2> score_added;                     ///< slot, points, world_position
    Signal<int, int> lives_changed;                            ///< slot, lives
    Signal<int, int> grenades_changed;                         ///< slot, count
    Signal<int> player_out;                                    ///< slot
    Signal<> game_over;                                        ///<
    Signal<int> continue_used;                                 ///< slot (-1 = every slot)
    Signal<Node*> player_spawned;                              ///< player
    Signal<Node*, int> player_died;                            ///< player, damage_type
    Signal<Node*> player_respawned;                            ///< player
    Signal<Node*> player_invincibility_ended;                  ///< player
    Signal<int, int> armor_changed;                            ///< slot, armor
    Signal<int, Node*> grenade_thrown;                         ///< slot, grenade
    Signal<int, Vector2> melee_performed;                      ///< slot, position
    Signal<int, WeaponData*> weapon_picked_up;                 ///< slot, weapon
    Signal<int, WeaponData*, int> weapon_changed;              ///< slot, weapon, ammo
    Signal<int, int> ammo_changed;                             ///< slot, ammo
    Signal<int, WeaponData*> weapon_empty;                     ///< slot, weapon
    Signal<int, WeaponData*, Vector2, int> weapon_fired;       ///< slot, weapon, position, team
    Signal<Vector2, float, int> explosion;                     ///< position, radius, team
    Signal<Node*> enemy_spawned;                               ///< enemy
    Signal<Node*, int> enemy_hit;                              ///< enemy, damage_type
    Signal<Node*, const std::string&, int, int> enemy_killed;  ///< enemy, enemy_id, type, points
    Signal<Node*, const std::string&> hostage_freed;           ///< hostage, reward
    Signal<int, int> hostages_changed;                         ///< slot, count
    Signal<int, int> hostages_lost;                            ///< slot, count
    Signal<const std::string&, const Variant&, Vector2> pickup_collected;  ///< kind, value, pos
    Signal<Node*> destructible_destroyed;                                  ///< prop
    Signal<LevelData*> level_started;                                      ///< level
    Signal<const Dictionary&> level_completed;                             ///< stats
    Signal<int, Vector2> checkpoint_reached;                    ///< checkpoint_id, position
    Signal<Node*, float> go_zone_locked;                        ///< zone, right_limit
    Signal<Node*> go_zone_cleared;                              ///< zone
    Signal<const std::string&> announce;                        ///< text
    Signal<Node*, const std::string&, int, bool> boss_started;  ///< boss, name, max_health, mini
    Signal<Node*, int> boss_phase_changed;                      ///< boss, phase
    Signal<Node*, int, int> boss_health_changed;                ///< boss, health, max_health
    Signal<Node*, const std::string&> boss_part_destroyed;      ///< boss, part_name
    Signal<Node*> boss_defeated;                                ///< boss
    Signal<int, Node*> vehicle_entered;                         ///< slot, vehicle
    Signal<int, Node*> vehicle_exited;                          ///< slot, vehicle
    Signal<Node*, int, int> vehicle_health_changed;             ///< vehicle, health, max_health
    Signal<Node*> vehicle_destroyed;                            ///< vehicle
    Signal<float, float> screen_shake;                          ///< intensity (pixels), duration
    Signal<float> hit_stop;                                     ///< duration
    Signal<Color, float> screen_flash;  ///< color (alpha = strength), duration
    Signal<bool> game_paused;           ///< paused
    Signal<const std::string&, const Variant&> options_changed;  ///< key, value
    Signal<const std::string&> scene_change_started;             ///< path
    Signal<const std::string&> scene_change_finished;            ///< path
    Signal<int, bool> player_connection_changed;                 ///< slot, connected
    Signal<const std::string&> net_status;                       ///< text (a translation key)

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _declare_all();

    SignalTable _table;
};

}  // namespace tarvik
