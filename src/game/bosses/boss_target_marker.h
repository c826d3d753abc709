// BossTargetMarker: the pooled blinking bar on the floor where something of a machine boss is
// about to land; its blink quickens as the moment nears, and it goes back to its pool at the
// end of its duration.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "game/core/ticks.h"
#include "game/services/poolable.h"

namespace tarvik {

class BossTargetMarker : public Transformable, public Poolable {
    TARVIK_CLASS(BossTargetMarker, Transformable)

public:
    static constexpr int DRAW_ORDER = 15;
    static constexpr double SLOW_BLINK = 0.2;
    static constexpr double FAST_BLINK = 0.05;

    BossTargetMarker();
    static void bind(ClassBuilder<BossTargetMarker>& b);

    Color color{1.0f, 0.2f, 0.15f, 1.0f};
    /// px: the bar's thickness.
    double height = 3.0;

    double duration = 1.0;
    double width = 24.0;

    void setup(double marker_duration, double marker_width);
    void on_pool_spawn() override;

    double age() const { return _age.seconds(); }
    /// Whether the blink is in its lit part.
    bool is_lit() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    Stopwatch _age;
};

}  // namespace tarvik
