// SwampCreatureIntro: bubbles where the creature lies, its rise, then a roar from whose start
// it can be hurt and hurts.
#pragma once

#include "game/bosses/swamp_creature_state.h"

namespace tarvik {

class SwampCreatureIntro : public SwampCreatureState {
    TARVIK_CLASS(SwampCreatureIntro, SwampCreatureState)

public:
    SwampCreatureIntro() = default;
    static void bind(ClassBuilder<SwampCreatureIntro>& b);

    double bubble_time = 1.2;
    double roar_time = 0.9;

    int step() const { return _step; }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    int _step = 0;
};

}  // namespace tarvik
