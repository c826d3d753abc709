// SoldierState: the base of the soldier's states ("Patrol", "Alert", "Attack", "Grenade",
// "Flee"): the record as a SoldierData and the shared tests of panic and ledges.
#pragma once

#include "game/enemies/enemy_state.h"

namespace tarvik {

class SoldierData;

class SoldierState : public EnemyState {
    TARVIK_CLASS(SoldierState, EnemyState)

public:
    static constexpr const char* PATROL = "Patrol";
    static constexpr const char* ALERT = "Alert";
    static constexpr const char* ATTACK = "Attack";
    static constexpr const char* GRENADE = "Grenade";
    static constexpr const char* FLEE = "Flee";
    static constexpr const char* GRENADE_HAND_PATH = "Visual/GrenadeHand";
    static constexpr const char* PANIC_PATH = "Visual/Panic";

    SoldierState() = default;

    /// The record as a SoldierData; null when it is another kind or missing.
    SoldierData* soldier_data() const;
    /// The panic roll: once per sighting, with a target within panic_distance, by flee_chance.
    bool try_panic() const;
    /// Forgets the roll of the present sighting.
    void reset_panic() const;
    bool at_ledge() const { return _enemy_at_ledge(); }

protected:
    /// Every step of a standing state: gravity, no horizontal speed, slide.
    void _stand(double delta) const;
    /// After an attack's cooldown: flee, warn again, or go back to patrol.
    void _after_attack() const;
    bool _has_state(const char* name) const;
};

}  // namespace tarvik
