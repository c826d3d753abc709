// SniperIdle: the sniper stands with its rifle lowered until a player comes into its sight box.
#pragma once

#include "game/enemies/sniper_state.h"

namespace tarvik {

class SniperIdle : public SniperState {
    TARVIK_CLASS(SniperIdle, SniperState)

public:
    SniperIdle() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
