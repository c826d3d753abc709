// ArmorShield: the ellipse drawn around an armoured soldier, filled faintly, outlined, with a
// white glint running round it. The player shows, fades and places it by armour and stance.
#pragma once

#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/transformable.h"

namespace tarvik {

class ArmorShield : public Transformable {
    TARVIK_CLASS(ArmorShield, Transformable)

public:
    /// Outline segments are kept within these bounds (scene files may say anything).
    static constexpr int MIN_SEGMENTS = 3;
    static constexpr int MAX_SEGMENTS = 256;
    /// The glint spans a fifth of a turn through this many points.
    static constexpr int GLINT_POINTS = 7;
    static constexpr double GLINT_SPAN_TURNS = 0.2;

    ArmorShield();
    static void bind(ClassBuilder<ArmorShield>& b);

    /// Half width and half height, px.
    Vector2 radius{15.0f, 25.0f};
    /// Outline colour and fill tint.
    Color color{0.55f, 0.85f, 1.0f, 1.0f};
    /// Opacity of the fill.
    double fill_alpha = 0.12;
    /// Turns per second of the glint.
    double glint_speed = 0.6;
    int segments = 28;

    /// Where the glint starts, in turns (0..1).
    double glint_phase() const { return _phase; }
    /// The closed outline: segments + 1 whole-pixel points, the last repeating the first.
    std::vector<Vector2> outline_points() const;
    /// The glint's whole-pixel points from the current phase.
    std::vector<Vector2> glint_points() const;

    void _draw(Canvas& canvas) override;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    Vector2 _point_at(double turns) const;

    double _phase = 0.0;
};

}  // namespace tarvik
