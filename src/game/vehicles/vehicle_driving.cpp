/*
 * Runs one fixed step of the manned tank in a set order: jump buffering, gravity and drive come
 * before the move, aiming and firing after it. An exit on the authority ends the step early. The
 * animation is picked last, from the floor contact and speed the step left behind.
 */
#include "game/vehicles/vehicle_driving.h"

#include <cmath>

#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/vehicles/mini_tank.h"

namespace tarvik {

void VehicleDriving::enter(const Dictionary& /*msg*/) {
    if (MiniTank* t = tank()) t->play_anim("idle");
}

void VehicleDriving::physics_update(double delta) {
    MiniTank* t = tank();
    if (!t) return;
    const PlayerInput& input = t->driver_input();
    // Only the authority decides an exit; the rest of the tank's step still runs after it.
    if (Role::of(this).is_authority() && input.vehicle_exit_just()) {
        t->exit_vehicle();
        return;
    }
    if (input.jump_just()) t->buffer_jump();
    t->apply_gravity(delta);
    t->drive(input.move_axis(), delta);
    t->try_start_jump(input.down());
    t->update_jump_cut(input.jump());
    t->move_and_slide();
    t->post_move();
    t->aim_cannon(input.aim_axis(), delta);
    if (input.fire()) t->fire_cannon(input.fire_just());
    if (input.grenade()) t->fire_lob(input.grenade_just());
    _animate(*t);
}

void VehicleDriving::_animate(MiniTank& t) {
    if (!t.is_on_floor()) {
        // Y grows downward, so a negative speed is a rise; exactly zero in the air plays "fall".
        t.play_anim(t.velocity().y < 0.0f ? "jump" : "fall");
        return;
    }
    t.play_anim(std::fabs(t.velocity().x) > MiniTank::MOVE_ANIM_SPEED ? "move" : "idle");
}

}  // namespace tarvik
