// SwampCreatureIdle: the breathing pause between attacks, which alternate spit and lunge.
#pragma once

#include "game/bosses/swamp_creature_state.h"

namespace tarvik {

class SwampCreatureIdle : public SwampCreatureState {
    TARVIK_CLASS(SwampCreatureIdle, SwampCreatureState)

public:
    /// s: the wait again when no player is alive.
    static constexpr double RETRY_TIME = 0.5;

    SwampCreatureIdle() = default;
    static void bind(ClassBuilder<SwampCreatureIdle>& b);

    double breath_speed = 4.0;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
