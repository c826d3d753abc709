/*
 * Waits out a pause set by the phase while the creature faces the player, breathes and can be
 * hurt, then hands over to the attack named in next_attack.
 */
#include "game/bosses/swamp_creature_idle.h"

#include <cmath>
#include <string>

#include "game/bosses/swamp_creature.h"

namespace tarvik {

void SwampCreatureIdle::bind(ClassBuilder<SwampCreatureIdle>& b) {
    b.property("breath_speed", &SwampCreatureIdle::breath_speed);
}

void SwampCreatureIdle::enter(const Dictionary& /*msg*/) {
    SwampCreature* c = creature();
    if (!c) return;
    timer = c->by_phase_f(c->idle_time_by_phase);
    c->set_vulnerable(true);
    c->set_contact_active(true);
    c->play_anim("idle");
}

void SwampCreatureIdle::physics_update(double delta) {
    SwampCreature* c = creature();
    if (!c) return;
    c->face_player();
    // The remaining time drives the sine, which stretches the body between 0.96 and 1.04.
    c->set_visual_scale_y(static_cast<float>(1.0 + std::sin(timer * breath_speed) * 0.04));
    if (!tick(delta)) return;
    // Undoes the breathing, so the next state does not inherit a stretched body.
    c->set_visual_scale_y(1.0f);
    const std::string attack = c->next_attack;
    c->next_attack = attack == "Spit" ? "Lunge" : "Spit";
    if (!c->get_player()) {
        timer = RETRY_TIME;
        return;
    }
    machine()->transition_to(attack);
}

}  // namespace tarvik
