/*
 * Moves a pooled wave sideways at a steady speed until it has covered its travel or touches a
 * body. setup must run for each use, since it resets the distance, the age and _ended and sets the
 * collision layers. The physics step and the body_entered signal both finish through _end, which
 * gives the wave back to its pool.
 */
#include "game/bosses/boss_ground_wave.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/canvas.h"
#include "game/core/layers.h"
#include "game/services/pools.h"

namespace tarvik {

BossGroundWave::BossGroundWave() {
    team = Damage::Team::ENEMY;
    damage_type = Damage::Type::EXPLOSION;
    active = false;
}

void BossGroundWave::bind(ClassBuilder<BossGroundWave>& b) {
    b.property("default_speed", &BossGroundWave::default_speed)
        .property("default_travel", &BossGroundWave::default_travel)
        .property("wave_height", &BossGroundWave::wave_height)
        .property("color", &BossGroundWave::color);
}

void BossGroundWave::_ready() {
    Super::_ready();
    set_z_index(DRAW_ORDER);
    body_entered.connect([this](Node*) { _end(); }, this);
}

void BossGroundWave::setup(float direction, double wave_speed, double wave_travel) {
    direction_x = direction > 0.0f ? 1.0f : -1.0f;
    // The comparison is false for NaN too, so that also takes the default.
    speed = wave_speed > 0.0 ? wave_speed : default_speed;
    travel = wave_travel > 0.0 ? wave_travel : default_travel;
    _travelled = 0.0;
    _age = 0.0;
    _ended = false;
    team = Damage::Team::ENEMY;
    damage_type = Damage::Type::EXPLOSION;
    active = true;
    set_collision_layer(Layers::ENEMY_PROJECTILE);
    set_collision_mask(Layers::ENEMY_ATTACK_TARGETS | Layers::WORLD);
}

void BossGroundWave::on_pool_release() {
    active = false;
}

// With a travel of 260, a wave 130 px along has k = 0.5 and an opacity of 1 - 0.6 * 0.5 = 0.7.
double BossGroundWave::fade() const {
    const double k = std::clamp(_travelled / std::max(travel, 1.0), 0.0, 1.0);
    return 1.0 - (1.0 - END_FADE) * k;
}

void BossGroundWave::_end() {
    // Both a body and the end of the travel can end the wave; the flag keeps it from being given
    // back twice.
    if (_ended) return;
    _ended = true;
    active = false;
    Pools::give_back(this);
}

void BossGroundWave::_physics_process(double delta) {
    Super::_physics_process(delta);
    if (_ended) return;
    _age += delta;
    const double step = speed * delta;
    translate({static_cast<float>(direction_x * step), 0.0f});
    _travelled += step;
    if (_travelled >= travel) _end();
}

void BossGroundWave::_draw(Canvas& canvas) {
    const auto d = direction_x;
    // The crest pulses by a quarter: between 7.5 and 12.5 px for a wave_height of 10.
    const auto h = static_cast<float>(wave_height * (1.0 + 0.25 * std::sin(40.0 * _age)));
    const auto alpha = static_cast<float>(fade());
    const std::array<Vector2, 4> crest{Vector2(-8.0f * d, 0.0f), Vector2(-2.0f * d, -h),
                                       Vector2(4.0f * d, -0.6f * h), Vector2(8.0f * d, 0.0f)};
    Color shade = color;
    shade.a = alpha;
    canvas.draw_colored_polygon(crest, shade);
    canvas.draw_rect(Rect2(-10.0f, -2.0f, 20.0f, 2.0f), Color(1.0f, 1.0f, 1.0f, 0.6f * alpha));
}

}  // namespace tarvik
