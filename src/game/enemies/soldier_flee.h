// SoldierFlee: the panic: the soldier runs away from the player for the record's flee time,
// turning about at walls and ledges. It keeps whether the present sighting was rolled for.
#pragma once

#include "game/enemies/soldier_state.h"

namespace tarvik {

class SoldierFlee : public SoldierState {
    TARVIK_CLASS(SoldierFlee, SoldierState)

public:
    /// s of a flight when the record is no SoldierData.
    static constexpr double DEFAULT_FLEE_TIME = 1.5;

    SoldierFlee() = default;

    /// The panic roll of the present sighting has been made.
    bool panic_rolled = false;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    double _time_left = 0.0;
};

}  // namespace tarvik
