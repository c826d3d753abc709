// SoldierAttack: a burst fired straight ahead through the weapon handler, then the cooldown.
// A shot that the handler refuses (still cooling down) counts as one of the burst.
#pragma once

#include "game/enemies/soldier_state.h"

namespace tarvik {

class SoldierAttack : public SoldierState {
    TARVIK_CLASS(SoldierAttack, SoldierState)

public:
    SoldierAttack() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    int shots_left() const { return _shots_left; }

private:
    int _shots_left = 0;
    double _time = 0.0;
};

}  // namespace tarvik
