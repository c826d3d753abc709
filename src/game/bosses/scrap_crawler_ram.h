// ScrapCrawlerRam: the crawler revs, charges forward along the floor and rolls back; it hurts
// through the boss's contact hitbox. The floor it will sweep is marked while it revs.
#pragma once

#include "engine/object/object.h"
#include "game/bosses/machine_boss_attack.h"

namespace tarvik {

class ScrapCrawlerRam : public MachineBossAttack {
    TARVIK_CLASS(ScrapCrawlerRam, MachineBossAttack)

public:
    /// Where the motor smokes while revving, relative to the boss.
    static constexpr Vector2 MOTOR_OFFSET{70.0f, -60.0f};
    static constexpr double MOTOR_PUFF_RADIUS = 6.0;
    static constexpr double CRASH_RADIUS = 12.0;

    ScrapCrawlerRam() = default;
    static void bind(ClassBuilder<ScrapCrawlerRam>& b);

    double distance = 170.0;
    double charge_speed = 280.0;
    double back_speed = 90.0;
    /// px: the crawler's front relative to its position.
    double front_offset = -72.0;

    bool is_going_out() const { return _going_out; }

protected:
    void _on_telegraph(double duration) override;
    void _telegraph_tick(double delta) override;
    void _on_act() override;
    bool _act_tick(double delta) override;

private:
    bool _going_out = true;
};

}  // namespace tarvik
