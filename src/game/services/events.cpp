/*
 * Gives each listed signal a second way in, by name, beside its typed member. The constructor
 * fills `_table` through `_declare_all`, so the names are ready before the node enters a tree and
 * attaches itself to Services, where emitters and listeners find it.
 */
#include "game/services/events.h"

#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/services/services.h"

namespace tarvik {

Events::Events() {
    _declare_all();
}

void Events::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void Events::_exit_tree() {
    Services::of(*graph()).detach(this);
}

// The member's own name is the signal's name on the wire, so the two cannot drift apart.
#define TARVIK_DECLARE_SIGNAL(signal) _table.declare(#signal, signal)

// Each line passes the member's name as text together with the member itself: the first becomes
// `_table.declare("score_changed", score_changed)`. Renaming a member therefore changes its wire
// name as well. A signal left out here still works through its typed member but cannot be reached
// by name.
void Events::_declare_all() {
    TARVIK_DECLARE_SIGNAL(score_changed);
    TARVIK_DECLARE_SIGNAL(team_score_changed);
    TARVIK_DECLARE_SIGNAL(score_added);
    TARVIK_DECLARE_SIGNAL(lives_changed);
    TARVIK_DECLARE_SIGNAL(grenades_changed);
    TARVIK_DECLARE_SIGNAL(player_out);
    TARVIK_DECLARE_SIGNAL(game_over);
    TARVIK_DECLARE_SIGNAL(continue_used);
    TARVIK_DECLARE_SIGNAL(player_spawned);
    TARVIK_DECLARE_SIGNAL(player_died);
    TARVIK_DECLARE_SIGNAL(player_respawned);
    TARVIK_DECLARE_SIGNAL(player_invincibility_ended);
    TARVIK_DECLARE_SIGNAL(armor_changed);
    TARVIK_DECLARE_SIGNAL(grenade_thrown);
    TARVIK_DECLARE_SIGNAL(melee_performed);
    TARVIK_DECLARE_SIGNAL(weapon_picked_up);
    TARVIK_DECLARE_SIGNAL(weapon_changed);
    TARVIK_DECLARE_SIGNAL(ammo_changed);
    TARVIK_DECLARE_SIGNAL(weapon_empty);
    TARVIK_DECLARE_SIGNAL(weapon_fired);
    TARVIK_DECLARE_SIGNAL(explosion);
    TARVIK_DECLARE_SIGNAL(enemy_spawned);
    TARVIK_DECLARE_SIGNAL(enemy_hit);
    TARVIK_DECLARE_SIGNAL(enemy_killed);
    TARVIK_DECLARE_SIGNAL(hostage_freed);
    TARVIK_DECLARE_SIGNAL(hostages_changed);
    TARVIK_DECLARE_SIGNAL(hostages_lost);
    TARVIK_DECLARE_SIGNAL(pickup_collected);
    TARVIK_DECLARE_SIGNAL(destructible_destroyed);
    TARVIK_DECLARE_SIGNAL(level_started);
    TARVIK_DECLARE_SIGNAL(level_completed);
    TARVIK_DECLARE_SIGNAL(checkpoint_reached);
    TARVIK_DECLARE_SIGNAL(go_zone_locked);
    TARVIK_DECLARE_SIGNAL(go_zone_cleared);
    TARVIK_DECLARE_SIGNAL(announce);
    TARVIK_DECLARE_SIGNAL(boss_started);
    TARVIK_DECLARE_SIGNAL(boss_phase_changed);
    TARVIK_DECLARE_SIGNAL(boss_health_changed);
    TARVIK_DECLARE_SIGNAL(boss_part_destroyed);
    TARVIK_DECLARE_SIGNAL(boss_defeated);
    TARVIK_DECLARE_SIGNAL(vehicle_entered);
    TARVIK_DECLARE_SIGNAL(vehicle_exited);
    TARVIK_DECLARE_SIGNAL(vehicle_health_changed);
    TARVIK_DECLARE_SIGNAL(vehicle_destroyed);
    TARVIK_DECLARE_SIGNAL(screen_shake);
    // GameFeel listens to this one and slows the time scale for the given seconds, unless the game
    // is online.
    TARVIK_DECLARE_SIGNAL(hit_stop);
    TARVIK_DECLARE_SIGNAL(screen_flash);
    TARVIK_DECLARE_SIGNAL(game_paused);
    // AudioManager listens here and reapplies the bus volumes for keys ending in "_volume", so
    // option keys carry meaning beyond their storage.
    TARVIK_DECLARE_SIGNAL(options_changed);
    TARVIK_DECLARE_SIGNAL(scene_change_started);
    TARVIK_DECLARE_SIGNAL(scene_change_finished);
    TARVIK_DECLARE_SIGNAL(player_connection_changed);
    TARVIK_DECLARE_SIGNAL(net_status);
}

#undef TARVIK_DECLARE_SIGNAL

}  // namespace tarvik
