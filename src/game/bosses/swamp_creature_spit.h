// SwampCreatureSpit: the throat swells behind a glowing mouth for the warning time, then a
// volley of globs leaves and the creature recovers.
#pragma once

#include "game/bosses/swamp_creature_state.h"

namespace tarvik {

class SwampCreatureSpit : public SwampCreatureState {
    TARVIK_CLASS(SwampCreatureSpit, SwampCreatureState)

public:
    SwampCreatureSpit() = default;
    static void bind(ClassBuilder<SwampCreatureSpit>& b);

    double recover_time = 0.7;

    bool has_fired() const { return _fired; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    bool _fired = false;
};

}  // namespace tarvik
