// DogGrowl: the dog's warning: it stops, faces the player, crouches and trembles under its
// sign for the record's telegraph time, then charges (or patrols when nobody is left).
#pragma once

#include "game/enemies/dog_state.h"

namespace tarvik {

class DogGrowl : public DogState {
    TARVIK_CLASS(DogGrowl, DogState)

public:
    /// Trembles per second: the side changes every 1/30 s.
    static constexpr double TREMBLE_RATE = 30.0;

    DogGrowl() = default;
    static void bind(ClassBuilder<DogGrowl>& b);

    double tremble_px = 1.0;

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    double _time_left = 0.0;
};

}  // namespace tarvik
