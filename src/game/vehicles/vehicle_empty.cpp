/*
 * Lets an unmanned tank settle, then checks for a boarder at its new position.
 */
#include "game/vehicles/vehicle_empty.h"

#include "game/vehicles/mini_tank.h"

namespace tarvik {

void VehicleEmpty::enter(const Dictionary& /*msg*/) {
    if (MiniTank* t = tank()) t->play_anim("empty");
}

void VehicleEmpty::physics_update(double delta) {
    MiniTank* t = tank();
    if (!t) return;
    t->apply_gravity(delta);
    t->apply_friction(delta);
    t->move_and_slide();
    // On the floor the fall speed is cleared, so gravity does not build up at rest.
    if (t->is_on_floor()) t->set_velocity({t->velocity().x, 0.0f});
    t->check_boarding();
}

}  // namespace tarvik
