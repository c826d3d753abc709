// MachineBossSalvo: a fan of shots to the left, lowest first; each phase adds a shot.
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

class MachineBossSalvo : public MachineBossAttack {
    TARVIK_CLASS(MachineBossSalvo, MachineBossAttack)

public:
    MachineBossSalvo() = default;
    static void bind(ClassBuilder<MachineBossSalvo>& b);

    std::shared_ptr<WeaponData> weapon;
    std::vector<int> count_per_phase{3, 4, 5};
    Vector2 base_direction{-1.0f, -0.4f};
    double fan_degrees = 50.0;
    double shot_interval = 0.18;

    /// The direction of shot `index` of `count`: base_direction turned across the fan.
    Vector2 shot_direction(int index, int count) const;
    int count() const { return _count; }
    int next_index() const { return _index; }

protected:
    void _on_telegraph(double duration) override;
    void _on_act() override;
    bool _act_tick(double delta) override;

private:
    Variant _count_value() const;
    void _set_count_value(const Variant& value);

    int _count = 0;
    int _index = 0;
    Countdown _timer;
};

}  // namespace tarvik
