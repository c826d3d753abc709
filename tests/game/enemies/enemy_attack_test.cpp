// Enemy attacks: the warning sign shows, blinks and hides; shots go through the weapon handler
// straight ahead (or along a given direction) and are refused while the weapon cools down;
// without a handler nothing fires; the ballistic solver's arcs, lobs and straight shots.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "enemy_rig.h"
#include "engine/render/transformable.h"
#include "engine/scene/tween.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ballistics.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

using testing::EnemyRig;

constexpr const char* SOLDIER = "scenes/enemies/soldier/soldier";
constexpr const char* DOG = "scenes/enemies/dog/dog";

Enemy* frozen(EnemyRig& rig, const char* path, Vector2 at = {0.0f, 0.0f}, int facing = -1) {
    return rig.spawn(path, at, facing, [](Enemy& e) {
        if (auto* machine = e.get_node_as<StateMachine>("StateMachine"))
            machine->auto_process = false;
    });
}

TEST(EnemyAttack, TheWarningShowsBlinksAndHides) {
    EnemyRig rig;
    Enemy* enemy = frozen(rig, SOLDIER);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->telegraph, nullptr);
    EXPECT_FALSE(enemy->telegraph->is_visible());  // hidden at start
    enemy->show_telegraph(true);
    EXPECT_TRUE(enemy->telegraph->is_visible());
    rig.graph.step_physics(5);  // 0.08 s of a half period: dimmed by now
    EXPECT_LT(enemy->telegraph->modulate().a, 0.7f);
    rig.graph.step_physics(5);
    EXPECT_GT(enemy->telegraph->modulate().a, 0.7f);
    enemy->show_telegraph(false);
    EXPECT_FALSE(enemy->telegraph->is_visible());
    EXPECT_FLOAT_EQ(enemy->telegraph->modulate().a, 1.0f);
    rig.graph.step_physics(5);
    EXPECT_FLOAT_EQ(enemy->telegraph->modulate().a, 1.0f);  // the blink is gone with it
}

TEST(EnemyAttack, ShootsThroughItsWeaponHandler) {
    EnemyRig rig;
    Enemy* enemy = frozen(rig, SOLDIER, {0, 0}, -1);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->weapon_handler, nullptr);
    ASSERT_NE(enemy->weapon_handler->weapon(), nullptr);  // the record's rifle, equipped
    EXPECT_EQ(enemy->weapon_handler->weapon(), enemy->weapon_handler->default_weapon);
    std::vector<Vector2> origins, directions;
    enemy->weapon_handler->fired.connect([&](WeaponData*, Vector2 origin, Vector2 direction) {
        origins.push_back(origin);
        directions.push_back(direction);
    });
    EXPECT_TRUE(enemy->shoot());
    EXPECT_FALSE(enemy->shoot({0, -1}));  // the rifle is still cooling down
    rig.graph.step_physics(61);
    EXPECT_TRUE(enemy->shoot({0, -1}));
    ASSERT_EQ(directions.size(), 2u);
    EXPECT_EQ(directions[0], Vector2(-1, 0));  // straight ahead, facing left
    EXPECT_EQ(directions[1], Vector2(0, -1));
    // The muzzle marker sits under the mirrored visual, ahead of the face.
    EXPECT_EQ(origins[0], enemy->muzzle_position());
    EXPECT_LT(origins[0].x, 0.0f);
}

TEST(EnemyAttack, WithoutAHandlerOrMarkerItFiresNothing) {
    EnemyRig rig;
    Enemy* dog = frozen(rig, DOG, {10, 0});
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->weapon_handler, nullptr);
    EXPECT_FALSE(dog->shoot());
    EXPECT_EQ(dog->muzzle_position(), Vector2(10, -22));
    dog->show_telegraph(true);  // the dog has a sign; a missing one would do nothing
    EXPECT_TRUE(dog->telegraph->is_visible());
}

TEST(EnemyBallistics, SolvesArcsAndLobsWhatItCannotReach) {
    struct Case {
        const char* name;
        Vector2 to;
        float speed;
        float gravity;
        bool high;
        Vector2 solved;
        Vector2 lobbed;
    };
    const float h = 0.70710678f;
    const Case cases[] = {
        {"root 0: both arcs at 45 degrees", {100, 0}, 200, 400, false, {h, -h}, {h, -h}},
        {"root 0, high arc", {100, 0}, 200, 400, true, {h, -h}, {h, -h}},
        {"out of reach", {100, 0}, 100, 400, false, {0, 0}, {h, -h}},
        {"out of reach to the left", {-100, 0}, 100, 400, false, {0, 0}, {-h, -h}},
        {"no gravity aims straight", {30, 40}, 100, 0, false, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {"exactly above", {0, -50}, 300, 400, false, {0, -1}, {0, -1}},
    };
    for (const Case& c : cases) {
        const Vector2 solved = EnemyBallistics::solve({0, 0}, c.to, c.speed, c.gravity, c.high);
        EXPECT_NEAR(solved.x, c.solved.x, 1e-3f) << c.name;
        EXPECT_NEAR(solved.y, c.solved.y, 1e-3f) << c.name;
        const Vector2 lob = EnemyBallistics::solve_or_lob({0, 0}, c.to, c.speed, c.gravity, c.high);
        EXPECT_NEAR(lob.x, c.lobbed.x, 1e-3f) << c.name;
        EXPECT_NEAR(lob.y, c.lobbed.y, 1e-3f) << c.name;
    }
    // Low and high arcs differ when there is room: the high one climbs steeper.
    const Vector2 low = EnemyBallistics::solve({0, 0}, {100, 0}, 300, 400, false);
    const Vector2 high = EnemyBallistics::solve({0, 0}, {100, 0}, 300, 400, true);
    EXPECT_LT(high.y, low.y);
}

}  // namespace
}  // namespace tarvik
