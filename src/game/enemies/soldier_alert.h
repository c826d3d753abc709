// SoldierAlert: the warning before an attack: the soldier stops, faces the player, shows its
// sign (and its grenade hand when it decided to throw) for the record's telegraph time.
#pragma once

#include "game/enemies/soldier_state.h"

namespace tarvik {

class SoldierAlert : public SoldierState {
    TARVIK_CLASS(SoldierAlert, SoldierState)

public:
    SoldierAlert() = default;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

    bool will_throw() const { return _throw; }

private:
    bool _decide_throw() const;

    double _time_left = 0.0;
    bool _throw = false;
};

}  // namespace tarvik
