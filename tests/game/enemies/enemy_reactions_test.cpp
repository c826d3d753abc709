// Enemy hit reactions and animation: a hit flashes, reports and shoves by the enemy's knockback
// scale (never on the killing hit, never with scale 0); the sprite follows the state, the speed
// and the shots, and is left to the death state once the enemy dies.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/render/animated_sprite.h"
#include "game/components/health_component.h"
#include "game/core/state.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_sprite_animator.h"
#include "game/fx/hit_flash.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::EnemyRig;

constexpr const char* SOLDIER = "scenes/enemies/soldier/soldier";

TEST(EnemyReactions, AHitShovesByTheKnockbackScaleButNeverTheKillingHit) {
    struct Case {
        const char* name;
        double scale;
        Vector2 direction;
        Vector2 source;
        int amount;
        float moved;
    };
    // The soldier stands at x 100 with 3 hit points; the hits carry 10 px of knockback.
    const Case cases[] = {
        {"pushed along the hit", 0.5, {1, 0}, {0, 0}, 1, 5},
        {"no direction: away from the source", 1.0, {0, 1}, {130, 0}, 1, -10},
        {"scale 0 never shoves", 0.0, {1, 0}, {0, 0}, 1, 0},
        {"the killing hit does not shove", 1.0, {1, 0}, {0, 0}, 3, 0},
    };
    for (const Case& c : cases) {
        EnemyRig rig;
        int reported = 0;
        rig.events->enemy_hit.connect([&](Node*, int) { ++reported; });
        Enemy* enemy = rig.spawn(SOLDIER, {100, 0}, -1, [&](Enemy& e) {
            e.knockback_scale = c.scale;
            e.get_node_as<StateMachine>("StateMachine")->auto_process = false;
        });
        ASSERT_NE(enemy, nullptr);
        const float before = enemy->position().x;
        enemy->health->take_damage(HitData::create({.amount = c.amount,
                                                    .type = Damage::Type::BULLET,
                                                    .team = Damage::Team::PLAYER,
                                                    .source_position = c.source,
                                                    .direction = c.direction,
                                                    .knockback = 10.0f}));
        EXPECT_NEAR(enemy->position().x - before, c.moved, 0.01f) << c.name;
        EXPECT_EQ(reported, 1) << c.name;  // the killing hit reports too
        EXPECT_TRUE(enemy->visual->has_meta(HitFlash::MATERIAL_META)) << c.name;
    }
}

TEST(EnemyReactions, TheSpriteFollowsStateSpeedAndShots) {
    EnemyRig rig;
    Enemy* enemy = rig.spawn(SOLDIER, {0, 0}, 1);
    ASSERT_NE(enemy, nullptr);
    auto* sprite = enemy->get_node_as<AnimatedSprite>("Visual/Sprite");
    ASSERT_NE(sprite, nullptr);
    rig.graph.step_physics(2);
    EXPECT_EQ(sprite->animation(), "walk");  // patrolling
    rig.add_player({100, 0});
    ASSERT_TRUE(rig.step_until([&] { return enemy->machine->is_in("Alert"); }, 40));
    rig.graph.step_physics(1);
    EXPECT_EQ(sprite->animation(), "aim");
    ASSERT_TRUE(rig.step_until([&] { return enemy->weapon_handler->shot_index() > 0; }, 40));
    rig.graph.step_physics(1);
    EXPECT_EQ(sprite->animation(), "fire");
    rig.graph.step_physics(12);  // two frames at 14 per second, then back to the state's
    EXPECT_EQ(sprite->animation(), "aim");
    enemy->kill(Damage::Type::BULLET);
    rig.graph.step_physics(1);
    EXPECT_EQ(sprite->animation(), "death_bullet");
    EXPECT_FALSE(enemy->get_node_as<EnemySpriteAnimator>("SpriteAnimator")->is_following());
}

// The animator remembers the last state's pick; a new table or another name for the current
// state must still be seen on the next step.
TEST(EnemyReactions, TheSpritePicksFromTheTableAndStateAsTheyStandNow) {
    struct Case {
        const char* name;
        Dictionary table;  ///< the animator's table from the start
        /// Changes what the animator should pick while the soldier patrols, after a pick.
        std::function<void(Enemy&, EnemySpriteAnimator&)> change;
        const char* expected;
    };
    const Dictionary soldier{{"Alert", "aim"}, {"Flee", "run"}};
    const Case cases[] = {
        {"the table maps the current state", soldier,
         [](Enemy&, EnemySpriteAnimator& a) {
             a.set_state_animations({{"Patrol", "run"}});
         },
         "run"},
        {"the table no longer maps the current state", Dictionary{{"Patrol", "run"}},
         [](Enemy&, EnemySpriteAnimator& a) {
             a.set_state_animations({{"Alert", "aim"}});
         },
         "walk"},
        {"the current state takes a mapped name", Dictionary{{"Wander", "run"}},
         [](Enemy& e, EnemySpriteAnimator&) { e.machine->current()->set_name("Wander"); }, "run"},
        {"a mapped name that is not a string is ignored", Dictionary{{"Patrol", "run"}},
         [](Enemy&, EnemySpriteAnimator& a) {
             a.set_state_animations({{"Patrol", 3}});
         },
         "walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRig rig;
        Enemy* enemy = rig.spawn(SOLDIER, {0, 0}, 1, [&](Enemy& e) {
            e.get_node_as<EnemySpriteAnimator>("SpriteAnimator")->set_state_animations(c.table);
        });
        ASSERT_NE(enemy, nullptr);
        auto* sprite = enemy->get_node_as<AnimatedSprite>("Visual/Sprite");
        auto* animator = enemy->get_node_as<EnemySpriteAnimator>("SpriteAnimator");
        ASSERT_NE(animator, nullptr);
        rig.graph.step_physics(2);
        ASSERT_TRUE(enemy->machine->is_in("Patrol"));
        ASSERT_EQ(sprite->animation(), c.table.has("Patrol") ? "run" : "walk");
        c.change(*enemy, *animator);
        rig.graph.step_physics(1);
        EXPECT_EQ(sprite->animation(), c.expected);
    }
}

}  // namespace
}  // namespace tarvik
