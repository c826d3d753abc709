// MachineBossSkyDrop: projectiles that fall from high above onto marked points of the floor
// between the arena's left edge and the boss, the first onto the player; each phase adds drops.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/core/ticks.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class MachineBossSkyDrop : public MachineBossAttack {
    TARVIK_CLASS(MachineBossSkyDrop, MachineBossAttack)

public:
    /// px between the arena's left edge and the strip.
    static constexpr double EDGE_MARGIN = 16.0;
    /// Draws for further targets, accepted or not.
    static constexpr int MAX_DRAWS = 60;

    MachineBossSkyDrop() = default;
    static void bind(ClassBuilder<MachineBossSkyDrop>& b);

    std::shared_ptr<WeaponData> weapon;
    std::vector<int> count_per_phase{4, 5, 7};
    double fall_time = 0.9;
    double drop_interval = 0.18;
    double marker_width = 22.0;
    /// px kept free in front of the boss.
    double boss_clearance = 70.0;
    /// px between two targets at least.
    double min_gap = 40.0;
    double drop_height = 300.0;

    const std::vector<Vector2>& targets() const { return _targets; }

protected:
    void _on_telegraph(double duration) override;
    void _on_act() override;
    bool _act_tick(double delta) override;

private:
    Variant _count_value() const;
    void _set_count_value(const Variant& value);

    std::vector<Vector2> _targets;
    size_t _index = 0;
    Countdown _timer;
};

}  // namespace tarvik
