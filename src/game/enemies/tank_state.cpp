/*
 * Gives the tank's states the record, the barrel and a direction of fire. The getters start from
 * the enemy and yield null or zero when something is missing, so callers need no checks of their
 * own before asking. A direction from firing_solution can go through elevation_of to become an
 * angle for set_elevation.
 */
#include "game/enemies/tank_state.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ballistics.h"
#include "game/enemies/tank_data.h"

namespace tarvik {

TankData* TankState::tank_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<TankData>(e->data.get()) : nullptr;
}

Transformable* TankState::barrel() const {
    Enemy* e = enemy();
    return e != nullptr ? _barrel.get(*e, BARREL_PATH) : nullptr;
}

double TankState::elevation() const {
    const Transformable* b = barrel();
    // Rotation turns the other way from elevation, hence the minus here and in set_elevation: a
    // rotation of -30 degrees reads as 30.
    return b != nullptr ? -static_cast<double>(math::rad_to_deg(b->rotation())) : 0.0;
}

void TankState::set_elevation(double degrees) const {
    if (Transformable* b = barrel())
        b->set_rotation(-math::deg_to_rad(static_cast<float>(degrees)));
}

double TankState::elevation_of(Vector2 direction) {
    // The absolute x folds left and right onto one scale: (-1, -1) and (1, -1) both give 45
    // degrees.
    return math::rad_to_deg(std::atan2(-direction.y, std::abs(direction.x)));
}

Vector2 TankState::firing_solution() const {
    Enemy* e = enemy();
    if (e == nullptr || !e->data || !e->data->weapon) return {0.0f, 0.0f};
    const Transformable* player = e->get_player();
    if (player == nullptr) return {0.0f, 0.0f};
    const TankData* d = tank_data();
    const double jitter = d != nullptr ? std::abs(d->aim_jitter) : 0.0;
    Vector2 aim = player->global_position();
    // The jitter counts by size, so -10 spreads like 10, and zero draws no random number.
    if (jitter > 0.0) {
        aim.x += e->rng.randf_range(-static_cast<float>(jitter), static_cast<float>(jitter));
    }
    const WeaponData& weapon = *e->data->weapon;
    return EnemyBallistics::solve_or_lob(
        e->muzzle_position(), aim, static_cast<float>(weapon.projectile_speed),
        static_cast<float>(weapon.projectile_gravity), d == nullptr || d->high_arc);
}

}  // namespace tarvik
