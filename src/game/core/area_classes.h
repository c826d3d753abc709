// The areas' own lists of classes, each defined next to its classes and called by
// register_game_classes (game/register_game_classes.h), which knows every area.
#pragma once

namespace tarvik {

void register_player_classes();        // game/player
void register_projectile_classes();    // game/projectiles
void register_explosive_classes();     // game/explosives and the knife and grenades of game/weapons
void register_enemy_classes();         // game/enemies
void register_level_classes();         // game/level
void register_vehicle_classes();       // game/vehicles
void register_pickup_classes();        // game/pickups
void register_menu_classes();          // game/menus and the menu kit of game/ui
void register_level_object_classes();  // game/level_objects
void register_hostage_classes();       // game/hostages
void register_prop_classes();          // game/props
void register_machine_boss_classes();  // game/bosses: the machine-boss framework and its bosses
void register_arena_boss_classes();    // game/bosses: the arena bosses
void register_storm_gunship_classes();  // game/bosses: the level-3 boss
void register_bench_classes();          // game/bench: the test bench and its hitbox overlay

}  // namespace tarvik
