// Enemy deaths: the score is paid once, to the killing hit's slot, and the kill reported once;
// a self-destruction pays nothing; the death state reacts to the damage type (push, tint, pose,
// sound, how long the body lies) and plays the sprite's drawn death when it has one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/transformable.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_dead_state.h"

namespace tarvik {
namespace {

using testing::EnemyRig;

// Kills packaged soldiers and reads back what the death left behind. DeathRig records each
// enemy_killed report in kills, builds soldiers and hits, and looks up the death state and the
// sounds played. A test spawns a soldier, hurts it through the hurtbox or directly through its
// health, or calls kill or self_destruct, and checks what that call has already changed. The graph
// is stepped only for what takes time, such as the lying and the fade. Enemy pointers here own
// nothing and go stale once the body is freed.
constexpr const char* SOLDIER = "scenes/enemies/soldier/soldier";

struct Kill {
    std::string id;
    int type;
    int points;
};

struct DeathRig : EnemyRig {
    // The handler captures this, so a rig has to stay where it was built; a copy would not receive
    // the reports.
    DeathRig() {
        events->enemy_killed.connect([this](Node*, const std::string& id, int type, int points) {
            kills.push_back({id, type, points});
        });
    }
    // The frames are removed before the soldier enters the tree, so its death finds no drawn
    // animation and is_drawn() stays false.
    Enemy* soldier(Vector2 at = {0, 0}) {
        return spawn(SOLDIER, at, -1, [](Enemy& e) {
            if (auto* sprite = e.get_node_as<AnimatedSprite>("Visual/Sprite")) {
                sprite->set_frames(nullptr);  // the built-in poses, unless a case asks for art
            }
        });
    }
    static HitRef hit(int amount, Damage::Type type, Vector2 direction, int slot,
                      Vector2 source = {}) {
        return HitData::create({.amount = amount,
                                .type = type,
                                .team = Damage::Team::PLAYER,
                                .source_position = source,
                                .direction = direction,
                                .owner_slot = slot});
    }
    // Gives null when the machine's current state is not the death state, so callers assert on it
    // before reading it.
    EnemyDeadState* dead_state(Enemy* e) const {
        return dynamic_cast<EnemyDeadState*>(e->machine->current());
    }
    int sound_count(const std::string& key) const {
        return static_cast<int>(std::count(sounds->keys.begin(), sounds->keys.end(), key));
    }
    std::vector<Kill> kills;
};

// With 3 hit points, the third hit of 1 kills for slot 1. Hits four and five and the later kill
// for slot 0 must add neither a report nor points: the scores stay 100 and 0.
TEST(EnemyDeath, PaysTheKillersSlotOnceAndReportsOnce) {
    DeathRig rig;
    Enemy* enemy = rig.soldier();
    ASSERT_NE(enemy, nullptr);
    for (int i = 0; i < 5; ++i) {  // three hits kill; the rest are refused
        enemy->hurtbox->receive_hit(DeathRig::hit(1, Damage::Type::BULLET, {1, 0}, 1));
    }
    enemy->kill(Damage::Type::FALL, 0);
    ASSERT_EQ(rig.kills.size(), 1u);
    EXPECT_EQ(rig.kills[0].id, "soldier");
    EXPECT_EQ(rig.kills[0].points, 100);
    EXPECT_EQ(rig.state->run_state(1)->score, 100);
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    EXPECT_FALSE(enemy->is_in_group(Enemy::GROUP));
    EXPECT_TRUE(enemy->machine->is_in(Enemy::DEAD_STATE));
}

// The death is still reported, as an explosion, but with 0 points, so listeners that count kills
// hear of it while the team's score does not move.
TEST(EnemyDeath, ASelfDestructionPaysNothing) {
    DeathRig rig;
    Enemy* enemy = rig.soldier();
    ASSERT_NE(enemy, nullptr);
    enemy->self_destruct();
    ASSERT_EQ(rig.kills.size(), 1u);
    EXPECT_EQ(rig.kills[0].points, 0);
    EXPECT_EQ(rig.kills[0].type, static_cast<int>(Damage::Type::EXPLOSION));
    EXPECT_EQ(rig.state->team_score(), 0);
}

TEST(EnemyDeath, TheBodyReactsToTheDamageType) {
    struct Case {
        Damage::Type type;
        Vector2 direction;
        Vector2 velocity;  ///< right after the death
        double lies;       ///< seconds before the fade
        const char* sound;
        bool hidden;
        float height;  ///< Visual's height scale right after the death
    };
    // Negative y is upwards. The sideways push takes the sign of the hit: a bullet from the right
    // gives -70, an explosion towards the right gives 140.
    const Case cases[] = {
        {Damage::Type::BULLET, {-1, 0}, {-70, -120}, 1.2, "enemy_death", false, 1.0f},
        {Damage::Type::EXPLOSION, {1, 0}, {140, -300}, 1.2, "enemy_death_explode", false, 1.0f},
        {Damage::Type::FIRE, {1, 0}, {0, 0}, 1.6, "enemy_death_burn", false, 1.0f},
        {Damage::Type::LASER, {1, 0}, {0, 0}, 0.15, "enemy_death", false, 1.0f},
        {Damage::Type::MELEE, {-1, 0}, {-21, 0}, 1.2, "enemy_death", false, 1.0f},
        {Damage::Type::CRUSH, {1, 0}, {0, 0}, 1.2, "enemy_death", false, 0.2f},
        {Damage::Type::FALL, {1, 0}, {0, 0}, 0.0, "", true, 1.0f},
    };
    for (const Case& c : cases) {
        const std::string name = Damage::type_name(c.type);
        DeathRig rig;
        Enemy* enemy = rig.soldier();
        ASSERT_NE(enemy, nullptr);
        // Ten points of damage exceed the soldier's health, so one hit kills. No step runs before
        // the velocity checks, so gravity has not yet changed the values in the table.
        enemy->health->take_damage(DeathRig::hit(10, c.type, c.direction, 0));
        EnemyDeadState* dead = rig.dead_state(enemy);
        ASSERT_NE(dead, nullptr) << name;
        EXPECT_EQ(dead->damage_type(), c.type) << name;
        EXPECT_FALSE(dead->is_drawn()) << name;
        EXPECT_NEAR(enemy->velocity().x, c.velocity.x, 0.01f) << name;
        EXPECT_NEAR(enemy->velocity().y, c.velocity.y, 0.01f) << name;
        EXPECT_NEAR(dead->time_left(), c.lies, 1e-9) << name;
        EXPECT_EQ(!enemy->visual->is_visible(), c.hidden) << name;
        EXPECT_FLOAT_EQ(enemy->visual->scale().y, c.height) << name;
        EXPECT_EQ(enemy->collision_layer(), 0u) << name;
        EXPECT_EQ(rig.sound_count(c.sound), *c.sound ? 1 : 0) << name;
        // The body lies, then fades and is gone.
        const Ref<Enemy> body(enemy);
        // Steps are a sixtieth of a second. A bullet's 1.2 s make 72 steps: after 70 the body must
        // still lie, after 74 it must be fading. The two steps of slack on each side absorb
        // rounding. A fall has 0 steps to lie, so its first check is skipped.
        const int lying = static_cast<int>(c.lies * 60.0);
        if (lying > 2) {
            rig.graph.step_physics(lying - 2);
            EXPECT_FALSE(dead->is_fading()) << name;
        }
        rig.graph.step_physics(4);
        ASSERT_TRUE(body.is_valid()) << name;
        EXPECT_TRUE(dead->is_fading()) << name;
        // Half a second covers the rest of the fade. Afterwards enemy and dead both dangle, so
        // only body, which notices the freeing, may be asked.
        rig.graph.step_physics(30);
        EXPECT_FALSE(body.is_valid()) << name;
    }
}

TEST(EnemyDeath, AHitWithoutSideThrowsTheBodyAwayFromItsSource) {
    struct Case {
        float source_x;
        float pushed_x;
    };
    // The enemy stands at x 50; an exact tie goes to the right.
    const Case cases[] = {{20, 70}, {80, -70}, {50, 70}};
    for (const Case& c : cases) {
        DeathRig rig;
        Enemy* enemy = rig.soldier({50, 0});
        ASSERT_NE(enemy, nullptr);
        // The direction has no x part, so the side comes from the source: from x 20 the body at 50
        // is thrown right at 70, from x 80 left at -70.
        enemy->health->take_damage(
            DeathRig::hit(10, Damage::Type::BULLET, {0, -1}, 0, {c.source_x, -20}));
        EXPECT_NEAR(enemy->velocity().x, c.pushed_x, 0.01f) << c.source_x;
    }
}

TEST(EnemyDeath, ASpriteWithTheTypesAnimationDrawsTheDeath) {
    DeathRig rig;
    // Spawned without soldier(), which would strip the frames this case depends on.
    Enemy* enemy = rig.spawn(SOLDIER, {0, 0});
    ASSERT_NE(enemy, nullptr);
    auto* sprite = enemy->get_node_as<AnimatedSprite>("Visual/Sprite");
    ASSERT_NE(sprite, nullptr);
    enemy->health->take_damage(DeathRig::hit(10, Damage::Type::BULLET, {1, 0}, 0));
    EnemyDeadState* dead = rig.dead_state(enemy);
    ASSERT_NE(dead, nullptr);
    EXPECT_TRUE(dead->is_drawn());
    EXPECT_EQ(sprite->animation(), "death_bullet");
    // Half a second passes before the angle is read, so a topple that builds up over several steps
    // would show.
    rig.graph.step_physics(30);
    EXPECT_FLOAT_EQ(enemy->visual->rotation(), 0.0f);  // no built-in topple over the drawing
}

}  // namespace
}  // namespace tarvik
