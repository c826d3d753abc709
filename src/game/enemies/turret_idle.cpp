/*
 * Lowers the barrel at half the aiming speed, 90 degrees per second by default, and starts the
 * telegraph on sight, even with the barrel still moving.
 */
#include "game/enemies/turret_idle.h"

#include "game/enemies/enemy.h"
#include "game/enemies/turret_data.h"

namespace tarvik {

void TurretIdle::enter(const Dictionary& /*msg*/) {
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

void TurretIdle::physics_update(double delta) {
    Enemy* e = enemy();
    const TurretData* d = turret_data();
    if (e == nullptr || d == nullptr) return;
    turn_barrel(d->rest_degrees, d->aim_speed_degrees / 2.0, delta);
    if (e->can_see_player()) machine()->transition_to(TELEGRAPH);
}

}  // namespace tarvik
