// Enemy targets and sight: the nearest living player is chosen and kept until the next choice
// unless it dies; nobody alive means no target, no sight and the no-target point; the sight
// and attack boxes by record and awareness; facing the target, left when exactly above.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "enemy_rig.h"
#include "game/enemies/enemy.h"
#include "game/enemies/soldier_data.h"

namespace tarvik {
namespace {

using testing::EnemyRig;
using testing::StandInPlayer;

constexpr const char* SOLDIER = "scenes/enemies/soldier/soldier";

// A soldier that never moves on its own, so the test alone decides where everyone stands.
Enemy* still_soldier(EnemyRig& rig, Vector2 at = {0.0f, 0.0f}) {
    return rig.spawn(SOLDIER, at, -1, [](Enemy& e) {
        if (auto* machine = e.get_node_as<StateMachine>("StateMachine"))
            machine->auto_process = false;
    });
}

TEST(EnemyTargeting, ChoosesTheNearestLivingPlayer) {
    struct Case {
        const char* name;
        Vector2 first;
        bool first_alive;
        Vector2 second;
        bool second_alive;
        int expected;  ///< 0 first, 1 second, -1 none
    };
    const Case cases[] = {
        {"nearest wins", {100, 0}, true, {-40, 0}, true, 1},
        {"a tie goes to the first found", {50, 0}, true, {-50, 0}, true, 0},
        {"the dead are skipped", {10, 0}, false, {300, 0}, true, 1},
        {"nobody alive", {10, 0}, false, {20, 0}, false, -1},
    };
    for (const Case& c : cases) {
        EnemyRig rig;
        StandInPlayer* first = rig.add_player(c.first, 0);
        StandInPlayer* second = rig.add_player(c.second, 1);
        first->alive = c.first_alive;
        second->alive = c.second_alive;
        Enemy* enemy = still_soldier(rig);
        ASSERT_NE(enemy, nullptr);
        Transformable* expected = c.expected == 0 ? first : c.expected == 1 ? second : nullptr;
        EXPECT_EQ(enemy->get_player(), expected) << c.name;
        if (expected != nullptr) continue;
        EXPECT_FALSE(enemy->can_see_player()) << c.name;
        EXPECT_FALSE(enemy->player_in_attack_range()) << c.name;
        EXPECT_TRUE(std::isinf(enemy->player_target().x)) << c.name;
        EXPECT_TRUE(std::isinf(enemy->to_player().y)) << c.name;
        const int facing = enemy->facing;
        enemy->face_player();
        EXPECT_EQ(enemy->facing, facing) << c.name;
    }
}

TEST(EnemyTargeting, KeepsItsTargetUntilTheNextChoiceUnlessItDies) {
    EnemyRig rig;
    StandInPlayer* first = rig.add_player({60, 0}, 0);
    StandInPlayer* second = rig.add_player({90, 0}, 1);
    Enemy* enemy = still_soldier(rig);
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->get_player(), first);
    // The other player walks nearer: nothing changes before the half second is over.
    second->set_position({20, 0});
    rig.graph.step_physics(20);
    EXPECT_EQ(enemy->get_player(), first);
    rig.graph.step_physics(11);
    EXPECT_EQ(enemy->get_player(), second);
    // A target that dies is replaced at the next call.
    second->alive = false;
    EXPECT_EQ(enemy->get_player(), first);
}

TEST(EnemyTargeting, SightAndAttackBoxes) {
    struct Case {
        const char* name;
        Vector2 player;
        double awareness;
        bool sees;
        bool in_attack;
    };
    // The soldier's record: sight 200 x 64, attack 150.
    const Case cases[] = {
        {"close ahead", {100, 0}, 0, true, true},
        {"beyond the attack box", {180, 0}, 0, true, false},
        {"beyond sight", {210, 0}, 0, false, false},
        {"too high", {50, -70}, 0, false, false},
        {"awareness widens sight", {300, -50}, 360, true, false},
        {"awareness keeps the height", {300, -70}, 360, false, false},
        {"behind counts too", {-120, 0}, 0, true, true},
    };
    for (const Case& c : cases) {
        EnemyRig rig;
        rig.add_player(c.player);
        Enemy* enemy = still_soldier(rig);
        ASSERT_NE(enemy, nullptr);
        enemy->awareness_range = c.awareness;
        EXPECT_EQ(enemy->can_see_player(), c.sees) << c.name;
        EXPECT_EQ(enemy->player_in_attack_range(), c.in_attack) << c.name;
    }
}

TEST(EnemyTargeting, WithoutARecordItSeesNobody) {
    EnemyRig rig;
    rig.add_player({20, 0});
    Enemy* enemy = rig.spawn(SOLDIER, {0, 0}, -1, [](Enemy& e) { e.data = nullptr; });
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->get_player(), nullptr);
    EXPECT_FALSE(enemy->can_see_player());
    EXPECT_FALSE(enemy->player_in_attack_range());
}

TEST(EnemyTargeting, FacesItsTargetAndLeftWhenItIsExactlyAbove) {
    struct Case {
        float player_x;
        int start;
        int facing;
    };
    const Case cases[] = {{50, -1, 1}, {-50, 1, -1}, {0, 1, -1}};
    for (const Case& c : cases) {
        EnemyRig rig;
        rig.add_player({c.player_x, -30});
        Enemy* enemy = still_soldier(rig);
        ASSERT_NE(enemy, nullptr);
        enemy->set_facing(c.start);
        enemy->face_player();
        EXPECT_EQ(enemy->facing, c.facing) << c.player_x;
        EXPECT_FLOAT_EQ(enemy->visual->scale().x, static_cast<float>(c.facing)) << c.player_x;
        EXPECT_EQ(enemy->player_target(), Vector2(c.player_x, -54)) << c.player_x;
    }
}

}  // namespace
}  // namespace tarvik
