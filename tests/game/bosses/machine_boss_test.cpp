// The machine-boss core: waking (once, shown, health for the room's slots), the damage pool,
// phases at their thresholds, parts passing their share and breaking, and the defeat's order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "machine_boss_rig.h"

namespace tarvik {
namespace {

using testing::MachineBossRig;

/// Core hits reach the health one for one.
void unarmoured(MachineBoss& boss, Node&, StateMachine&) {
    boss.core_damage_multiplier = {1.0f, 1.0f, 1.0f};
}

TEST(MachineBoss, WakesOnceShownWithTheHealthOfItsRoom) {
    struct Case {
        int slots;
        int health;
    };
    for (const Case c : {Case{1, 240}, Case{2, 360}}) {
        SCOPED_TRACE(c.slots);
        MachineBossRig rig(c.slots);
        MachineBoss* boss = rig.make_boss({600, 0});
        // Dormant: hidden, a boss but no enemy yet, and nothing gets through.
        EXPECT_FALSE(boss->is_visible());
        EXPECT_TRUE(boss->is_in_group("boss"));
        EXPECT_FALSE(boss->is_in_group("enemy"));
        EXPECT_FALSE(MachineBossRig::hit(boss->hurtbox(), 5));
        EXPECT_EQ(boss->health()->current(), c.health);

        boss->activate();
        boss->activate();
        const std::string tail = ", BOSS, " + std::to_string(c.health) + ", false)";
        ASSERT_EQ(rig.count("boss_started("), 1);
        const int started = rig.first("boss_started(");
        EXPECT_NE(rig.log->lines[started].find(tail), std::string::npos) << rig.log->lines[started];
        EXPECT_EQ(rig.first("boss_health_changed("), started + 1);
        EXPECT_NE(rig.log->lines[started + 1].find(std::to_string(c.health) + ", " +
                                                   std::to_string(c.health) + ")"),
                  std::string::npos);
        EXPECT_TRUE(boss->is_in_group("enemy"));
        EXPECT_TRUE(boss->machine()->is_in("Intro"));
        EXPECT_TRUE(boss->is_visible());
        // The intro rolls it in from 160 px to the right; it is untouchable until it stops.
        EXPECT_EQ(boss->position().x, 760.0f);
        EXPECT_FALSE(MachineBossRig::hit(boss->hurtbox(), 5));
        ASSERT_TRUE(rig.step_until([&] { return boss->machine()->is_in("Idle"); }, 130));
        EXPECT_EQ(rig.states, (std::vector<std::string>{"Intro", "Idle"}));
        EXPECT_EQ(boss->position().x, 600.0f);
        EXPECT_TRUE(MachineBossRig::hit(boss->hurtbox(), 5));
    }
}

TEST(MachineBoss, PhasesStartAtTheirThresholds) {
    struct Case {
        int slots;
        int health_left;
        int phase;
    };
    const Case cases[] = {
        {1, 159, 1}, {1, 158, 2}, {1, 80, 2},  {1, 79, 3},  {1, 1, 3},
        {2, 238, 1}, {2, 237, 2}, {2, 119, 2}, {2, 118, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.health_left));
        MachineBossRig rig(c.slots);
        MachineBoss* boss = rig.make_boss({600, 0}, unarmoured);
        rig.wake(*boss);
        rig.log->clear();
        // One hit straight to the mark: a hit across both thresholds is one change.
        ASSERT_TRUE(
            MachineBossRig::hit(boss->hurtbox(), boss->health()->current() - c.health_left));
        EXPECT_EQ(boss->health()->current(), c.health_left);
        EXPECT_EQ(boss->phase, c.phase);
        EXPECT_EQ(rig.count("boss_phase_changed("), c.phase > 1 ? 1 : 0);
        if (c.phase > 1) {
            // Invulnerable while it changes, then open again.
            EXPECT_TRUE(boss->in_transition());
            EXPECT_FALSE(MachineBossRig::hit(boss->hurtbox(), 1));
            rig.graph.step_physics(48);
            EXPECT_TRUE(MachineBossRig::hit(boss->hurtbox(), 1));
        }
    }
}

TEST(MachineBoss, CoreHitsGoThroughTheArmouredPool) {
    // Phase 1 takes 0.35 of each point: the third one-point hit is the first to count.
    MachineBossRig rig;
    MachineBoss* boss = rig.make_boss({600, 0});
    rig.wake(*boss);
    const int expected[] = {240, 240, 239, 239, 239, 238};
    for (const int health : expected) {
        ASSERT_TRUE(MachineBossRig::hit(boss->hurtbox(), 1));
        EXPECT_EQ(boss->health()->current(), health);
    }
    EXPECT_NEAR(boss->damage_pool(), 0.1, 1e-6);
    // Before the fight and after death, feeding the pool changes nothing.
    MachineBoss* asleep = rig.make_boss({900, 0});
    asleep->apply_core_damage(50.0, HitData::create({}));
    EXPECT_EQ(asleep->health()->current(), 240);
    // Nothing from shares that are no damage at all.
    const double odd[] = {-20.0, 0.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const double amount : odd) boss->apply_core_damage(amount, HitData::create({}));
    EXPECT_EQ(boss->health()->current(), 238);
    EXPECT_NEAR(boss->damage_pool(), 0.1, 1e-6);
    // Never below 0, whatever the hit.
    boss->apply_core_damage(1.0e12, HitData::create({}));
    EXPECT_EQ(boss->health()->current(), 0);
    EXPECT_TRUE(boss->is_dead);
}

TEST(MachineBoss, APartPassesItsShareAndBreaks) {
    struct Case {
        double core_transfer;
        int hits;  ///< one point each on the part
        int core_loss;
    };
    const Case cases[] = {{0.5, 1, 0}, {0.5, 2, 1},  {0.5, 5, 2},
                          {0.0, 6, 0}, {-1.0, 6, 0}, {2.0, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.core_transfer);
        MachineBossRig rig;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node& visual, StateMachine&) {
            MachineBossRig::add_part(visual, "Gun", 50, c.core_transfer);
        });
        rig.wake(*boss);
        MachineBossPart* gun = boss->get_part("Gun");
        ASSERT_NE(gun, nullptr);
        for (int i = 0; i < c.hits; ++i) ASSERT_TRUE(MachineBossRig::hit(gun->hurtbox(), 1));
        EXPECT_EQ(gun->health()->current(), 50 - c.hits);
        EXPECT_EQ(boss->health()->current(), 240 - c.core_loss);
    }

    // The breaking hit passes its whole amount, pays the part's score and closes the part.
    MachineBossRig rig;
    MachineBoss* boss = rig.make_boss({600, 0}, [](MachineBoss&, Node& visual, StateMachine&) {
        MachineBossPart* gun = MachineBossRig::add_part(visual, "Gun", 4);
        gun->add_new_child<Transformable>()->set_name("Intact");
        gun->add_new_child<Transformable>()->set_name("Wreck");
        MachineBossRig::add_part(visual, "Mortar", 30);
    });
    rig.wake(*boss);
    MachineBossPart* gun = boss->get_part("Gun");
    rig.log->clear();
    ASSERT_TRUE(MachineBossRig::hit(gun->hurtbox(), 10, 1));
    EXPECT_TRUE(gun->is_destroyed());
    EXPECT_EQ(boss->health()->current(), 235);
    EXPECT_FALSE(boss->is_part_alive("Gun"));
    EXPECT_TRUE(boss->is_part_alive("Mortar"));
    EXPECT_TRUE(boss->is_part_alive(""));
    EXPECT_EQ(boss->alive_part_count(), 1);
    EXPECT_FALSE(gun->get_node_as<Transformable>("Intact")->is_visible());
    EXPECT_TRUE(gun->get_node_as<Transformable>("Wreck")->is_visible());
    EXPECT_EQ(rig.state->run_state(1)->score, 2000);
    EXPECT_EQ(rig.count("boss_part_destroyed("), 1);
    EXPECT_FALSE(MachineBossRig::hit(gun->hurtbox(), 1));
    // A phase change opens the living parts again, never a broken one.
    boss->core_damage_multiplier = {1.0f, 1.0f, 1.0f};
    boss->apply_core_damage(100.0, HitData::create({}));
    ASSERT_EQ(boss->phase, 2);
    rig.graph.step_physics(60);
    EXPECT_FALSE(MachineBossRig::hit(gun->hurtbox(), 1));
    EXPECT_TRUE(MachineBossRig::hit(boss->get_part("Mortar")->hurtbox(), 1));
}

TEST(MachineBoss, DefeatPaysAtOnceAndReportsAfterTheSequence) {
    MachineBossRig rig(2);
    MachineBoss* boss = rig.make_boss({600, 0}, unarmoured);
    rig.wake(*boss);
    ASSERT_TRUE(MachineBossRig::hit(boss->hurtbox(), 200));
    rig.graph.step_physics(60);
    rig.log->clear();
    // The killing hit, from slot 1, taken from above a third: phase 3 first, then the death.
    boss->phase_thresholds = {0.66f, 0.33f};
    ASSERT_TRUE(MachineBossRig::hit(boss->hurtbox(), 160, 1));
    EXPECT_TRUE(boss->is_dead);
    EXPECT_FALSE(boss->is_in_group("enemy"));
    EXPECT_FALSE(boss->is_in_group("boss"));
    EXPECT_EQ(rig.state->run_state(1)->score, 20000);
    EXPECT_EQ(rig.state->run_state(0)->score, 0);
    const int health = rig.first("boss_health_changed(");
    const int phase = rig.first("boss_phase_changed(");
    const int killed = rig.first("enemy_killed(");
    ASSERT_GE(health, 0);
    EXPECT_LT(health, phase);
    EXPECT_LT(phase, killed);
    EXPECT_NE(rig.log->lines[killed].find("boss"), std::string::npos);
    EXPECT_TRUE(boss->machine()->is_in("Dead"));
    // Hits after death change nothing.
    EXPECT_FALSE(MachineBossRig::hit(boss->hurtbox(), 5));
    // 2.8 s: 168 steps after the killing hit.
    rig.graph.step_physics(167);
    EXPECT_EQ(rig.count("boss_defeated("), 0);
    rig.graph.step_physics(1);
    EXPECT_EQ(rig.count("boss_defeated("), 1);
    EXPECT_FALSE(boss->visual()->is_visible());
    rig.graph.step_physics(60);
    EXPECT_EQ(rig.count("boss_defeated("), 1);
    EXPECT_EQ(rig.count("enemy_killed("), 1);
}

}  // namespace
}  // namespace tarvik
