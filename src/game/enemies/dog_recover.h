// DogRecover: the dog brakes after its charge and waits out its cooldown; then it growls again
// at a player in sight, or settles to patrol where it stopped.
#pragma once

#include "game/enemies/dog_state.h"

namespace tarvik {

class DogRecover : public DogState {
    TARVIK_CLASS(DogRecover, DogState)

public:
    DogRecover() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    double _time_left = 0.0;
};

}  // namespace tarvik
