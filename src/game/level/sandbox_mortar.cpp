/*
 * Counts a cooldown down in physics steps and, when it runs out, aims at the nearest living player
 * and launches the weapon's projectile. Aiming is a pure calculation in lob_direction(), which the
 * firing step feeds with the weapon's speed and gravity.
 */
#include "game/level/sandbox_mortar.h"

#include <cmath>
#include <numbers>

#include "game/core/players.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"

namespace tarvik {

SandboxMortar::SandboxMortar() {
    set_physics_process(true);
}

void SandboxMortar::bind(ClassBuilder<SandboxMortar>& b) {
    b.property("weapon", &SandboxMortar::weapon, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("interval", &SandboxMortar::interval)
        .property("range", &SandboxMortar::range);
}

Vector2 SandboxMortar::lob_direction(Vector2 from, Vector2 to, double speed, double gravity) {
    const double dx = static_cast<double>(to.x - from.x);
    const double side = dx < 0.0 ? -1.0 : 1.0;
    double angle = FALLBACK_ANGLE_DEGREES * std::numbers::pi / 180.0;
    // Level ground: range = v^2 sin(2a) / g, so the low arc is a = asin(g d / v^2) / 2.
    if (gravity > 0.0 && speed > 0.0) {
        // With gravity 800, speed 400 and dx -100, reach is 80000 / 160000 = 0.5, the angle is 15
        // degrees and the result is about (-0.97, -0.26). Above 1, asin has no real answer and the
        // fallback angle stays.
        const double reach = gravity * std::fabs(dx) / (speed * speed);
        if (reach <= 1.0) angle = 0.5 * std::asin(reach);
    }
    return {static_cast<float>(side * std::cos(angle)), static_cast<float>(-std::sin(angle))};
}

void SandboxMortar::_physics_process(double delta) {
    if (interval <= 0.0 || !weapon || !Role::of(this).is_authority()) return;
    _cooldown -= delta;
    if (_cooldown > 0.0) return;
    // Restarted before the shot is tried, so a try without a target in range also costs a full
    // interval.
    _cooldown = interval;
    _fire();
}

void SandboxMortar::_fire() {
    const SceneGraph* tree = graph();
    if (tree == nullptr) return;
    const Vector2 from = global_position();
    const Transformable* target = Players::nearest_alive(*tree, from);
    if (target == nullptr) return;
    const Vector2 to = target->global_position();
    if (std::fabs(static_cast<double>(to.x - from.x)) > range) return;
    Enemy::launch_projectile(
        this, weapon.get(), from,
        lob_direction(from, to, weapon->projectile_speed, weapon->projectile_gravity));
}

}  // namespace tarvik
