/*
 * Runs an attack through telegraph, act and recovery, and answers whether it may be chosen at all.
 * enter() starts the telegraph, physics_update() moves the stages on, and the end of the recovery
 * hands control back to the idle state. One countdown serves both timed stages, while the act
 * lasts until its hook reports the end or the required part is lost. Subclasses add their
 * behaviour in the hooks and get their firing point from _origin().
 */
#include "game/bosses/machine_boss_attack.h"

#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_part.h"

namespace tarvik {

void MachineBossAttack::bind(ClassBuilder<MachineBossAttack>& b) {
    b.property("telegraph_time", &MachineBossAttack::telegraph_time)
        .property("recover_time", &MachineBossAttack::recover_time)
        .property("min_phase", &MachineBossAttack::min_phase)
        .property("max_phase", &MachineBossAttack::max_phase)
        .property("weight", &MachineBossAttack::weight)
        .property("required_part", &MachineBossAttack::required_part)
        .property("fallback", &MachineBossAttack::fallback);
}

bool MachineBossAttack::is_available() const {
    const MachineBoss* owner = boss();
    if (owner == nullptr) return false;
    if (owner->phase < min_phase) return false;
    // With min_phase 2 and max_phase 0 the attack is open from phase 2 onwards; with max_phase 2
    // it is open in phase 2 alone.
    if (max_phase > 0 && owner->phase > max_phase) return false;
    return owner->is_part_alive(required_part);
}

bool MachineBossAttack::is_fallback_available() const {
    const MachineBoss* owner = boss();
    // The phase window is left out on purpose of the fallback, but a lost part still rules the
    // attack out.
    return fallback && owner != nullptr && owner->is_part_alive(required_part);
}

MachineBossPart* MachineBossAttack::_part() const {
    const MachineBoss* owner = boss();
    return owner != nullptr && !required_part.empty() ? owner->get_part(required_part) : nullptr;
}

Vector2 MachineBossAttack::_origin() const {
    if (const MachineBossPart* part = _part()) return part->muzzle_position();
    const MachineBoss* owner = boss();
    return owner != nullptr ? owner->global_position() : Vector2();
}

void MachineBossAttack::_warn_part(double duration) const {
    if (MachineBossPart* part = _part()) part->warn(duration);
}

void MachineBossAttack::enter(const Dictionary& /*msg*/) {
    const MachineBoss* owner = boss();
    stage = Stage::TELEGRAPH;
    stage_time = 0.0;
    // Fixed for the whole stage: 0.8 s at factor 1.35 is about 0.59 s. The hook gets this scaled
    // length, so warnings can match it.
    const double duration = telegraph_time / (owner ? owner->speed_factor() : 1.0);
    _left.start(duration);
    _on_telegraph(duration);
}

void MachineBossAttack::exit() {
    _on_end();
}

void MachineBossAttack::_start_recover() {
    const MachineBoss* owner = boss();
    stage = Stage::RECOVER;
    stage_time = 0.0;
    // The factor is read again here, so a phase gained during the act already shortens this
    // recovery.
    _left.start(recover_time / (owner ? owner->speed_factor() : 1.0));
}

void MachineBossAttack::physics_update(double delta) {
    MachineBoss* owner = boss();
    if (owner == nullptr) return;
    stage_time += delta;
    switch (stage) {
        case Stage::TELEGRAPH: {
            _telegraph_tick(delta);
            // A countdown that is not running ends the stage too, so a zero length cannot hold the
            // attack here. The tick hook has still run once by then, and the first act step
            // follows in the next physics step.
            if (!_left.running() || _left.advance(delta)) {
                stage = Stage::ACT;
                stage_time = 0.0;
                _on_act();
            }
            break;
        }
        // No countdown limits this stage. The default _act_tick returns true, so an attack without
        // its own act stays here for one step.
        case Stage::ACT:
            // A broken part ends the act at once, without another act step.
            if (!owner->is_part_alive(required_part) || _act_tick(delta)) _start_recover();
            break;
        case Stage::RECOVER:
            _recover_tick(delta);
            if (!_left.running() || _left.advance(delta)) {
                if (StateMachine* m = machine()) m->transition_to(MachineBoss::IDLE_STATE);
            }
            break;
    }
}

}  // namespace tarvik
