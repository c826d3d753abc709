// The storm gunship's attacks as the packaged scene carries them: how long each one warns,
// acts and recovers, in whole steps, in the first and the last phase; the bombing run's path
// and bombs; the beam chasing the player; and the drone drop's limits and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/temp_data_root.h"
#include "engine/scene/scene_graph.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/bosses/storm_gunship_beam.h"
#include "game/bosses/storm_gunship_bombing.h"
#include "game/bosses/storm_gunship_drop.h"
#include "game/components/hitbox_component.h"
#include "game/core/ticks.h"
#include "game/enemies/enemy.h"
#include "game/level_objects/enemy_scene_catalog.h"
#include "storm_gunship_rig.h"

namespace tarvik {
namespace {

using Stage = MachineBossAttack::Stage;

struct StageSteps {
    int telegraph = 0;
    int act = 0;
    int recover = 0;
};

/// Runs `name` from "Idle" and counts the steps spent in each stage until it hands back.
StageSteps run_attack(testing::GunshipRig& rig, StormGunship* boss, const std::string& name) {
    StageSteps steps;
    auto* attack = dynamic_cast<MachineBossAttack*>(boss->machine()->state(name));
    EXPECT_NE(attack, nullptr) << name;
    if (attack == nullptr) return steps;
    boss->machine()->transition_to(name);
    for (int i = 0; i < 1200 && boss->machine()->is_in(name); ++i) {
        const Stage stage = attack->stage;
        rig.graph.step_physics(1);
        (stage == Stage::TELEGRAPH ? steps.telegraph
         : stage == Stage::ACT     ? steps.act
                                   : steps.recover) += 1;
    }
    EXPECT_TRUE(boss->machine()->is_in(MachineBoss::IDLE_STATE)) << name;
    return steps;
}

TEST(StormGunshipAttacks, EachAttackWarnsActsAndRecoversOnTime) {
    struct Case {
        const char* attack;
        int phase;
        StageSteps steps;
    };
    // Every attack warns 0.8 s and recovers 0.7 s over the phase's speed (1.15 in phase 2,
    // 1.35 in phase 3), in whole steps. The acts: the beam burns 3 s; the run flies 340 px at
    // 120 px/s; the burst fires 4 shots 5 steps apart per burst (one burst in phase 1, three
    // in phase 3, re-aimed 0.444 s); the salvo 3 then 5 rockets 11 steps apart; the drop 2
    // drones 24 steps apart, and ends one interval after the last.
    const Case cases[] = {
        {"Beam", 1, {48, 180, 42}},    {"Beam", 3, {36, 180, 32}}, {"Bombing", 1, {48, 170, 42}},
        {"Bombing", 3, {36, 170, 32}}, {"Burst", 1, {48, 21, 42}}, {"Burst", 3, {36, 117, 32}},
        {"Salvo", 1, {48, 34, 42}},    {"Salvo", 3, {36, 56, 32}}, {"Drop", 2, {42, 49, 37}},
        {"Drop", 3, {36, 49, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attack) + " in phase " + std::to_string(c.phase));
        testing::GunshipRig rig;
        StormGunship* boss = rig.spawn();
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(rig.wake(boss));
        boss->phase = c.phase;
        const StageSteps steps = run_attack(rig, boss, c.attack);
        EXPECT_EQ(steps.telegraph, c.steps.telegraph);
        EXPECT_EQ(steps.act, c.steps.act);
        EXPECT_EQ(steps.recover, c.steps.recover);
    }
}

TEST(StormGunshipAttacks, TheBombingRunFliesRightToLeftAndBombsMarkedSpotsAhead) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    auto* run = dynamic_cast<StormGunshipBombing*>(boss->machine()->state("Bombing"));
    ASSERT_NE(run, nullptr);
    boss->machine()->transition_to("Bombing");
    EXPECT_TRUE(rig.logged_prefix("announce(BOSS_BOMBING_RUN"));
    EXPECT_FLOAT_EQ(run->start_x(), 570.0f);  // the arena's right edge (640) less 70
    EXPECT_FLOAT_EQ(run->end_x(), 230.0f);    // its left edge (160) plus 70
    std::vector<float> bomb_xs;
    float max_x = 0.0f;
    while (boss->machine()->is_in("Bombing") && run->stage != Stage::RECOVER) {
        const size_t before = rig.sounds->keys.size();
        rig.graph.step_physics(1);
        max_x = std::max(max_x, boss->global_position().x);
        for (size_t i = before; i < rig.sounds->keys.size(); ++i) {
            if (rig.sounds->keys[i] == "grenade_throw")
                bomb_xs.push_back(boss->global_position().x);
        }
    }
    // It took position at the start (reached in the telegraph), then flew to the end.
    EXPECT_FLOAT_EQ(max_x, 570.0f);
    EXPECT_FLOAT_EQ(boss->global_position().x, 230.0f);
    // A bomb on the first step of the run, then one every 64 px.
    const std::vector<float> expected{568.0f, 504.0f, 440.0f, 376.0f, 312.0f, 248.0f};
    EXPECT_EQ(bomb_xs, expected);
}

TEST(StormGunshipAttacks, TheBeamBurnsToTheFloorAndSweepsAfterThePlayer) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    // Far to the left, so the gunship must chase; it may not leave the arena's padding.
    rig.add_soldier(170.0f);
    auto* beam = dynamic_cast<StormGunshipBeam*>(boss->machine()->state("Beam"));
    ASSERT_NE(beam, nullptr);
    boss->machine()->transition_to("Beam");
    const float held_x = boss->global_position().x;
    ASSERT_NE(beam->beam_hitbox(), nullptr);
    while (beam->stage == Stage::TELEGRAPH) {
        EXPECT_FALSE(beam->beam_hitbox()->active);
        EXPECT_FLOAT_EQ(boss->global_position().x, held_x);  // it holds still while it warns
        rig.graph.step_physics(1);
    }
    rig.graph.step_physics(60);
    EXPECT_TRUE(beam->beam_hitbox()->active);
    // One second of tracking at 55 px/s.
    EXPECT_NEAR(boss->global_position().x, held_x - 55.0f, 1.0f);
    const auto* shape = dynamic_cast<const Collider*>(beam->beam_hitbox()->get_node("Shape"));
    ASSERT_NE(shape, nullptr);
    const float top = beam->beam_hitbox()->global_position().y;
    EXPECT_FLOAT_EQ(shape->size().y, testing::GunshipRig::GROUND_Y - top);
    EXPECT_FLOAT_EQ(shape->size().x, beam->beam_width);
    rig.step_until([&] { return !boss->machine()->is_in("Beam"); }, 600);
    EXPECT_FALSE(beam->beam_hitbox()->active);
    // Three seconds of tracking at 55 px/s; the arena's edge plus 40 (200) is still ahead.
    EXPECT_NEAR(boss->global_position().x, held_x - 165.0f, 1.0f);
}

TEST(StormGunshipAttacks, TheDropSpawnsDronesUntilThreeAreAbout) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    boss->phase = 2;
    auto* drop = dynamic_cast<StormGunshipDrop*>(boss->machine()->state("Drop"));
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(drop->is_available());
    boss->machine()->transition_to("Drop");
    EXPECT_TRUE(rig.logged_prefix("announce(BOSS_REINFORCEMENTS"));
    rig.step_until([&] { return !boss->machine()->is_in("Drop"); }, 600);
    const std::vector<Node*> minions = rig.graph.nodes_in_group(StormGunship::MINION_GROUP);
    ASSERT_EQ(minions.size(), 2u);
    for (Node* minion : minions) {
        auto* drone = dynamic_cast<Enemy*>(minion);
        ASSERT_NE(drone, nullptr);
        EXPECT_EQ(drone->parent(), boss->parent());
    }
    EXPECT_TRUE(drop->is_available());  // two about: it may still be drawn, and drops two more
    Node* third = rig.level->add_new_child<Node>("Third");
    third->add_to_group(StormGunship::MINION_GROUP);
    EXPECT_FALSE(drop->is_available());  // three about
    third->queue_free();
    rig.graph.step_physics(1);
    ASSERT_TRUE(drop->is_available());  // a minion that leaves the level leaves the count
    boss->machine()->transition_to("Drop");
    rig.step_until([&] { return !boss->machine()->is_in("Drop"); }, 600);
    EXPECT_EQ(rig.graph.nodes_in_group(StormGunship::MINION_GROUP).size(), 4u);
    EXPECT_FALSE(drop->is_available());
}

TEST(StormGunshipAttacks, ADropOfAnIdWithoutASceneDropsTheCataloguesStandIn) {
    testing::GunshipRig rig;
    EnemySceneCatalog::clear_cache();
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    boss->phase = 2;
    auto* drop = dynamic_cast<StormGunshipDrop*>(boss->machine()->state("Drop"));
    ASSERT_NE(drop, nullptr);
    drop->minion_id = "no_such_enemy";
    boss->machine()->transition_to("Drop");
    rig.step_until([&] { return drop->stage == Stage::RECOVER; }, 600);
    EXPECT_TRUE(rig.quiet.contains("no scene for 'no_such_enemy' yet, using 'soldier'"));
    const std::vector<Node*> minions = rig.graph.nodes_in_group(StormGunship::MINION_GROUP);
    ASSERT_EQ(minions.size(), 2u);
    for (const Node* minion : minions) {
        EXPECT_EQ(minion->scene_file_path(), "scenes/enemies/soldier/soldier");
    }
    drop->minion_id = "";
    EXPECT_FALSE(drop->is_available());
    EnemySceneCatalog::clear_cache();
}

TEST(StormGunshipAttacks, ADropWithNothingToSpawnSaysSoAndSpawnsNothing) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    boss->phase = 2;
    auto* drop = dynamic_cast<StormGunshipDrop*>(boss->machine()->state("Drop"));
    ASSERT_NE(drop, nullptr);
    // A data folder without a single enemy scene: not even the stand-in exists.
    testing::TempDataRoot empty("gunship_drop");
    EnemySceneCatalog::clear_cache();
    boss->machine()->transition_to("Drop");
    rig.step_until([&] { return drop->stage == Stage::RECOVER; }, 600);
    EXPECT_TRUE(rig.quiet.contains("StormGunshipDrop: cannot drop \"drone\""));
    EXPECT_TRUE(rig.graph.nodes_in_group(StormGunship::MINION_GROUP).empty());
    EnemySceneCatalog::clear_cache();
}

}  // namespace
}  // namespace tarvik
