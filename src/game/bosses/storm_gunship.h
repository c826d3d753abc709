// StormGunship: the boss at the end of level 3, a heavy twin-rotor gunship hovering over the
// arena. Over the machine-boss framework it bobs, spins its rotors, trails the player while it
// idles, smokes once damaged, counts as at least phase 2 once every part is broken, and in the
// last phase drops lower and sheds the armour over its core. Its own attacks are the beam
// (StormGunshipBeam), the bombing run (StormGunshipBombing) and the drone drop
// (StormGunshipDrop); its scene may carry the generic attacks too.
#pragma once

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "game/bosses/machine_boss.h"
#include "game/core/ticks.h"

namespace tarvik {

class StormGunship : public MachineBoss {
    TARVIK_CLASS(StormGunship, MachineBoss)

public:
    /// Every minion the drop attack spawns; a minion leaves it when it leaves the level.
    static constexpr const char* MINION_GROUP = "boss_minion";
    static constexpr const char* CORE_EXPOSED_KEY = "BOSS_CORE_EXPOSED";
    /// Animation speed of a rotor sprite once the boss is dead: the blades wind down.
    static constexpr float DEAD_ROTOR_SPEED = 0.35f;
    static constexpr double CORE_EXPOSED_BLAST_RADIUS = 16.0;
    static constexpr double SMOKE_RADIUS = 5.0;
    /// px: the smoke's random spread left and right of its point.
    static constexpr float SMOKE_SPREAD = 4.0f;

    StormGunship();
    ~StormGunship() override;
    static void bind(ClassBuilder<StormGunship>& b);

    // --- Settings -------------------------------------------------------------------------
    /// px/s at which the home follows the player while idle.
    double follow_speed = 45.0;
    /// px: the home's closest approach to the arena's edges.
    double edge_padding = 90.0;
    /// px of the hover bob.
    double hover_amplitude = 3.0;
    /// rad/s of the hover bob.
    double hover_speed = 2.2;
    /// px the home drops in phase 3.
    double phase3_descent = 50.0;
    /// s between smoke puffs in phase 2 (halved in phase 3).
    double smoke_interval = 0.25;
    /// rad/s of a drawn rotor's spin.
    double rotor_speed = 18.0;

    /// The base phase, but at least 2 while no part is alive.
    int compute_phase() const override;
    /// s since the gunship entered the level.
    double elapsed() const { return _elapsed.seconds(); }

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _on_phase_started(int new_phase) override;

private:
    void _step_rotors();
    void _follow_player(double delta);
    void _step_smoke(double delta);
    void _expose_core();

    Ref<Transformable> _rotor_front;
    Ref<Transformable> _rotor_back;
    Ref<Transformable> _core_armor;
    Ref<Transformable> _smoke_point;
    /// The hull's drawing, which turns to its wreck at death.
    Ref<AnimatedSprite> _hull;
    Stopwatch _elapsed;
    /// Not running at first, so the first puff leaves on the first smoking step.
    Countdown _smoke;
};

}  // namespace tarvik
