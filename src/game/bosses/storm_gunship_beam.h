// StormGunshipBeam: the gunship's beam. A thin blinking line to the floor warns where it will
// strike; then the beam burns down from the gunship for beam_time while the gunship slides
// after the player, so the beam sweeps along the floor behind them, throwing up dust where it
// meets the ground. The beam's hitbox is active only while it burns; a glow at its mouth (an
// animated sprite "Flare" below the hitbox, when the scene has one) gathers during the warning
// and flares while it burns.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/line.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/components/hitbox_component.h"

namespace tarvik {

class StormGunshipBeam : public MachineBossAttack {
    TARVIK_CLASS(StormGunshipBeam, MachineBossAttack)

public:
    static constexpr double WARN_BLINK_PERIOD = 0.12;
    static constexpr double DUST_PERIOD = 0.15;
    /// s at the start of each dust period in which a puff leaves.
    static constexpr double DUST_WINDOW = 0.02;
    static constexpr double DUST_RADIUS = 6.0;
    /// px above the floor where the dust rises.
    static constexpr float DUST_LIFT = 4.0f;
    /// px: the gunship keeps this far inside the arena's edges while it tracks.
    static constexpr double TRACK_EDGE = 40.0;
    /// px: the beam is never shorter, even with the gunship low over the floor.
    static constexpr float MIN_HEIGHT = 8.0f;
    static constexpr double SHAKE_PX = 1.5;
    static constexpr Color WARN_ALTERNATE{1.0f, 1.0f, 1.0f, 0.5f};
    static constexpr const char* FLARE = "Flare";

    StormGunshipBeam();
    ~StormGunshipBeam() override;
    static void bind(ClassBuilder<StormGunshipBeam>& b);

    /// Path, relative to the boss, of the beam's hitbox (its origin is the beam's top, its
    /// shape a rectangle).
    std::string beam = "Beam";
    /// Path, relative to the boss, of the line that draws the beam in world positions.
    std::string beam_line = "BeamLine";
    double beam_time = 3.0;
    /// px/s at which the gunship chases the player while the beam burns.
    double track_speed = 55.0;
    Color warn_color{1.0f, 0.3f, 0.3f, 0.6f};
    Color beam_color{1.0f, 0.95f, 0.6f, 1.0f};
    float warn_width = 1.0f;
    float beam_width = 8.0f;

    HitboxComponent* beam_hitbox() const { return _beam.get(); }

protected:
    void _on_telegraph(double duration) override;
    void _telegraph_tick(double delta) override;
    void _on_act() override;
    bool _act_tick(double delta) override;
    void _on_end() override;

private:
    void _update_beam(bool warning);
    void _track_player(double delta);
    /// Shows the flare playing `animation`, or hides it for an empty name.
    void _show_flare(const char* animation);

    Ref<HitboxComponent> _beam;
    Ref<Line> _line;
};

}  // namespace tarvik
