// MiniTank crushing: a driven tank crushes a crushable enemy at any speed, an empty one only
// while falling fast enough onto it, always credited to the last driver; an enemy that is not
// crushable is never crushed.
#include <gtest/gtest.h>

#include "game/components/health_component.h"
#include "game/vehicles/mini_tank.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

TEST(MiniTankCrush, CrushesByDriverSpeedAndKindCreditedToTheLastDriver) {
    struct Case {
        const char* name;
        bool driven;
        bool ever_driven;  ///< by slot 1, who then left
        float drop;        ///< px the tank falls from onto the enemy; 0 stands beside it
        bool crushable;
        bool crushed;
        int credited;
    };
    const Case cases[] = {
        {"empty at rest", false, false, 0.0f, true, false, -1},
        {"empty falling onto it", false, false, 60.0f, true, true, -1},
        {"empty falling, once driven", false, true, 60.0f, true, true, 1},
        {"driven at rest", true, false, 0.0f, true, true, 0},
        {"driven, not crushable", true, false, 0.0f, false, false, -1},
        {"empty falling, not crushable", false, false, 60.0f, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TankRig rig;
        MiniTank* tank = rig.add_tank({300.0f, -c.drop});
        if (c.ever_driven) {
            Player* left = rig.add_player(1, {300.0f, -c.drop - 30.0f});
            tank->board(left);
            tank->exit_vehicle();
            left->set_physics_process(false);
            left->set_position({900.0f, 0.0f});
        }
        if (c.driven) tank->board(rig.add_player(0, {300.0f, -30.0f}));
        Ref<Enemy> enemy(rig.add_enemy({315.0f, 0.0f}, c.crushable));
        rig.step(40);
        ASSERT_EQ(rig.deaths.size(), c.crushed ? 1u : 0u);
        ASSERT_NE(enemy.get(), nullptr);
        EXPECT_EQ(enemy->is_alive(), !c.crushed);
        EXPECT_EQ(rig.sound_count("tank_crush"), c.crushed ? 1 : 0);
        if (!c.crushed) continue;
        EXPECT_EQ(rig.deaths[0].type, Damage::Type::CRUSH);
        EXPECT_EQ(rig.deaths[0].owner_slot, c.credited);
    }
}

}  // namespace
}  // namespace tarvik
