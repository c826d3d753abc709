/*
 * Runs a blast in two stages. _start sends the feedback requests and spawns the leftovers at once,
 * but only marks damage as pending; the next physics step clears that mark and, on the authority,
 * deals the damage and announces the explosion. Drawing depends only on the age and the look
 * settings. Damage values last for one use and are reset when the pool takes the blast back.
 */
#include "game/fx/explosion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "engine/scene/scene_graph.h"
#include "game/components/radial_damage.h"
#include "game/core/role.h"
#include "game/fx/debris.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/haptic_manager.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// One generator serves the leftovers of all explosions. It is created on first use with a fixed
// seed, so its sequence of numbers is the same in each run.
Rng& leftover_rng() {
    static Rng rng(0x5eed);
    return rng;
}

}  // namespace

Explosion::Explosion() {
    set_physics_process(true);
}

void Explosion::bind(ClassBuilder<Explosion>& b) {
    b.property("radius", &Explosion::radius)
        .property("core_color", &Explosion::core_color)
        .property("ring_color", &Explosion::ring_color)
        .property("core_time", &Explosion::core_time)
        .property("ring_time", &Explosion::ring_time)
        .property("shake_intensity", &Explosion::shake_intensity)
        .property("shake_duration", &Explosion::shake_duration)
        .property("hit_stop", &Explosion::hit_stop)
        .property("screen_flash_alpha", &Explosion::screen_flash_alpha)
        .property("screen_flash_duration", &Explosion::screen_flash_duration)
        .property("haptic_key", &Explosion::haptic_key)
        .property("smoke_scene", &Explosion::smoke_scene)
        .property("smoke_count", &Explosion::smoke_count)
        .property("debris_scene", &Explosion::debris_scene)
        .property("debris_count", &Explosion::debris_count)
        .property("debris_speed", &Explosion::debris_speed)
        .property("debris_color", &Explosion::debris_color)
        .property("knockback", &Explosion::knockback);
}

// _start reads the amount to decide whether a hit is due, so values set after it has run schedule
// nothing.
void Explosion::set_damage(int amount, Damage::Team hit_team, Damage::Type type) {
    damage = amount;
    team = hit_team;
    damage_type = type;
}

// Clears what a spawner may have set, so the next user of this instance does not inherit its
// damage, side or muting. The scene's own settings stay.
void Explosion::on_pool_release() {
    feedback_muted = false;
    damage = 0;
    team = Damage::Team::NEUTRAL;
    damage_type = Damage::Type::EXPLOSION;
    _damage_pending = false;
}

void Explosion::_start() {
    set_rotation(0.0f);
    // Returning here also skips the damage branch, so a muted blast never hurts, even with an
    // amount set.
    if (feedback_muted) {
        _spawn_leftovers();
        return;
    }
    _ask_for_feel();
    if (damage > 0) {
        // The hit waits for _physics_process. Only a blast without damage asks for the vibration
        // here.
        _damage_pending = true;
    } else {
        HapticManager::request(graph(), haptic_key);
    }
    _spawn_leftovers();
}

void Explosion::_ask_for_feel() {
    Events* events = Services::of(this).events();
    if (events == nullptr) return;
    if (shake_intensity > 0.0) {
        events->screen_shake.emit(static_cast<float>(shake_intensity),
                                  static_cast<float>(shake_duration));
    }
    // Each request stands alone: a value of 0 turns off that effect and leaves the others.
    if (hit_stop > 0.0) events->hit_stop.emit(static_cast<float>(hit_stop));
    if (screen_flash_alpha > 0.0) {
        events->screen_flash.emit(Color(1.0f, 1.0f, 1.0f, static_cast<float>(screen_flash_alpha)),
                                  static_cast<float>(screen_flash_duration));
    }
}

void Explosion::_spawn_leftovers() {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr) return;
    const double factor = GameFeel::current_effects_scale(this);
    Rng& rng = leftover_rng();
    const Vector2 at = global_position();
    const auto half = static_cast<float>(radius * 0.5);
    if (!smoke_scene.empty() && smoke_count > 0) {
        // Smoke never scales away: one puff at factor 0.3 rounds to 0 and is raised back to 1.
        // Debris below has no such minimum and can vanish altogether.
        const int puffs = std::max(1, static_cast<int>(std::lround(smoke_count * factor)));
        for (int i = 0; i < puffs; ++i) {
            // At radius 20, puffs land up to 10 to either side and up to 10 above the centre,
            // never below it.
            pools->spawn(smoke_scene,
                         at + Vector2(rng.randf_range(-half, half), -rng.randf_range(0.0f, half)));
        }
    }
    if (!debris_scene.empty()) {
        const auto chunks = static_cast<int>(std::lround(debris_count * factor));
        for (int i = 0; i < chunks; ++i) {
            auto* chunk = dynamic_cast<Debris*>(pools->spawn(debris_scene, at));
            // A scene whose root is not a Debris is still spawned, but gets no throw.
            if (chunk == nullptr) continue;
            // These angles run from -153 to -27 degrees; with y pointing down, that is a fan
            // opening upwards, clear of the horizontal by 27 degrees on both sides.
            const float angle = rng.randf_range(-0.85f, -0.15f) * std::numbers::pi_v<float>;
            const float speed = rng.randf_range(debris_speed.x, debris_speed.y);
            chunk->throw_chunk(Vector2(std::cos(angle), std::sin(angle)) * speed, debris_color);
        }
    }
}

void Explosion::_physics_process(double /*delta*/) {
    if (!_damage_pending) return;
    // Cleared before the authority test, so peers drop their pending hit as well and the blast
    // deals damage at most once per start.
    _damage_pending = false;
    // Only the authority changes health; peers see the result replicated.
    if (!Role::of(this).is_authority()) return;
    _deal_damage();
    if (Events* events = Services::of(this).events()) {
        // Reached only by blasts with damage; purely visual ones send no explosion signal.
        events->explosion.emit(global_position(), static_cast<float>(radius),
                               static_cast<int>(team));
    }
}

void Explosion::_deal_damage() {
    SceneGraph* tree = graph();
    if (tree == nullptr) return;
    RadialDamage::deal(*tree, {.centre = global_position(),
                               .radius = radius,
                               .amount = damage,
                               .type = damage_type,
                               .team = team,
                               .knockback = static_cast<float>(knockback),
                               .source = this});
}

void Explosion::_draw(Canvas& canvas) {
    if (has_node("Sprite")) return;
    const double a = age();
    const auto r = static_cast<float>(radius);
    // First phase: the core alone swells from 0.45 to 0.8 of the radius, which is where the ring
    // then begins.
    if (a < core_time) {
        const double grow = core_time > 0.0 ? a / core_time : 1.0;
        canvas.draw_circle(Vector2(), r * static_cast<float>(0.45 + 0.35 * grow), core_color);
        return;
    }
    // With the default times, age 0.17 gives t 0.5: at radius 20 the ring is 19.5 wide from the
    // centre, half transparent and 2 thick.
    const double t = std::clamp((a - core_time) / std::max(ring_time, 0.001), 0.0, 1.0);
    if (t >= 1.0) return;
    Color ring = ring_color;
    ring.a = static_cast<float>(1.0 - t);
    const float width = std::max(1.0f, static_cast<float>(4.0 * (1.0 - t)));
    canvas.draw_circle(Vector2(), r * static_cast<float>(0.8 + 0.35 * t), ring, false, width);
    // The core shrinks to nothing over the first 0.4 of the ring phase; at t 0.2 and radius 20 it
    // measures 5.5.
    if (t < 0.4) {
        canvas.draw_circle(Vector2(), r * 0.55f * static_cast<float>(1.0 - t / 0.4), core_color);
    }
}

}  // namespace tarvik
