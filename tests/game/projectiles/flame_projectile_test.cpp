// FlameProjectile: a puff slows, grows from its start to its end scale and is gone after its
// life, without impact.
#include "game/projectiles/flame_projectile.h"

#include <gtest/gtest.h>

#include <memory>

#include "shot_rig.h"

namespace tarvik {
namespace {

using testing::ProbeSpawn;
using testing::ShotRig;

TEST(FlameProjectile, GrowsSlowsAndBurnsOutWithoutImpact) {
    ShotRig rig;
    auto* flame = rig.take<FlameProjectile>("FlameProjectile");
    flame->impact_scene = rig.impact;
    auto w = std::make_shared<WeaponData>();
    w->projectile_speed = 220.0;
    flame->launch({100, 100}, {1, 0}, w.get(), Damage::Team::PLAYER);
    EXPECT_NEAR(flame->scale().x, 0.4f, 1e-5f);
    EXPECT_GE(flame->phase(), 0);
    EXPECT_LE(flame->phase(), FlameProjectile::MAX_PHASE);
    rig.graph.step_physics(1);  // attached
    struct Mark {
        int step;
        float scale;
        float speed;
    };
    // Speed after n steps: 220 * (1 - 2.2 / 60)^n; scale 0.4 + 1.3 * n / 60 / 0.42.
    int done = 0;
    for (const Mark& m :
         {Mark{1, 0.45159f, 211.93f}, Mark{12, 1.01905f, 140.52f}, Mark{25, 1.68968f, 86.46f}}) {
        rig.graph.step_physics(m.step - done);
        done = m.step;
        SCOPED_TRACE(m.step);
        ASSERT_FALSE(ShotRig::ended(flame));
        EXPECT_NEAR(flame->scale().x, m.scale, 1e-3f);
        EXPECT_NEAR(flame->velocity.length(), m.speed, 0.1f);
    }
    rig.graph.step_physics(1);  // 26 steps: 0.433 s, past 0.42
    EXPECT_TRUE(ShotRig::ended(flame));
    EXPECT_NEAR(flame->scale().x, 1.7f, 1e-5f);
    rig.graph.step_physics(1);
    EXPECT_TRUE(ProbeSpawn::log().empty());
}

}  // namespace
}  // namespace tarvik
