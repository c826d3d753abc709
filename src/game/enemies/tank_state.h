// TankState: the base of the tank's states ("Advance", "Aim"): the record as a TankData, the
// barrel "Visual/Turret/Barrel" turned by elevation (positive raises it whichever way the tank
// faces), the ballistic firing solution with its random spread, and the ledge test.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "game/core/kept_node.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class TankData;

class TankState : public EnemyState {
    TARVIK_CLASS(TankState, EnemyState)

public:
    static constexpr const char* ADVANCE = "Advance";
    static constexpr const char* AIM = "Aim";
    static constexpr const char* BARREL_PATH = "Visual/Turret/Barrel";
    static constexpr const char* TRACKS_PATH = "Visual/Tracks";
    static constexpr const char* COOLDOWN_KEY = "cooldown";

    TankState() = default;

    /// The record as a TankData; null when it is another kind or missing.
    TankData* tank_data() const;
    Transformable* barrel() const;
    /// Degrees above the horizontal; 0 without a barrel.
    double elevation() const;
    void set_elevation(double degrees) const;
    /// A unit direction onto the player's feet, a fresh jitter off them, on the record's arc, or
    /// a 45-degree lob when out of reach; (0, 0) without a target or a weapon.
    Vector2 firing_solution() const;
    bool at_ledge() const { return _enemy_at_ledge(); }

    /// The elevation of a direction of fire, in degrees.
    static double elevation_of(Vector2 direction);

private:
    /// Asked for several times a step by the aim and the advance.
    KeptNode<Transformable> _barrel;
};

}  // namespace tarvik
