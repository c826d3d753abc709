// StormGunshipBombing: the gunship's bombing run. A siren and a warning blink while it takes
// position at the arena's right side; then it flies to the left side, letting a bomb go every
// bomb_spacing pixels, each onto a marked spot a little ahead of where it leaves.
#pragma once

#include <memory>

#include "engine/object/object.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class StormGunshipBombing : public MachineBossAttack {
    TARVIK_CLASS(StormGunshipBombing, MachineBossAttack)

public:
    static constexpr const char* ANNOUNCE_KEY = "BOSS_BOMBING_RUN";
    /// px: the run starts and ends this far inside the arena's edges.
    static constexpr double RUN_EDGE = 70.0;
    /// Share of the distance flown during a bomb's fall by which its spot lies ahead.
    static constexpr double LEAD_SHARE = 0.25;

    StormGunshipBombing();
    ~StormGunshipBombing() override;
    static void bind(ClassBuilder<StormGunshipBombing>& b);

    /// The bomb.
    std::shared_ptr<WeaponData> weapon;
    /// px/s along the run.
    double fly_speed = 120.0;
    /// px/s while taking position during the telegraph.
    double position_speed = 160.0;
    /// px flown between two bombs.
    double bomb_spacing = 64.0;
    double fall_time = 0.75;
    double marker_width = 30.0;

    double start_x() const { return _start_x; }
    double end_x() const { return _end_x; }

protected:
    void _on_telegraph(double duration) override;
    void _telegraph_tick(double delta) override;
    void _on_act() override;
    bool _act_tick(double delta) override;

private:
    void _move_x_toward(double x, double speed, double delta);
    void _drop_bomb();

    double _start_x = 0.0;
    double _end_x = 0.0;
    double _last_drop_x = 0.0;
};

}  // namespace tarvik
