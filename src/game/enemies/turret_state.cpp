/*
 * Reads and turns the turret's barrel for its states, in degrees outward and radians on the node.
 * turn_barrel is called once a step and reports arrival, which the telegraph and the sweep wait
 * for; barrel_direction then gives the line of fire.
 */
#include "game/enemies/turret_state.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/turret_data.h"

namespace tarvik {

TurretData* TurretState::turret_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<TurretData>(e->data.get()) : nullptr;
}

Transformable* TurretState::barrel() const {
    Enemy* e = enemy();
    return e != nullptr ? _barrel.get(*e, BARREL_PATH) : nullptr;
}

double TurretState::barrel_degrees() const {
    const Transformable* b = barrel();
    return b != nullptr ? static_cast<double>(math::rad_to_deg(b->rotation())) : 0.0;
}

void TurretState::set_barrel_degrees(double degrees) const {
    if (Transformable* b = barrel()) b->set_rotation(math::deg_to_rad(static_cast<float>(degrees)));
}

bool TurretState::turn_barrel(double degrees, double speed, double delta) const {
    if (barrel() == nullptr) return true;
    const double now = barrel_degrees();
    const double step = std::abs(speed) * delta;
    // A full step is taken only while more than that remains, so the barrel never overshoots: from
    // 8 toward 10 with a step of 3 it lands on 10.
    const double next = degrees - now > step   ? now + step
                        : now - degrees > step ? now - step
                                               : degrees;
    set_barrel_degrees(next);
    // The angle is read back after a trip through float radians, so an exact comparison could
    // fail.
    return std::abs(barrel_degrees() - degrees) <= ARRIVED_DEGREES;
}

Vector2 TurretState::barrel_direction() const {
    Enemy* e = enemy();
    const Vector2 forward{e != nullptr ? static_cast<float>(e->facing) : 1.0f, 0.0f};
    const Transformable* b = barrel();
    if (e == nullptr || b == nullptr || e->muzzle == nullptr) return forward;
    const Vector2 along = e->muzzle->global_position() - b->global_position();
    // Points less than 0.001 px apart give no usable direction to normalize.
    if (along.length_squared() < 1e-6f) return forward;
    return along.normalized();
}

}  // namespace tarvik
