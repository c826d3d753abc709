// DogPatrol: trots to and fro around its patrol centre; growls at the first player in sight.
#pragma once

#include "game/enemies/dog_state.h"

namespace tarvik {

class DogPatrol : public DogState {
    TARVIK_CLASS(DogPatrol, DogState)

public:
    DogPatrol() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
