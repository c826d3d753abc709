// The storm gunship fought headless beside a soldier made from the player scene: it wakes,
// every attack of its scene can hurt the soldier, and hits on its real hurtboxes (parts and
// core) take it through its phases to its death and boss_defeated. Also what it adds to the
// framework: following, the phase floor, the descent and the bared core; and a gunship freed
// in the middle of its attacks leaves nothing behind that touches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_graph.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/bosses/machine_boss_part.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/hit_data.h"
#include "storm_gunship_rig.h"

namespace tarvik {
namespace {

HitRef player_hit(int amount = 1) {
    return HitData::create({.amount = amount,
                            .type = Damage::Type::BULLET,
                            .team = Damage::Team::PLAYER,
                            .direction = {0.0f, -1.0f},
                            .owner_slot = 0});
}

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

TEST(StormGunshipFight, EveryAttackCanHurtASoldier) {
    struct Case {
        const char* attack;
        int phase;
        float soldier_x;  ///< where the attack comes down with the gunship at x 480
        int max_steps;
    };
    const Case cases[] = {
        {"Beam", 1, 470.0f, 300},     // straight under the beam
        {"Bombing", 1, 452.0f, 400},  // on the third bomb's marked spot
        {"Burst", 1, 300.0f, 300},    // aimed at
        {"Salvo", 1, 330.0f, 300},    // under the middle rocket
        {"Drop", 2, 420.0f, 900},     // a dropped drone dives at it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        testing::GunshipRig rig;
        StormGunship* boss = rig.spawn([](StormGunship& b) { b.follow_speed = 0.0; });
        ASSERT_NE(boss, nullptr);
        ASSERT_TRUE(rig.wake(boss));
        Player* soldier = rig.add_soldier(c.soldier_x);
        ASSERT_NE(soldier, nullptr);
        auto* hurtbox = soldier->get_node_as<HurtboxComponent>("Hurtbox");
        ASSERT_NE(hurtbox, nullptr);
        auto* attack = dynamic_cast<MachineBossAttack*>(boss->machine()->state(c.attack));
        ASSERT_NE(attack, nullptr);
        int hits = 0;
        std::string state_at_hit;
        MachineBossAttack::Stage stage_at_hit = MachineBossAttack::Stage::TELEGRAPH;
        hurtbox->hurt.connect([&](const HitRef&) {
            if (hits++ > 0) return;
            state_at_hit = boss->machine()->current_name();
            stage_at_hit = attack->stage;
        });
        boss->phase = c.phase;
        boss->machine()->transition_to(c.attack);
        ASSERT_TRUE(rig.step_until([&] { return hits > 0; }, c.max_steps));
        // Hurt by this attack (its shots may still be in the air as it recovers), never during
        // its telegraph. The drones, once dropped, fight on their own.
        if (std::string(c.attack) != "Drop") {
            EXPECT_EQ(state_at_hit, c.attack);
            EXPECT_NE(stage_at_hit, MachineBossAttack::Stage::TELEGRAPH);
        }
    }
}

TEST(StormGunshipFight, ShotDownThroughItsHurtboxesItPaysAndIsDefeatedAfterItsSequence) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    Player* soldier = rig.add_soldier(400.0f);
    ASSERT_NE(soldier, nullptr);
    EXPECT_FALSE(boss->is_visible());
    rig.log->clear();
    ASSERT_TRUE(rig.wake(boss));
    ASSERT_GE(rig.log->lines.size(), 2u);
    EXPECT_EQ(rig.log->lines[0].rfind("boss_started(", 0), 0u) << rig.log->lines[0];
    EXPECT_NE(rig.log->lines[0].find(", BOSS_STORM_GUNSHIP, 150, false)"), std::string::npos);
    EXPECT_EQ(rig.log->lines[1].rfind("boss_health_changed(", 0), 0u) << rig.log->lines[1];
    EXPECT_EQ(count_prefix(rig.log->lines, "boss_started("), 1);
    EXPECT_TRUE(boss->is_visible());
    EXPECT_TRUE(boss->is_in_group(MachineBoss::ENEMY_GROUP));

    // The soldier's fire: one-point hits on every part still whole and on the core, a few a
    // second; refused while a phase change makes it invulnerable.
    std::vector<HurtboxComponent*> hurtboxes{boss->hurtbox()};
    for (const Ref<MachineBossPart>& part : boss->parts) hurtboxes.push_back(part->hurtbox());
    ASSERT_EQ(hurtboxes.size(), 4u);
    std::vector<int> phases;
    boss->phase_changed.connect([&phases](int p) { phases.push_back(p); });
    int step = 0;
    while (step < 60 * 120 && !boss->is_dead) {
        if (step % 10 == 0) {
            for (HurtboxComponent* hurtbox : hurtboxes) {
                if (hurtbox->enabled()) hurtbox->receive_hit(player_hit());
                if (boss->is_dead) break;
            }
        }
        if (boss->is_dead) break;
        rig.graph.step_physics(1);
        ++step;
    }
    ASSERT_TRUE(boss->is_dead);
    EXPECT_EQ(phases, (std::vector<int>{2, 3}));
    EXPECT_EQ(boss->alive_part_count(), 0);
    EXPECT_FALSE(boss->is_in_group(MachineBoss::ENEMY_GROUP));
    EXPECT_FALSE(boss->is_in_group(MachineBoss::BOSS_GROUP));
    EXPECT_EQ(count_prefix(rig.log->lines, "enemy_killed("), 1);
    EXPECT_EQ(count_prefix(rig.log->lines, "boss_defeated("), 0);
    // Paid at once: the parts' 3 x 2000 and the hull's 30000.
    EXPECT_EQ(rig.state->team_score(), 36000);
    int after = 0;
    while (count_prefix(rig.log->lines, "boss_defeated(") == 0 && after < 600) {
        rig.graph.step_physics(1);
        ++after;
    }
    EXPECT_EQ(after, 168);  // 2.8 s
    EXPECT_FALSE(boss->get_node_as<Drawable>("Visual")->is_visible());
}

TEST(StormGunshipFight, ItFollowsThePlayerOnlyWhileIdleAndWithinItsPadding) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    // Keep it idling: no attack may be drawn.
    for (const auto& [name, state] : boss->machine()->states()) {
        if (auto* attack = dynamic_cast<MachineBossAttack*>(state.get())) attack->weight = 0.0;
    }
    const float home_x = boss->home_position.x;
    rig.graph.step_physics(60);
    EXPECT_FLOAT_EQ(boss->home_position.x, home_x);  // nobody alive: it stays
    rig.add_soldier(100.0f);
    rig.graph.step_physics(60 * 8);
    // Trailing the soldier, held at the arena's left edge (160) plus its padding (90).
    EXPECT_FLOAT_EQ(boss->home_position.x, 250.0f);
    EXPECT_NEAR(boss->global_position().x, 250.0f, 1.0f);
}

TEST(StormGunshipFight, BrokenPartsFloorThePhaseAndTheLastPhaseLowersItAndBaresTheCore) {
    testing::GunshipRig rig;
    StormGunship* boss = rig.spawn();
    ASSERT_NE(boss, nullptr);
    ASSERT_TRUE(rig.wake(boss));
    auto* armor = boss->get_node_as<Drawable>("Visual/CoreArmor");
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(boss->phase, 1);
    for (const Ref<MachineBossPart>& part : boss->parts) {
        while (!part->is_destroyed()) part->hurtbox()->receive_hit(player_hit(8));
    }
    EXPECT_EQ(boss->phase, 2);  // well above 0.66 of its health, but nothing left to break
    EXPECT_TRUE(armor->is_visible());
    const float home_y = boss->home_position.y;
    rig.log->clear();
    // Past the transition, phase 2's armour halves what reaches the core.
    rig.graph.step_physics(60);
    const int before = boss->health()->current();
    for (int i = 0; i < 4; ++i) boss->hurtbox()->receive_hit(player_hit());
    EXPECT_EQ(boss->health()->current(), before - 2);
    // One hit from phase 2 to below 0.33: one change, straight to 3, one descent.
    boss->health()->take_damage(player_hit(boss->health()->current() - 40));
    EXPECT_EQ(boss->phase, 3);
    EXPECT_FLOAT_EQ(boss->home_position.y, home_y + 50.0f);
    EXPECT_FALSE(armor->is_visible());
    EXPECT_EQ(count_prefix(rig.log->lines, "announce(BOSS_CORE_EXPOSED)"), 1);
    EXPECT_EQ(count_prefix(rig.log->lines, "boss_phase_changed("), 1);
}

TEST(StormGunshipFight, AGunshipFreedMidAttackLeavesNothingThatTouchesIt) {
    // Shells in flight, markers on the floor, smoke, drones and the beam's hitbox: run each
    // attack, free the gunship in the middle of it and step on. The address sanitizer build
    // turns any late touch of the freed gunship into a failure.
    for (const char* attack : {"Beam", "Bombing", "Burst", "Salvo", "Drop"}) {
        SCOPED_TRACE(attack);
        testing::GunshipRig rig;
        StormGunship* boss = rig.spawn();
        ASSERT_NE(boss, nullptr);
        rig.add_soldier(300.0f);
        ASSERT_TRUE(rig.wake(boss));
        boss->phase = 2;
        boss->machine()->transition_to(attack);
        auto* state = dynamic_cast<MachineBossAttack*>(boss->machine()->state(attack));
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(
            rig.step_until([&] { return state->stage == MachineBossAttack::Stage::ACT; }, 300));
        rig.graph.step_physics(12);
        Ref<StormGunship> ref(boss);
        boss->queue_free();
        rig.graph.step_physics(1);
        ASSERT_EQ(ref.get(), nullptr);
        rig.graph.step_physics(300);
    }
}

}  // namespace
}  // namespace tarvik
