// The generic machine-boss attacks: where the lob volley and the sky drop aim and when their
// shots leave, the salvo's fan, the aimed burst's shots per phase, and a lob's flight.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/resource/resource_loader.h"
#include "game/bosses/machine_boss_aimed_burst.h"
#include "game/bosses/machine_boss_lob_volley.h"
#include "game/bosses/machine_boss_salvo.h"
#include "game/bosses/machine_boss_sky_drop.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/projectile.h"
#include "machine_boss_rig.h"

namespace tarvik {
namespace {

using testing::MachineBossRig;

constexpr const char* SHELL_SCENE = "scenes/bosses/level2_boss/boss_shell";

std::shared_ptr<WeaponData> weapon(const char* path) {
    return ResourceLoader::load_as<WeaponData>(path);
}

/// Steps until the named attack is the boss's state; false when it never came.
bool until_attack(MachineBossRig& rig, MachineBoss& boss, const char* name) {
    return rig.step_until([&] { return boss.machine()->is_in(name); }, 400);
}

TEST(MachineBossLobVolley, MarksARowAroundThePlayerAndLobsLeftToRight) {
    struct Case {
        float player_x;
        int phase;
        std::vector<float> targets;
    };
    // The arena runs from 160 to 640 (the boss at 600, its lock 40 px further).
    const Case cases[] = {
        {400, 1, {348, 400, 452}},
        {400, 3, {296, 348, 400, 452, 504}},
        {150, 1, {172, 172, 202}},  // against the wall the row piles up on the clamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_x);
        MachineBossRig rig;
        rig.add_player({c.player_x, 0});
        MachineBossLobVolley* volley = nullptr;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node&, StateMachine& m) {
            volley = m.add_new_child<MachineBossLobVolley>();
            volley->set_name("Volley");
            volley->weapon = weapon("resources/bosses/boss_shell");
        });
        boss->phase = c.phase;
        rig.wake(*boss);
        ASSERT_TRUE(until_attack(rig, *boss, "Volley"));
        ASSERT_EQ(volley->targets().size(), c.targets.size());
        for (size_t i = 0; i < c.targets.size(); ++i) {
            EXPECT_FLOAT_EQ(volley->targets()[i].x, c.targets[i]) << i;
            EXPECT_FLOAT_EQ(volley->targets()[i].y, 0.0f);
        }
        rig.graph.step_physics(1);
        EXPECT_EQ(rig.active_count(testing::MARKER_SCENE), static_cast<int>(c.targets.size()));
        ASSERT_TRUE(
            rig.step_until([&] { return volley->stage == MachineBossAttack::Stage::ACT; }, 60));
        // A shell on the first act step, then one every 0.15 s (9 steps).
        for (size_t shell = 1; shell <= c.targets.size(); ++shell) {
            rig.graph.step_physics(1);
            EXPECT_EQ(volley->next_index(), shell);
            rig.graph.step_physics(8);
            EXPECT_EQ(volley->next_index(), shell);
        }
        rig.graph.step_physics(1);
        EXPECT_EQ(volley->stage, MachineBossAttack::Stage::RECOVER);
    }
}

TEST(MachineBoss, ALobComesDownOnItsTarget) {
    MachineBossRig rig;
    MachineBoss* boss = rig.make_boss({600, 0});
    auto shell_weapon = weapon("resources/bosses/boss_shell");
    auto* shell =
        dynamic_cast<Projectile*>(boss->lob(shell_weapon.get(), {580, -90}, {420, 0}, 1.1));
    ASSERT_NE(shell, nullptr);
    Vector2 last = shell->global_position();
    int steps = 0;
    while (Pools::is_active(shell) && steps < 200) {
        last = shell->global_position();
        rig.graph.step_physics(1);
        ++steps;
    }
    EXPECT_NEAR(steps, 66, 3);
    EXPECT_NEAR(last.x, 420.0f, 6.0f);
    EXPECT_NEAR(last.y, 0.0f, 8.0f);
    // Without a weapon nothing flies.
    EXPECT_EQ(boss->lob(nullptr, {580, -90}, {420, 0}, 1.1), nullptr);
    EXPECT_EQ(rig.active_count(SHELL_SCENE), 0);
}

TEST(MachineBossSalvo, FansOutLowestFirst) {
    struct Case {
        int count, index;
        double degrees_up;  ///< above the horizontal, to the left
    };
    const Case cases[] = {{3, 0, -3.2}, {3, 1, 21.8}, {3, 2, 46.8}, {5, 1, 9.3}, {1, 0, 21.8}};
    MachineBossSalvo salvo;
    for (const Case& c : cases) {
        const Vector2 d = salvo.shot_direction(c.index, c.count);
        EXPECT_LT(d.x, 0.0f);
        EXPECT_NEAR(std::atan2(-d.y, -d.x) * 180.0 / std::numbers::pi, c.degrees_up, 0.1)
            << c.count << " " << c.index;
    }
}

TEST(MachineBossAimedBurst, FiresABurstPerPhaseAlongTheLockedLine) {
    struct Case {
        int phase;
        std::vector<int> shot_steps;  ///< act steps that fire
        int act_steps;
    };
    const Case cases[] = {
        {1, {1, 6, 11, 16}, 21},
        // Two bursts, the second aimed afresh for 0.6 / 1.15 s (32 steps).
        {2, {1, 6, 11, 16, 54, 59, 64, 69}, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        MachineBossRig rig;
        rig.add_player({400, 0});
        MachineBossAimedBurst* burst = nullptr;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss&, Node&, StateMachine& m) {
            burst = m.add_new_child<MachineBossAimedBurst>();
            burst->set_name("Burst");
            burst->weapon = weapon("resources/bosses/boss_gun");
        });
        boss->phase = c.phase;
        rig.wake(*boss);
        ASSERT_TRUE(until_attack(rig, *boss, "Burst"));
        ASSERT_TRUE(
            rig.step_until([&] { return burst->stage == MachineBossAttack::Stage::ACT; }, 60));
        // Aimed at the player's chest from the boss: left and a little down.
        EXPECT_LT(burst->direction().x, -0.99f);
        const auto fired = [&] {
            return static_cast<int>(std::count(rig.sounds->keys.begin(), rig.sounds->keys.end(),
                                               std::string("enemy_rifle_fire")));
        };
        std::vector<int> shots;
        int step = 0;
        while (burst->stage == MachineBossAttack::Stage::ACT && step < 200) {
            const int before = fired();
            rig.graph.step_physics(1);
            ++step;
            if (fired() > before) shots.push_back(step);
        }
        EXPECT_EQ(shots, c.shot_steps);
        EXPECT_EQ(step, c.act_steps);
    }
}

TEST(MachineBossSkyDrop, DropsApartInTheStripBeforeTheBoss) {
    struct Case {
        double lock_offset;  ///< the arena's right edge relative to the boss
        size_t drops;
    };
    // 40: a strip from 176 to 530 takes every drop; 400: a strip shorter than the gap takes one.
    for (const Case c : {Case{40.0, 4}, Case{400.0, 1}}) {
        SCOPED_TRACE(c.lock_offset);
        MachineBossRig rig;
        rig.add_player({100, 0});
        MachineBossSkyDrop* drop = nullptr;
        MachineBoss* boss = rig.make_boss({600, 0}, [&](MachineBoss& b, Node&, StateMachine& m) {
            b.arena_lock_offset = c.lock_offset;
            drop = m.add_new_child<MachineBossSkyDrop>();
            drop->set_name("Drop");
            drop->weapon = weapon("resources/bosses/boss_rubble");
        });
        boss->rng.set_seed(5);
        rig.wake(*boss);
        ASSERT_TRUE(until_attack(rig, *boss, "Drop"));
        const auto& targets = drop->targets();
        ASSERT_EQ(targets.size(), c.drops);
        // The first falls on the player, clamped into the strip.
        EXPECT_FLOAT_EQ(targets[0].x, static_cast<float>(boss->arena_left() + 16.0));
        for (size_t i = 0; i < targets.size(); ++i) {
            EXPECT_GE(targets[i].x, boss->arena_left() + 16.0 - 1e-3);
            EXPECT_LE(targets[i].x, std::max(530.0, boss->arena_left() + 16.0) + 1e-3);
            for (size_t j = 0; j < i; ++j) EXPECT_GE(std::abs(targets[i].x - targets[j].x), 40.0f);
        }
    }
}

}  // namespace
}  // namespace tarvik
