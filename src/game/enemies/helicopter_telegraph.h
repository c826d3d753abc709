// HelicopterTelegraph: the bomb bay opens under the warning sign while the helicopter slows to
// its bombing speed, then the bombs fall.
#pragma once

#include "game/core/ticks.h"
#include "game/enemies/helicopter_state.h"

namespace tarvik {

class HelicopterTelegraph : public HelicopterState {
    TARVIK_CLASS(HelicopterTelegraph, HelicopterState)

public:
    HelicopterTelegraph() = default;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    Countdown _time_left;
};

}  // namespace tarvik
