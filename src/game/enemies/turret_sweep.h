// TurretSweep: the barrel sweeps to the end of its arc while the gun fires as fast as its
// weapon allows, then the turret rests for its cooldown and charges again or goes idle.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/turret_state.h"

namespace tarvik {

class TurretSweep : public TurretState {
    TARVIK_CLASS(TurretSweep, TurretState)

public:
    TurretSweep() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    bool sweeping() const { return _sweeping; }
    double end_degrees() const { return _end; }

private:
    double _end = 0.0;
    bool _sweeping = true;
    Countdown _cooldown;
};

}  // namespace tarvik
