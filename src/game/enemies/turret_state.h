// TurretState: the base of the turret's states ("Idle", "Telegraph", "Sweep"): the record as a
// TurretData and the barrel "Visual/Barrel", turned in degrees, with the muzzle on it so that
// shots leave along it. The turret never moves.
#pragma once

#include "engine/core/math_types.h"
#include "engine/render/render_fwd.h"
#include "game/core/kept_node.h"
#include "game/enemies/enemy_state.h"

namespace tarvik {

class TurretData;

class TurretState : public EnemyState {
    TARVIK_CLASS(TurretState, EnemyState)

public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* TELEGRAPH = "Telegraph";
    static constexpr const char* SWEEP = "Sweep";
    static constexpr const char* BARREL_PATH = "Visual/Barrel";
    static constexpr const char* TARGET_KEY = "target";
    /// Degrees: a barrel this close to its angle has arrived.
    static constexpr double ARRIVED_DEGREES = 1e-3;

    TurretState() = default;

    /// The record as a TurretData; null when it is another kind or missing.
    TurretData* turret_data() const;
    Transformable* barrel() const;
    /// 0 without a barrel.
    double barrel_degrees() const;
    void set_barrel_degrees(double degrees) const;
    /// Turns toward `degrees` by at most speed × delta; true once there. A turret without a
    /// barrel has nothing to turn and is always there, so its charge still ends.
    bool turn_barrel(double degrees, double speed, double delta) const;
    /// From the barrel to the muzzle; (facing, 0) without a barrel or when they coincide.
    Vector2 barrel_direction() const;

private:
    /// Asked for several times a step while the turret aims and sweeps.
    KeptNode<Transformable> _barrel;
};

}  // namespace tarvik
