/*
 * Runs the attack in two phases on one shared timer: a charge whose swelling tracks the warning
 * time, then a recovery that ends in Idle. enter() has to come first, since it clears _fired and
 * loads the timer.
 */
#include "game/bosses/swamp_creature_spit.h"

#include <algorithm>

#include "game/bosses/swamp_creature.h"

namespace tarvik {

void SwampCreatureSpit::bind(ClassBuilder<SwampCreatureSpit>& b) {
    b.property("recover_time", &SwampCreatureSpit::recover_time);
}

void SwampCreatureSpit::enter(const Dictionary& /*msg*/) {
    SwampCreature* c = creature();
    if (!c) return;
    _fired = false;
    timer = c->spit_telegraph_time;
    c->show_telegraph(true);
    c->tremble(timer, 1.0);
    c->play_anim("spit_charge");
    _sound("swamp_creature_charge");
}

void SwampCreatureSpit::exit() {
    if (SwampCreature* c = creature()) {
        c->show_telegraph(false);
        c->set_visual_scale_y(1.0f);
    }
}

void SwampCreatureSpit::physics_update(double delta) {
    SwampCreature* c = creature();
    if (!c) return;
    if (_fired) {
        if (tick(delta)) machine()->transition_to("Idle");
        return;
    }
    c->face_player();
    // Read before tick, so it starts at 0: with a 0.8 s warning and 0.2 s left, swell is 0.75 and
    // the height 1.09.
    const double swell = 1.0 - timer / std::max(c->spit_telegraph_time, 0.01);
    c->set_visual_scale_y(static_cast<float>(1.0 + 0.12 * swell));
    if (!tick(delta)) return;
    _fired = true;
    c->show_telegraph(false);
    c->set_visual_scale_y(1.0f);
    c->play_anim("spit");
    c->spit();
    timer = recover_time;
}

}  // namespace tarvik
