// MachineBossAimedBurst: an aim line that follows the player with a lag, locks for its last
// moments and fires a burst along it; each phase adds a burst, each aimed afresh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/core/ticks.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class MachineBossAimedBurst : public MachineBossAttack {
    TARVIK_CLASS(MachineBossAimedBurst, MachineBossAttack)

public:
    /// px above the target's feet where the line aims.
    static constexpr float AIM_HEIGHT = 24.0f;
    /// Share of the angle to the aim point turned per second.
    static constexpr double TRACK_RATE = 10.0;

    MachineBossAimedBurst() = default;
    static void bind(ClassBuilder<MachineBossAimedBurst>& b);

    std::shared_ptr<WeaponData> weapon;
    /// Path from the boss to the Line that draws the aim (drawn in world coordinates).
    std::string aim_line;
    std::vector<int> bursts_per_phase{1, 2, 3};
    int shots_per_burst = 4;
    double shot_interval = 0.08;
    /// s: the last part of every aim, during which the direction is frozen.
    double lock_time = 0.3;
    /// s between bursts at speed factor 1.
    double re_aim_time = 0.6;
    Color tracking_color{1.0f, 0.2f, 0.2f, 0.5f};
    Color locked_color{1.0f, 0.9f, 0.3f, 0.9f};
    double line_length = 520.0;

    Vector2 direction() const { return _direction; }
    bool is_aiming() const { return _aiming; }
    bool is_locked() const;
    int bursts_left() const { return _bursts_left; }

protected:
    void _on_telegraph(double duration) override;
    void _telegraph_tick(double delta) override;
    void _on_act() override;
    bool _act_tick(double delta) override;
    void _on_end() override;

private:
    Variant _bursts_value() const;
    void _set_bursts_value(const Variant& value);
    void _start_aim(double duration);
    void _update_aim(double delta);
    void _show_line(bool value) const;
    Vector2 _aim_point() const;

    Ref<Line> _line;
    int _bursts_left = 0;
    int _shots_left = 0;
    Countdown _shot_timer;
    bool _aiming = false;
    Countdown _aim_left;
    Vector2 _direction{-1.0f, 0.0f};
};

}  // namespace tarvik
