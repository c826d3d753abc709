/*
 * Plays the entrance as a small step machine that shares the state's timer: bubbles, rise, roar,
 * then Idle. Each step sets the timer for the next one and returns, so the new step begins on the
 * following update.
 */
#include "game/bosses/swamp_creature_intro.h"

#include <algorithm>

#include "game/bosses/swamp_creature.h"

namespace tarvik {

void SwampCreatureIntro::bind(ClassBuilder<SwampCreatureIntro>& b) {
    b.property("bubble_time", &SwampCreatureIntro::bubble_time)
        .property("roar_time", &SwampCreatureIntro::roar_time);
}

void SwampCreatureIntro::enter(const Dictionary& /*msg*/) {
    SwampCreature* c = creature();
    if (!c) return;
    c->set_visible(true);
    c->set_submersion(1.0);
    c->show_bubbles(c->global_position().x, true);
    _step = 0;
    timer = bubble_time;
}

void SwampCreatureIntro::physics_update(double delta) {
    SwampCreature* c = creature();
    if (!c) return;
    if (_step == 0) {
        if (!tick(delta)) return;
        c->show_bubbles(c->global_position().x, false);
        _step = 1;
        timer = c->rise_time;
        _sound("swamp_creature_emerge");
        return;
    }
    if (_step == 1) {
        const bool risen = tick(delta);
        // The remaining share of the time is the depth: 0.175 s left of 0.35 gives 0.5. The floor
        // of 0.01 avoids dividing by zero, and the last step sets exactly 0.
        c->set_submersion(risen ? 0.0 : timer / std::max(c->rise_time, 0.01));
        if (!risen) return;
        _step = 2;
        timer = roar_time;
        c->face_player();
        c->tremble(roar_time, 2.0);
        c->play_anim("roar");
        _sound("swamp_creature_roar");
        _shake(4.0f, static_cast<float>(roar_time));
        c->set_vulnerable(true);
        c->set_contact_active(true);
        return;
    }
    if (tick(delta)) machine()->transition_to("Idle");
}

}  // namespace tarvik
