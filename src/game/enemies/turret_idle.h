// TurretIdle: the barrel droops to its rest angle until a player comes into sight.
#pragma once

#include "game/enemies/turret_state.h"

namespace tarvik {

class TurretIdle : public TurretState {
    TARVIK_CLASS(TurretIdle, TurretState)

public:
    TurretIdle() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
