/*
 * Runs the boss's death as a timed state. enter() arms the timers and notes the height at which
 * the boss died, and physics_update() then sets off blasts, lowers the boss from that height and
 * counts the time down. When it runs out, _finish() fires the last burst, has the boss credit its
 * score and announce the defeat, and starts the fade. _finished keeps later steps from doing any
 * of this again.
 */
#include "game/bosses/arena_boss_dead_state.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/bosses/arena_boss.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void ArenaBossDeadState::bind(ClassBuilder<ArenaBossDeadState>& b) {
    b.property("duration", &ArenaBossDeadState::duration)
        .property("blast_interval", &ArenaBossDeadState::blast_interval)
        .property("blast_area", &ArenaBossDeadState::blast_area)
        .property("sink_distance", &ArenaBossDeadState::sink_distance)
        .property("final_shake", &ArenaBossDeadState::final_shake)
        .property("final_hit_stop", &ArenaBossDeadState::final_hit_stop);
}

void ArenaBossDeadState::enter(const Dictionary& /*msg*/) {
    ArenaBoss* b = boss();
    if (!b) return;
    timer = duration;
    // Zero makes the first blast go off in the very first step.
    _blast_left = 0.0;
    _finished = false;
    _death_y = b->global_position().y;
    b->tremble(duration, 2.0);
    b->play_anim("death");
    const Services& services = Services::of(b);
    if (AudioManager* audio = services.audio_manager()) audio->play_sfx("boss_death");
    if (Events* events = services.events()) {
        events->hit_stop.emit(static_cast<float>(final_hit_stop));
    }
}

void ArenaBossDeadState::physics_update(double delta) {
    ArenaBoss* b = boss();
    if (!b || _finished) return;
    _blast_left -= delta;
    if (_blast_left <= TIME_EPSILON) {
        // The wait starts afresh instead of carrying the overshoot, so a step sets off one blast
        // at most and the interval stretches to whole steps: at 60 steps a second, 0.16 s becomes
        // ten steps.
        _blast_left = blast_interval;
        const Vector2 spot{blast_area.position.x + b->rng.randf() * blast_area.size.x,
                           blast_area.position.y + b->rng.randf() * blast_area.size.y};
        b->spawn_blast(b->global_position() + spot);
        if (Events* events = Services::of(b).events()) events->screen_shake.emit(2.5f, 0.15f);
    }
    // The lower bound on the divisor covers a duration of 0.
    const double progress = 1.0 - std::clamp(timer / std::max(duration, 0.01), 0.0, 1.0);
    const Vector2 at = b->global_position();
    // Height is computed from _death_y each time, so rounding errors do not add up. Squaring makes
    // the sinking start slowly: halfway through, 24 * 0.25 gives 6 of the 24 units.
    b->set_global_position({at.x, _death_y + static_cast<float>(math::round_half_away(
                                                 sink_distance * progress * progress))});
    if (tick(delta)) _finish();
}

// The caller has already checked boss(), so it is used here without a test.
void ArenaBossDeadState::_finish() {
    ArenaBoss* b = boss();
    _finished = true;
    // The middle of the blast area, which by default lies 30 units above the boss's origin.
    const Vector2 centre = b->global_position() + blast_area.center() - Vector2(0.0f, 0.0f);
    for (int i = 0; i < FINAL_BLASTS; ++i) {
        b->spawn_blast(
            centre + Vector2(b->rng.randf_range(-20.0f, 20.0f), b->rng.randf_range(-16.0f, 16.0f)));
    }
    if (Events* events = Services::of(b).events()) {
        events->screen_shake.emit(static_cast<float>(final_shake), 0.6f);
        events->hit_stop.emit(static_cast<float>(final_hit_stop));
        events->screen_flash.emit(Color(1.0f, 1.0f, 1.0f, 1.0f), 0.25f);
    }
    // Comes before the graph check, so score and notice do not depend on the fade being possible.
    b->finish_defeat();
    SceneGraph* tree = b->graph();
    if (!tree) return;
    // Only alpha changes, so a tint on the boss stays during the fade.
    Color clear = b->modulate();
    clear.a = 0.0f;
    // Bound to the boss: a boss freed while it fades takes its fade with it.
    Tween* fade = tree->create_tween(b);
    fade->tween_property(b, "modulate", clear, FADE_TIME);
    // The callback holds a Ref and tests it, rather than trusting a plain pointer when the fade
    // ends. The boss is hidden then, not freed.
    Ref<ArenaBoss> faded = b;
    fade->tween_callback([faded] {
        if (ArenaBoss* gone = faded.get()) gone->set_visible(false);
    });
}

}  // namespace tarvik
