/*
 * Cycles through sinking, burrowing, rising and holding, once per lunge, with one timer shared by
 * the steps. Sinking ends by fixing the target, burrowing brings the creature there under water,
 * and only then does it become dangerous and open to harm again. After the hold it either sinks
 * again or returns to Idle.
 */
#include "game/bosses/swamp_creature_lunge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "game/bosses/swamp_creature.h"

namespace tarvik {

namespace {

constexpr double PI = 3.14159265358979323846;

}  // namespace

void SwampCreatureLunge::bind(ClassBuilder<SwampCreatureLunge>& b) {
    b.property("hold_time", &SwampCreatureLunge::hold_time);
}

void SwampCreatureLunge::enter(const Dictionary& /*msg*/) {
    SwampCreature* c = creature();
    if (!c) return;
    _lunges_left = c->by_phase_i(c->lunges_by_phase);
    _begin_sink();
}

void SwampCreatureLunge::exit() {
    // Hides the bubbles however the state is left, also when it is cut short during the burrow.
    if (SwampCreature* c = creature()) c->show_bubbles(c->global_position().x, false);
}

// Starts every lunge, the first as well as repeats. Both callers have already checked the
// creature.
void SwampCreatureLunge::_begin_sink() {
    SwampCreature* c = creature();
    _step = Step::SINK;
    timer = c->sink_time;
    c->set_vulnerable(false);
    c->set_contact_active(false);
    c->play_anim("dive");
    _sound("swamp_creature_dive");
}

void SwampCreatureLunge::physics_update(double delta) {
    SwampCreature* c = creature();
    if (!c) return;
    switch (_step) {
        case Step::SINK: {
            const bool sunk = tick(delta);
            // Rises from 0 to 1 as the timer runs down: 0.15 s left of 0.45 gives about 0.67.
            c->set_submersion(sunk ? 1.0 : 1.0 - timer / std::max(c->sink_time, 0.01));
            if (!sunk) return;
            _step = Step::BURROW;
            const Transformable* player = c->get_player();
            const double x = player ? player->global_position().x : c->home.x;
            // Fixed here and shown by the bubbles, so the player has the bubble time to step away.
            // The inner max keeps the limits in order, as std::clamp requires.
            _target_x =
                static_cast<float>(std::clamp(x, c->min_x(), std::max(c->min_x(), c->max_x())));
            timer = c->by_phase_f(c->bubble_time_by_phase);
            c->show_bubbles(_target_x, true);
            _sound("swamp_bubbles");
            return;
        }
        case Step::BURROW:
            _burrow(delta);
            return;
        case Step::RISE: {
            const bool risen = tick(delta);
            const double t = 1.0 - std::clamp(timer / std::max(c->rise_time, 0.01), 0.0, 1.0);
            // Climbs from the full depth with a hop on top: halfway, 60 * 0.5 - 26 leaves it 4 px
            // under, and at three quarters, 15 - 18.4 puts it about 3 px above the surface. The
            // position is set directly because set_submersion would cut off the part above.
            const double y = c->submerged_depth * (1.0 - t) - c->lunge_hop * std::sin(t * PI);
            c->set_global_position({c->global_position().x,
                                    c->ground_y + static_cast<float>(math::round_half_away(y))});
            if (!risen) return;
            c->set_submersion(0.0);
            _step = Step::HOLD;
            timer = hold_time;
            return;
        }
        case Step::HOLD:
            if (!tick(delta)) return;
            --_lunges_left;
            // With no player left, the remaining lunges are dropped.
            if (_lunges_left > 0 && c->get_player()) {
                _begin_sink();
            } else {
                machine()->transition_to("Idle");
            }
            return;
    }
}

void SwampCreatureLunge::_burrow(double delta) {
    SwampCreature* c = creature();
    const Vector2 at = c->global_position();
    const float step = static_cast<float>(c->burrow_speed * delta);
    c->set_global_position({math::move_toward(at.x, _target_x, step), at.y});
    if (!tick(delta)) return;
    // The burrow lasts as long as the bubbles, whatever the distance. At 220 px/s for 0.9 s it
    // covers 198 px; a farther target is reached by this jump, made while still submerged.
    c->set_global_position({_target_x, c->global_position().y});
    c->show_bubbles(_target_x, false);
    _step = Step::RISE;
    timer = c->rise_time;
    c->set_contact_active(true);
    c->set_vulnerable(true);
    c->face_player();
    c->play_anim("lunge");
    _sound("swamp_creature_emerge");
    _shake(3.0f, 0.2f);
}

}  // namespace tarvik
