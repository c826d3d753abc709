/*
 * Builds an armour ellipse and a moving glint from points computed on each draw. Both come from
 * _point_at, which maps turns to whole pixels, so the glint lies on the same ellipse as the
 * outline. The phase advances only while the node is visible and sets where the glint begins.
 */
#include "game/player/armor_shield.h"

#include <cmath>
#include <numbers>
#include <span>

#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace tarvik {

ArmorShield::ArmorShield() = default;

void ArmorShield::bind(ClassBuilder<ArmorShield>& b) {
    b.property("radius", &ArmorShield::radius)
        .property("color", &ArmorShield::color)
        .property("fill_alpha", &ArmorShield::fill_alpha)
        .property("glint_speed", &ArmorShield::glint_speed)
        .property("segments", &ArmorShield::segments);
}

void ArmorShield::_ready() {
    set_process(true);
}

void ArmorShield::_process(double delta) {
    if (!is_visible_in_tree()) return;
    const double phase = std::fmod(_phase + glint_speed * delta, 1.0);
    // std::fmod keeps the sign of its dividend, so a negative glint_speed needs this wrap: -0.01
    // becomes 0.99.
    _phase = phase < 0.0 ? phase + 1.0 : phase;
}

// With radius (15, 25), 0 turns gives (15, 0) and 0.25 gives (0, 25). Values above 1 simply go
// round again.
Vector2 ArmorShield::_point_at(double turns) const {
    const double angle = 2.0 * std::numbers::pi * turns;
    return {static_cast<float>(math::round_half_away(std::cos(angle) * radius.x)),
            static_cast<float>(math::round_half_away(std::sin(angle) * radius.y))};
}

std::vector<Vector2> ArmorShield::outline_points() const {
    const int count = math::clamp(segments, MIN_SEGMENTS, MAX_SEGMENTS);
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(count) + 1);
    // Running to count inclusive closes the ring: 28 segments give 29 points.
    for (int i = 0; i <= count; ++i) points.push_back(_point_at(static_cast<double>(i) / count));
    return points;
}

std::vector<Vector2> ArmorShield::glint_points() const {
    std::vector<Vector2> points;
    points.reserve(GLINT_POINTS);
    for (int i = 0; i < GLINT_POINTS; ++i) {
        // From phase 0.9 the seven points run to 1.1, across the seam without a special case.
        points.push_back(_point_at(_phase + GLINT_SPAN_TURNS * i / (GLINT_POINTS - 1)));
    }
    return points;
}

void ArmorShield::_draw(Canvas& canvas) {
    const std::vector<Vector2> outline = outline_points();
    Color fill = color;
    fill.a = static_cast<float>(fill_alpha);
    // The fill takes the ring without its repeated closing point.
    canvas.draw_colored_polygon(std::span<const Vector2>(outline.data(), outline.size() - 1), fill);
    canvas.draw_polyline(outline, color, 1.0f);
    canvas.draw_polyline(glint_points(), Color(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
}

}  // namespace tarvik
