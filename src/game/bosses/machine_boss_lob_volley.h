// MachineBossLobVolley: shells lobbed onto a marked row of points around the player, left to
// right; each phase adds a shell.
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

class MachineBossLobVolley : public MachineBossAttack {
    TARVIK_CLASS(MachineBossLobVolley, MachineBossAttack)

public:
    /// px kept between a target and the arena's edges.
    static constexpr double EDGE_MARGIN = 12.0;

    MachineBossLobVolley() = default;
    static void bind(ClassBuilder<MachineBossLobVolley>& b);

    std::shared_ptr<WeaponData> weapon;
    std::vector<int> shells_per_phase{3, 4, 5};
    double spacing = 52.0;
    double flight_time = 1.1;
    double shot_interval = 0.15;
    double marker_width = 28.0;

    const std::vector<Vector2>& targets() const { return _targets; }
    size_t next_index() const { return _index; }

protected:
    void _on_telegraph(double duration) override;
    void _on_act() override;
    bool _act_tick(double delta) override;

private:
    Variant _shells_value() const;
    void _set_shells_value(const Variant& value);

    std::vector<Vector2> _targets;
    size_t _index = 0;
    Countdown _timer;
};

}  // namespace tarvik
