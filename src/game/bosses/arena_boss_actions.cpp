// ArenaBoss: what the states ask of the boss (shots, volleys, blasts, tremble, aim) and its
// per-step work.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/arena_boss.h"
#include "game/enemies/enemy.h"
#include "game/fx/hit_flash.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

void ArenaBoss::fire_projectile(const WeaponData* weapon, Vector2 origin, Vector2 direction) {
    Enemy::launch_projectile(this, weapon, origin, direction);
}

void ArenaBoss::spawn_blast(Vector2 world_position) {
    if (!blast_scene) return;
    if (Pools* pools = Services::of(this).pools()) pools->spawn(blast_scene, world_position);
}

void ArenaBoss::tremble(double duration, double strength) {
    _tremble_left = std::max(_tremble_left, duration);
    _tremble_strength = strength;
}

void ArenaBoss::flash() {
    HitFlash::apply(_visual.get(), hit_flash_time);
}

// Without the sprite or the named animation nothing happens, so scenes may leave out animations
// that the states ask for.
void ArenaBoss::play_anim(const std::string& anim) {
    auto* sprite = get_node_as<AnimatedSprite>("Visual/Sprite");
    if (sprite && sprite->has_animation(anim)) sprite->play(anim);
}

void ArenaBoss::show_node(const std::string& node_path, bool value) {
    if (auto* node = get_node_as<Drawable>(node_path)) node->set_visible(value);
}

// Solves the flight equation for the tangent of the launch angle; `high` picks the steeper of the
// two solutions. For a target 100 to the right and level, speed 200 and gravity 200, the root is
// about 34641, so the tangent is 0.268 (15 degrees) or 3.73 (75 degrees).
Vector2 ArenaBoss::ballistic_direction(Vector2 from, Vector2 target, double speed, double gravity,
                                       bool high) {
    const double dx = target.x - from.x;
    const double dy = from.y - target.y;
    const double side = dx >= 0.0 ? 1.0 : -1.0;
    if (gravity <= 0.0) {
        const Vector2 straight = target - from;
        // A target at the very origin has no direction to normalize, so the shot goes to the
        // right.
        return straight.length_squared() > 0.0f ? straight.normalized() : Vector2(side, 0.0f);
    }
    // The tangent below divides by |dx|, so a target less than one unit to the side is handled
    // apart.
    if (std::abs(dx) < 1.0) return {0.0f, -1.0f};
    const double q = speed * speed;
    const double d = q * q - gravity * (gravity * dx * dx + 2.0 * dy * q);
    // A negative discriminant means that no angle reaches the target. In the example above that
    // begins beyond a distance of 200.
    if (d < 0.0) return Vector2(static_cast<float>(side), -1.0f).normalized();
    const double root = std::sqrt(d);
    const double tan_theta = (high ? q + root : q - root) / (gravity * std::abs(dx));
    const double theta = std::atan(tan_theta);
    // Sine is negated because screen y points down; a negative angle therefore aims below the
    // horizon.
    return {static_cast<float>(side * std::cos(theta)), static_cast<float>(-std::sin(theta))};
}

// The first shot is fired inside this call, and the volley is stored only if shots remain.
void ArenaBoss::start_volley(int count, double interval, std::function<bool(int)> shot) {
    if (count <= 0 || !shot) return;
    Volley volley;
    volley.count = count;
    volley.interval = std::max(interval, 0.0);
    volley.shot = std::move(shot);
    if (_fire_due(volley)) _volleys.push_back(std::move(volley));
}

// The index moves on before the shot is called. With an interval the loop leaves after one shot
// and waits; with an interval of 0 it fires the rest in the same call.
bool ArenaBoss::_fire_due(Volley& volley) {
    while (volley.next < volley.count) {
        const int i = volley.next++;
        if (!volley.shot(i)) return false;
        if (volley.next >= volley.count) return false;
        if (volley.interval > 0.0) {
            volley.wait.restart_on_time(volley.interval);
            return true;
        }
    }
    return false;
}

void ArenaBoss::_physics_process(double delta) {
    // A shot may start another volley: the running ones are taken out while they fire, and
    // any started meanwhile join them afterwards.
    std::vector<Volley> running = std::move(_volleys);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before shots can
    // add to it.
    _volleys.clear();
    std::vector<Volley> kept;
    for (Volley& volley : running) {
        // A volley still waiting is kept without firing; one that is due fires and is kept only if
        // shots remain.
        if (!volley.wait.advance(delta) || _fire_due(volley)) kept.push_back(std::move(volley));
    }
    // Volleys started during this step have already fired their first shot, so their wait begins
    // to count with the next step.
    for (Volley& started : _volleys) kept.push_back(std::move(started));
    _volleys = std::move(kept);
}

// Each offset is taken from the rest position, not the current one, so the visual cannot drift.
// Rounding keeps it on whole units.
void ArenaBoss::_process(double delta) {
    Transformable* visual = _visual.get();
    if (_tremble_left <= 0.0 || !visual) return;
    _tremble_left -= delta;
    if (_tremble_left <= 0.0) {
        _tremble_left = 0.0;
        // Back to the exact rest position, or the last random offset would remain.
        visual->set_position(_visual_rest);
        return;
    }
    const auto s = static_cast<float>(_tremble_strength * GameFeel::current_effects_scale(this));
    // Vertical movement is half the horizontal: strength 2 at scale 1 gives up to 2 sideways and 1
    // up or down.
    const Vector2 offset{rng.randf_range(-s, s), rng.randf_range(-s * 0.5f, s * 0.5f)};
    visual->set_position({static_cast<float>(math::round_half_away(_visual_rest.x + offset.x)),
                          static_cast<float>(math::round_half_away(_visual_rest.y + offset.y))});
}

}  // namespace tarvik
