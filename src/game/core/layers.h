// Layers: the collision-layer bits and masks that every attacker, target, trigger and query
// shares. Tile sets put their physics layer 0 on WORLD and layer 1 on ONE_WAY.
#pragma once

#include <cstdint>

#include "game/core/damage.h"

namespace tarvik {

class Layers {
public:
    static constexpr uint32_t WORLD = 1u << 0;
    static constexpr uint32_t ONE_WAY = 1u << 1;
    static constexpr uint32_t PLAYER = 1u << 2;
    static constexpr uint32_t ENEMY = 1u << 3;
    static constexpr uint32_t PLAYER_HURTBOX = 1u << 4;
    static constexpr uint32_t ENEMY_HURTBOX = 1u << 5;
    static constexpr uint32_t PLAYER_PROJECTILE = 1u << 6;
    static constexpr uint32_t ENEMY_PROJECTILE = 1u << 7;
    static constexpr uint32_t PICKUP = 1u << 8;
    static constexpr uint32_t VEHICLE = 1u << 9;
    static constexpr uint32_t HOSTAGE = 1u << 10;
    static constexpr uint32_t DESTRUCTIBLE = 1u << 11;
    static constexpr uint32_t TRIGGER = 1u << 12;
    static constexpr uint32_t DEBRIS = 1u << 13;

    /// What bodies stand on.
    static constexpr uint32_t SOLID = WORLD | ONE_WAY;
    /// The mask of player-side attacks.
    static constexpr uint32_t PLAYER_ATTACK_TARGETS = ENEMY_HURTBOX | HOSTAGE | DESTRUCTIBLE;
    /// The mask of enemy-side attacks.
    static constexpr uint32_t ENEMY_ATTACK_TARGETS = PLAYER_HURTBOX;

    /// The layer of an attack (shot, beam, blast) of `team`: the player's side or any other.
    static constexpr uint32_t attack_layer(Damage::Team team) {
        return team == Damage::Team::PLAYER ? PLAYER_PROJECTILE : ENEMY_PROJECTILE;
    }
    /// What an attack of `team` can hit: enemies, props and hostages for the player's side,
    /// the players for any other.
    static constexpr uint32_t attack_targets(Damage::Team team) {
        return team == Damage::Team::PLAYER ? PLAYER_ATTACK_TARGETS : ENEMY_ATTACK_TARGETS;
    }
    /// What a blast of `team` hurts in one sweep: as attack_targets, except that a neutral blast
    /// (a barrel, a wreck going up) belongs to nobody's side and hurts both.
    static constexpr uint32_t blast_targets(Damage::Team team) {
        return team == Damage::Team::NEUTRAL ? PLAYER_ATTACK_TARGETS | ENEMY_ATTACK_TARGETS
                                             : attack_targets(team);
    }
};

}  // namespace tarvik
