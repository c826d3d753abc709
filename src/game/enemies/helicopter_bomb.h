// HelicopterBomb: a stick of bombs, the record's burst, dropped forward and down from the bay
// one burst interval apart at bombing speed; one interval after the last the helicopter flies
// on with its cooldown, on the same side.
#pragma once

#include "engine/core/math_types.h"
#include "game/core/ticks.h"
#include "game/enemies/helicopter_state.h"

namespace tarvik {

class HelicopterBomb : public HelicopterState {
    TARVIK_CLASS(HelicopterBomb, HelicopterState)

public:
    HelicopterBomb() = default;
    static void bind(ClassBuilder<HelicopterBomb>& b);

    /// Forward (x mirrored by the side) and down; made a unit vector.
    Vector2 drop_direction{0.25f, 1.0f};

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    int bombs_left() const { return _bombs_left; }

private:
    Countdown _timer;
    int _bombs_left = 0;
};

}  // namespace tarvik
