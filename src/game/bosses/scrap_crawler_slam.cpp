/*
 * Moves the wrecking ball through one slam: a swing up to a point over the target, a hang, an
 * accelerating fall, the impact, and a return to rest. on_boss_ready takes the nodes and the rest
 * offset that the later stages use, and the telegraph fixes the hang point, so the target's moves
 * after that no longer matter. The ball's hitbox is on from _on_act until the landing or the end.
 * Every stage that moves the ball redraws the chain afterwards, and without a ball the stages do
 * nothing.
 */
#include "game/bosses/scrap_crawler_slam.h"

#include <algorithm>
#include <cmath>

#include "engine/render/line.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/boss_ground_wave.h"
#include "game/bosses/machine_boss.h"
#include "game/components/hitbox_component.h"
#include "game/services/events.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

void ScrapCrawlerSlam::bind(ClassBuilder<ScrapCrawlerSlam>& b) {
    b.property("ball", &ScrapCrawlerSlam::ball)
        .property("chain", &ScrapCrawlerSlam::chain)
        .property("crane_tip", &ScrapCrawlerSlam::crane_tip)
        .property("wave_scene", &ScrapCrawlerSlam::wave_scene,
                  PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("rise_height", &ScrapCrawlerSlam::rise_height)
        .property("drop_acceleration", &ScrapCrawlerSlam::drop_acceleration)
        .property("impact_radius", &ScrapCrawlerSlam::impact_radius)
        .property("wave_speed", &ScrapCrawlerSlam::wave_speed)
        .property("wave_travel", &ScrapCrawlerSlam::wave_travel)
        .property("return_speed", &ScrapCrawlerSlam::return_speed);
}

void ScrapCrawlerSlam::on_boss_ready() {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    _ball = ball.empty() ? nullptr : owner->get_node_as<HitboxComponent>(ball);
    _chain = chain.empty() ? nullptr : owner->get_node_as<Line>(chain);
    _tip = crane_tip.empty() ? nullptr : owner->get_node_as<Transformable>(crane_tip);
    if (HitboxComponent* hitbox = _ball.get()) {
        hitbox->active = false;
        // Kept relative to the boss, so rest_position follows wherever the boss moves. It is taken
        // from the ball's pose at start-up, before a slam has displaced it.
        _rest = hitbox->global_position() - owner->global_position();
    }
    if (Line* line = _chain.get()) {
        line->set_top_level(true);
        line->set_position({0.0f, 0.0f});
    }
    _redraw_chain();
}

HitboxComponent* ScrapCrawlerSlam::ball_node() const {
    return _ball.get();
}

Vector2 ScrapCrawlerSlam::rest_position() const {
    const MachineBoss* owner = boss();
    return owner != nullptr ? owner->global_position() + _rest : _rest;
}

void ScrapCrawlerSlam::_redraw_chain() const {
    Line* line = _chain.get();
    const HitboxComponent* hitbox = _ball.get();
    const Transformable* tip = _tip.get();
    if (line == nullptr || hitbox == nullptr || tip == nullptr) return;
    line->points = {tip->global_position(), hitbox->global_position()};
}

void ScrapCrawlerSlam::_on_telegraph(double duration) {
    MachineBoss* owner = boss();
    HitboxComponent* hitbox = _ball.get();
    if (owner == nullptr || hitbox == nullptr) return;
    _telegraph_length = duration;
    _start = hitbox->global_position();
    const double lo = owner->arena_left() + EDGE_MARGIN;
    // With the arena's left edge at 0 and the boss at x 300, the target stays within 16 and 210.
    // With the boss at 100, hi would be 10, below lo, which std::clamp does not allow; the max
    // makes both 16.
    const double hi = std::max(owner->global_position().x - BOSS_CLEARANCE, lo);
    const double target_x = std::clamp<double>(owner->target_position().x, lo, hi);
    _hang = {static_cast<float>(target_x), static_cast<float>(owner->ground_y - rise_height)};
    owner->show_marker({static_cast<float>(target_x), static_cast<float>(owner->ground_y)},
                       duration + MARKER_EXTRA, MARKER_WIDTH);
    owner->play_sfx("boss_crane");
}

void ScrapCrawlerSlam::_telegraph_tick(double /*delta*/) {
    HitboxComponent* hitbox = _ball.get();
    if (hitbox == nullptr) return;
    // A 1 s telegraph gives a swing of 0.7 s and a hang of 0.3 s. At 0.35 s k is 0.5 and eased is
    // 0.75, so the ball starts fast and slows toward the hang point. The 0.01 keeps a telegraph of
    // no length from dividing by zero.
    const double k =
        std::clamp(stage_time / std::max(SWING_SHARE * _telegraph_length, 0.01), 0.0, 1.0);
    const double eased = 1.0 - (1.0 - k) * (1.0 - k);
    const Vector2 at = _start.lerp(_hang, static_cast<float>(eased));
    hitbox->set_global_position({std::round(at.x), std::round(at.y)});
    _redraw_chain();
}

void ScrapCrawlerSlam::_on_act() {
    // Both values are left over from the previous slam, so each drop has to reset them.
    _fall_speed = 0.0;
    _landed = false;
    if (HitboxComponent* hitbox = _ball.get()) hitbox->active = true;
}

bool ScrapCrawlerSlam::_act_tick(double delta) {
    MachineBoss* owner = boss();
    HitboxComponent* hitbox = _ball.get();
    if (owner == nullptr || hitbox == nullptr) return true;
    // By default the ball falls from 170 px to 8 px above the floor; 162 px at this acceleration
    // take about 0.48 s.
    _fall_speed += drop_acceleration * delta;
    const auto bottom = static_cast<float>(owner->ground_y) - BALL_FLOOR_GAP;
    Vector2 at = hitbox->global_position();
    // Down is +y, so the min stops a step that would carry the ball through the floor. It also
    // makes the landing height exactly `bottom`, which the test below relies on.
    at.y = std::min(static_cast<float>(at.y + _fall_speed * delta), bottom);
    hitbox->set_global_position(at);
    _redraw_chain();
    if (at.y < bottom || _landed) return false;
    _land(*hitbox);
    return true;
}

void ScrapCrawlerSlam::_land(HitboxComponent& hitbox) {
    MachineBoss* owner = boss();
    _landed = true;
    // Off at impact, so the ball does not hurt while it lies on the floor or is drawn back up.
    hitbox.active = false;
    const Vector2 impact{hitbox.global_position().x, static_cast<float>(owner->ground_y)};
    owner->blast(impact + Vector2(0.0f, -BALL_FLOOR_GAP), impact_radius, true);
    if (Events* events = Services::of(owner).events()) {
        events->screen_shake.emit(5.0f, 0.35f);
        events->hit_stop.emit(0.05f);
    }
    owner->play_sfx("boss_slam");
    Pools* pools = Services::of(owner).pools();
    // Blast, shake and sound are already out by now: lacking pools or a wave scene, the slam still
    // lands, only without waves.
    if (pools == nullptr || wave_scene == nullptr) return;
    for (const float side : {-1.0f, 1.0f}) {
        if (auto* wave = dynamic_cast<BossGroundWave*>(pools->spawn(wave_scene, impact))) {
            wave->setup(side, wave_speed, wave_travel);
        }
    }
}

void ScrapCrawlerSlam::_recover_tick(double delta) {
    HitboxComponent* hitbox = _ball.get();
    if (hitbox == nullptr) return;
    // The rest place is worked out anew each step, so the ball homes in on a moving boss too. A
    // negative return_speed counts as 0 and holds the ball still instead of driving it away.
    hitbox->set_global_position(hitbox->global_position().move_toward(
        rest_position(), static_cast<float>(std::max(return_speed, 0.0) * delta)));
    _redraw_chain();
}

// Recovery may end before the ball is back, or the slam may stop in mid-air; either way the ball
// jumps the remaining distance and its hitbox goes off.
void ScrapCrawlerSlam::_on_end() {
    HitboxComponent* hitbox = _ball.get();
    if (hitbox == nullptr) return;
    hitbox->active = false;
    hitbox->set_global_position(rest_position());
    _redraw_chain();
}

}  // namespace tarvik
