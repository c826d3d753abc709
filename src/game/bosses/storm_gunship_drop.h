// StormGunshipDrop: the gunship opens its bay and drops drones, one drop_interval apart, which
// then fight as ordinary drones of the level. It is drawn only while fewer than max_alive of
// its minions are about.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/core/ticks.h"

namespace tarvik {

class StormGunshipDrop : public MachineBossAttack {
    TARVIK_CLASS(StormGunshipDrop, MachineBossAttack)

public:
    static constexpr const char* ANNOUNCE_KEY = "BOSS_REINFORCEMENTS";
    /// The bay blinks green rather than red: something comes out, nothing is fired.
    static constexpr Color WARN_COLOR{0.6f, 1.8f, 0.6f, 1.0f};

    StormGunshipDrop();
    ~StormGunshipDrop() override;
    static void bind(ClassBuilder<StormGunshipDrop>& b);

    /// Enemy id of the minions (EnemySceneCatalog).
    std::string minion_id = "drone";
    int count = 2;
    /// Not drawn while this many minions are in the group "boss_minion".
    int max_alive = 3;
    double drop_interval = 0.4;
    /// px: the random spread left and right of the bay.
    double spread = 30.0;

    /// The base rule, with an id to drop, and fewer than max_alive minions about.
    bool is_available() const override;
    int left_to_drop() const { return _to_drop; }

protected:
    void _on_telegraph(double duration) override;
    void _on_act() override;
    bool _act_tick(double delta) override;

private:
    /// False when nothing could be dropped, which ends the act.
    bool _drop_one();
    int _minions_alive() const;

    int _to_drop = 0;
    Countdown _timer;
};

}  // namespace tarvik
