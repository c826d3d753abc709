/*
 * Takes a wrecked tank from destruction to removal. Entering the state ejects the driver, tints
 * the wreck and starts a countdown. Each physics update then lets the wreck fall and slide,
 * advances the countdown and blinks faster as it runs down. At its end a single blast goes off and
 * the tank is queued for deletion.
 */
#include "game/vehicles/vehicle_destroyed.h"

#include <algorithm>
#include <cmath>

#include "engine/render/transformable.h"
#include "game/components/hurtbox_component.h"
#include "game/core/role.h"
#include "game/data/vehicle_data.h"
#include "game/explosives/vehicle_explosion.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"

namespace tarvik {
namespace {

constexpr Color WRECK_COLOR(0.45f, 0.4f, 0.38f);

void play(const Node& from, const char* key) {
    if (AudioManager* audio = Services::of(from).audio_manager()) audio->play_sfx(key);
}

}  // namespace

void VehicleDestroyed::bind(ClassBuilder<VehicleDestroyed>& b) {
    b.property("blink_interval", &VehicleDestroyed::blink_interval);
}

void VehicleDestroyed::enter(const Dictionary& /*msg*/) {
    MiniTank* t = tank();
    if (!t) return;
    const VehicleData& d = t->settings();
    _countdown.start(d.explode_delay);
    _exploded = false;
    // The driver is out (and vehicle_exited sent) before anything of the blast happens.
    t->release_driver(d.eject_velocity, d.eject_invincibility);
    // release_driver does nothing for an empty tank, so the hurtbox and health bar are switched
    // off here as well.
    if (t->hurtbox) t->hurtbox->set_enabled(false);
    if (t->health_bar) t->health_bar->hide();
    t->play_anim("destroyed");
    if (t->visual) t->visual->set_modulate(WRECK_COLOR);
    play(*this, "tank_alarm");
}

// The interval shrinks with the time left: with a base of 0.4 s and a delay of 2 s it is 0.4 at
// the start and 0.2 after one second, but never less than MIN_BLINK_SHARE of the base.
double VehicleDestroyed::blink_interval_at(double countdown) const {
    const MiniTank* t = tank();
    const double delay =
        std::max(t ? t->settings().explode_delay : VehicleData().explode_delay, MIN_EXPLODE_DELAY);
    return blink_interval * std::clamp(countdown / delay, MIN_BLINK_SHARE, 1.0);
}

void VehicleDestroyed::physics_update(double delta) {
    MiniTank* t = tank();
    // queue_free does not remove the tank at once, so another update may still arrive; the flag
    // prevents a second blast.
    if (!t || _exploded) return;
    t->apply_gravity(delta);
    t->apply_friction(delta);
    t->move_and_slide();
    _countdown.advance(delta);
    _blink();
    if (!_countdown.running()) _explode(*t);
}

void VehicleDestroyed::_blink() {
    MiniTank* t = tank();
    if (!t || !t->visual) return;
    const double interval = blink_interval_at(countdown());
    // A blink interval of 0 would divide by zero: the wreck then stays shown.
    if (interval <= 0.0) {
        t->visual->show();
        return;
    }
    // Even phases show the wreck and odd ones hide it: 1.1 s left at an interval of 0.2 is phase
    // 5, hidden.
    const double phase = std::trunc(countdown() / interval);
    t->visual->set_visible(std::fmod(phase, 2.0) == 0.0);
}

void VehicleDestroyed::_explode(MiniTank& t) {
    _exploded = true;
    const VehicleData& d = t.settings();
    const Vector2 centre = t.global_position() + Vector2(0.0f, -MiniTank::BLAST_HEIGHT);
    VehicleExplosion::detonate(&t, {.at = centre,
                                    .radius = d.explosion_radius,
                                    .damage = d.explosion_damage,
                                    .team = Damage::Team::PLAYER,
                                    .shake = d.explosion_shake,
                                    .owner_slot = t.last_driver_slot});
    // Off the authority this is null, so the blast call and the sound still run there but no event
    // is sent.
    Events* events = Role::of(this).is_authority() ? Services::of(this).events() : nullptr;
    if (events && d.explosion_hit_stop > 0.0) {
        events->hit_stop.emit(static_cast<float>(d.explosion_hit_stop));
    }
    play(*this, "tank_explode");
    // Sent before the tank is queued for deletion, so listeners receive a tank that still exists.
    if (events) events->vehicle_destroyed.emit(&t);
    t.queue_free();
}

}  // namespace tarvik
