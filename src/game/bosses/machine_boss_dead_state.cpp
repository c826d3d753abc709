/*
 * Runs the boss's last seconds on the physics step. enter() clears the timers, then each
 * physics_update() advances them, sets off a blast when one is due and derives both tint and
 * sinking from a single progress value. When the time is up _finish() runs once; _done keeps it
 * from repeating, and only enter() clears that flag. Without a boss the updates do nothing.
 */
#include "game/bosses/machine_boss_dead_state.h"

#include <algorithm>

#include "game/bosses/machine_boss.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void MachineBossDeadState::bind(ClassBuilder<MachineBossDeadState>& b) {
    b.property("duration", &MachineBossDeadState::duration)
        .property("blast_interval", &MachineBossDeadState::blast_interval)
        .property("blast_area", &MachineBossDeadState::blast_area)
        .property("final_radius", &MachineBossDeadState::final_radius)
        .property("sink_distance", &MachineBossDeadState::sink_distance);
}

void MachineBossDeadState::enter(const Dictionary& /*msg*/) {
    _elapsed.reset();
    // Stopped rather than started, so the first update finds a blast due at once.
    _next_blast.stop();
    _done = false;
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    if (Events* events = Services::of(owner).events()) {
        events->hit_stop.emit(0.2f);
        events->screen_flash.emit(Color(1.0f, 1.0f, 1.0f, 0.8f), 0.25f);
    }
    owner->play_sfx("boss_death");
}

void MachineBossDeadState::physics_update(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr || _done) return;
    _elapsed.advance(delta);
    // A stopped countdown counts as due and is not advanced; a running one is due when advance()
    // says so.
    const bool blast_due = !_next_blast.running() || _next_blast.advance(delta);
    owner->shake_visual(0.1);
    if (blast_due) _chain_blast(*owner);
    // The floor of 0.01 keeps a zero duration from dividing by zero. With the defaults, 1.4 s of
    // 2.8 gives k = 0.5: half the tint and 6 px of sinking.
    const double k = std::clamp(_elapsed.seconds() / std::max(duration, 0.01), 0.0, 1.0);
    if (Transformable* drawing = owner->visual()) {
        const Color white{1.0f, 1.0f, 1.0f, 1.0f};
        drawing->set_modulate(white.lerp(WRECK_COLOR, static_cast<float>(k)));
    }
    owner->visual_offset.y = static_cast<float>(sink_distance * k);
    if (_elapsed.reached(duration)) _finish(*owner);
}

void MachineBossDeadState::_chain_blast(MachineBoss& owner) {
    _next_blast.start(blast_interval);
    // With the default area, rolls of 0.25 and 0.5 give (-30, -50) relative to the boss.
    const Vector2 point{blast_area.position.x + owner.rng.randf() * blast_area.size.x,
                        blast_area.position.y + owner.rng.randf() * blast_area.size.y};
    owner.blast(owner.global_position() + point,
                owner.rng.randf_range(MIN_BLAST_RADIUS, MAX_BLAST_RADIUS), false);
    if (Events* events = Services::of(owner).events()) events->screen_shake.emit(3.0f, 0.2f);
}

void MachineBossDeadState::_finish(MachineBoss& owner) {
    // Set first, so a physics_update() reached through the calls below stops at its guard.
    _done = true;
    owner.blast(owner.global_position() + blast_area.center(), final_radius, false);
    if (Events* events = Services::of(owner).events()) {
        events->screen_shake.emit(8.0f, 0.8f);
        events->screen_flash.emit(Color(1.0f, 0.95f, 0.8f, 1.0f), 0.4f);
        events->hit_stop.emit(0.15f);
    }
    owner.play_sfx("boss_explode_final");
    if (Transformable* drawing = owner.visual()) drawing->set_visible(false);
    owner.finish_defeat();
}

}  // namespace tarvik
