// MachineBossAttack: the base of every machine-boss attack. It runs three stages, telegraph,
// act and recover, in whole physics steps; the telegraph and recovery are divided by the
// boss's phase speed (fixed when each stage starts). It tells the idle state whether it may be
// drawn: in its phase window, with its required part alive, and by its weight. Concrete
// attacks fill in the hooks.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/bosses/bosses_fwd.h"
#include "game/bosses/machine_boss_state.h"
#include "game/core/ticks.h"

namespace tarvik {

class MachineBossAttack : public MachineBossState {
    TARVIK_CLASS(MachineBossAttack, MachineBossState)

public:
    enum class Stage { TELEGRAPH, ACT, RECOVER };

    MachineBossAttack() = default;
    static void bind(ClassBuilder<MachineBossAttack>& b);

    /// s at speed factor 1.
    double telegraph_time = 0.8;
    /// s at speed factor 1.
    double recover_time = 0.7;
    int min_phase = 1;
    /// 0 or less: no limit.
    int max_phase = 0;
    /// Weight in the idle draw; 0 or less is never drawn.
    double weight = 1.0;
    /// part_name of the part the attack needs; empty for none.
    std::string required_part;
    /// Offered when nothing is available by the normal rule.
    bool fallback = false;

    Stage stage = Stage::TELEGRAPH;
    /// s in the current stage.
    double stage_time = 0.0;

    virtual bool is_available() const;
    virtual bool is_fallback_available() const;

    /// Seconds left in the telegraph or recovery.
    double stage_seconds_left() const { return _left.seconds_left(); }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

protected:
    /// The attack starts; `duration` is the scaled telegraph length.
    virtual void _on_telegraph(double /*duration*/) {}
    virtual void _telegraph_tick(double /*delta*/) {}
    virtual void _on_act() {}
    /// True when the act is over.
    virtual bool _act_tick(double /*delta*/) { return true; }
    virtual void _recover_tick(double /*delta*/) {}
    /// Whenever the state is left: after the recovery, or when death cuts the attack short.
    virtual void _on_end() {}

    /// The boss's part named by required_part; null for none.
    MachineBossPart* _part() const;
    /// Where shots leave: the required part's muzzle, else the boss.
    Vector2 _origin() const;
    /// The required part's warning, when the boss has it.
    void _warn_part(double duration) const;
    /// One step of an attack's interval timer: true once it has run out (at once when it is
    /// not running). A timer that fires is started again at its full interval by the caller,
    /// so the overshoot of a step is dropped.
    static bool _timer_done(Countdown& timer, double delta) {
        return !timer.running() || timer.advance(delta);
    }

private:
    void _start_recover();

    Countdown _left;
};

}  // namespace tarvik
