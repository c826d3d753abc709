// MachineBossIntroState: the boss rolls in from enter_offset beside its home, fast at first and
// slowing to a stop, under a screen shake; then the fight starts.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/bosses/machine_boss_state.h"

namespace tarvik {

class MachineBossIntroState : public MachineBossState {
    TARVIK_CLASS(MachineBossIntroState, MachineBossState)

public:
    MachineBossIntroState() = default;
    static void bind(ClassBuilder<MachineBossIntroState>& b);

    Vector2 enter_offset{160.0f, 0.0f};
    double duration = 2.0;
    double shake_px = 2.0;

    double elapsed() const { return _elapsed; }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    double _elapsed = 0.0;
};

}  // namespace tarvik
