/*
 * Ages a floor marker from setup to its duration, then gives it back to its pool. The physics step
 * only advances the clock; the blink and the arrow are both worked out from that age when drawn.
 * setup restarts the clock, so it must be called for each use.
 */
#include "game/bosses/boss_target_marker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/canvas.h"
#include "game/services/pools.h"

namespace tarvik {

BossTargetMarker::BossTargetMarker() {
    set_physics_process(true);
}

void BossTargetMarker::bind(ClassBuilder<BossTargetMarker>& b) {
    b.property("color", &BossTargetMarker::color).property("height", &BossTargetMarker::height);
}

void BossTargetMarker::_ready() {
    set_z_index(DRAW_ORDER);
}

void BossTargetMarker::setup(double marker_duration, double marker_width) {
    // A duration of NaN or infinity becomes 0, as the age could never reach it and the marker
    // would stay out of its pool.
    duration = std::isfinite(marker_duration) ? marker_duration : 0.0;
    width = std::isfinite(marker_width) ? std::max(marker_width, 0.0) : 0.0;
    _age.reset();
}

void BossTargetMarker::on_pool_spawn() {
    set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void BossTargetMarker::_physics_process(double delta) {
    _age.advance(delta);
    if (_age.reached(duration)) Pools::give_back(this);
}

bool BossTargetMarker::is_lit() const {
    const double k = std::clamp(_age.seconds() / std::max(duration, 0.01), 0.0, 1.0);
    // The period shrinks from 0.2 s to 0.05 s and its first 60 % is lit: halfway through the
    // duration it is 0.125 s, with 0.075 s lit.
    const double period = SLOW_BLINK + (FAST_BLINK - SLOW_BLINK) * k;
    return std::fmod(_age.seconds(), period) < 0.6 * period;
}

void BossTargetMarker::_draw(Canvas& canvas) {
    const double k = std::clamp(_age.seconds() / std::max(duration, 0.01), 0.0, 1.0);
    Color shade = color;
    shade.a = is_lit() ? 0.9f : 0.35f;
    const auto half = static_cast<float>(width / 2.0);
    const auto h = static_cast<float>(height);
    canvas.draw_rect(Rect2(-half, -h, 2.0f * half, h), shade);
    // The arrow sinks by 3 px over the duration, from 12 to 9 px above the floor with a height of
    // 3.
    const auto top = static_cast<float>(-height - 6.0 - 3.0 * (1.0 - k));
    const std::array<Vector2, 3> arrow{Vector2(-4.0f, top), Vector2(4.0f, top),
                                       Vector2(0.0f, top + 4.0f)};
    canvas.draw_colored_polygon(arrow, shade);
}

}  // namespace tarvik
