// DogCharge: the dog runs straight ahead at its run speed with its bite on, without steering,
// until it has covered its charge distance, its time is up, or a wall or ledge stops it.
#pragma once

#include "game/enemies/dog_state.h"

namespace tarvik {

class DogCharge : public DogState {
    TARVIK_CLASS(DogCharge, DogState)

public:
    DogCharge() = default;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    float _start_x = 0.0f;
    double _time_left = 0.0;
};

}  // namespace tarvik
