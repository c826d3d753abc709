// The scrap crawler: in its test arena beside a real soldier each of its attacks can hurt him,
// and it is shot down through its real hurtboxes (gun, mortar, core) to boss_defeated; the
// pause between attacks and the stages of its own two, the phase floor once its parts are
// broken, the core armour in phase 3, the slam's aim and ball, and the ground waves.
#include "game/bosses/scrap_crawler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "../level/sandbox_rig.h"
#include "engine/render/drawable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/boss_ground_wave.h"
#include "game/bosses/scrap_crawler_slam.h"
#include "game/level/level.h"
#include "game/player/player.h"
#include "machine_boss_rig.h"

namespace tarvik {
namespace {

constexpr const char* ARENA = "scenes/test/scrap_crawler_arena";
constexpr const char* WAVE_SCENE = "scenes/bosses/level2_boss/boss_ground_wave";

/// The test arena with its soldier walked in and the crawler rolled in and idle.
struct ArenaFight {
    ArenaFight() {
        level = dynamic_cast<Level*>(rig.graph.current_scene());
        if (level == nullptr) return;
        boss = level->get_node_as<ScrapCrawler>("Entities/Boss");
        player = level->players.empty() ? nullptr : level->players[0].get();
    }

    /// Walks the soldier into the arena and waits until the crawler has rolled in.
    bool start() {
        if (boss == nullptr || player == nullptr) return false;
        rig.graph.step_physics(10);
        // Into the arena's trigger, then on, while the screen scrolls up to the arena's lock.
        place(200.0f);
        rig.graph.step_physics(2);
        place(420.0f);
        for (int i = 0; i < 400 && !boss->machine()->is_in("Idle"); ++i) rig.graph.step_physics(1);
        return boss->machine()->is_in("Idle");
    }

    void place(float x) const {
        const Vector2 at{x, 224.0f};
        player->set_global_position(at);
        player->last_safe_position = at;
    }

    bool step_until(const std::function<bool()>& done, int max_steps) {
        for (int i = 0; i < max_steps && !done(); ++i) rig.graph.step_physics(1);
        return done();
    }

    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : rig.log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    testing::SandboxRig rig{ARENA};
    Level* level = nullptr;
    ScrapCrawler* boss = nullptr;
    Player* player = nullptr;
};

TEST(ScrapCrawler, WakesInItsArenaAndEachAttackCanHurtTheSoldier) {
    struct Case {
        const char* attack;
        float player_x;
    };
    const Case cases[] = {
        {"Ram", 500}, {"Slam", 400}, {"Volley", 400}, {"Burst", 430}, {"Rubble", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        ArenaFight fight;
        ASSERT_NE(fight.boss, nullptr);
        ASSERT_TRUE(fight.start());
        EXPECT_EQ(fight.count("boss_started("), 1);
        EXPECT_EQ(fight.boss->health()->max_health, 120);
        fight.place(c.player_x);
        fight.rig.graph.step_physics(1);
        ASSERT_TRUE(fight.player->is_alive());
        ASSERT_FALSE(fight.player->is_invincible);
        fight.boss->machine()->transition_to(c.attack);
        int steps = 0;
        while (fight.count("player_died(") == 0 && steps < 400) {
            fight.rig.graph.step_physics(1);
            ++steps;
        }
        EXPECT_EQ(fight.count("player_died("), 1) << "after " << steps << " steps";
    }
}

TEST(ScrapCrawler, IdlesNineTenthsOfASecondBetweenAttacksOverThePhasesSpeed) {
    struct Case {
        int phase;
        int steps;
    };
    // 0.9 s at the speeds 1.0, 1.15 and 1.35.
    for (const Case c : {Case{1, 54}, Case{2, 47}, Case{3, 40}}) {
        SCOPED_TRACE(c.phase);
        ArenaFight fight;
        ASSERT_TRUE(fight.start());
        fight.player->start_invincibility(10000.0);
        fight.boss->phase = c.phase;
        fight.boss->machine()->transition_to("Idle");
        int steps = 0;
        while (fight.boss->machine()->is_in("Idle") && steps < 200) {
            fight.rig.graph.step_physics(1);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
    }
}

TEST(ScrapCrawler, EachAttackStagesItsMoves) {
    struct Case {
        const char* attack;
        int telegraph, act, recover;  ///< steps
    };
    const Case cases[] = {
        // 0.8 s revving; 170 px out at 280 px/s (37 steps) and back at 90 px/s (114 steps);
        // 0.7 s recovering.
        {"Ram", 48, 151, 42},
        // 0.8 s lifting and hanging; from 170 px up the ball lands on the 29th step; the
        // landing's hit-stop (0.05 s) holds game time for three steps of the 0.7 s recovery.
        {"Slam", 48, 29, 45},
        // A burst of 4 shots 5 steps apart; 4 pieces of scrap 11 steps apart, the act ending
        // one interval after the last.
        {"Burst", 48, 21, 42},
        {"Rubble", 48, 45, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        ArenaFight fight;
        ASSERT_TRUE(fight.start());
        fight.player->start_invincibility(10000.0);
        fight.place(300.0f);
        const float home_x = fight.boss->position().x;
        auto* attack = fight.boss->machine()->get_node_as<MachineBossAttack>(c.attack);
        ASSERT_NE(attack, nullptr);
        fight.boss->machine()->transition_to(c.attack);
        int steps[3] = {0, 0, 0};
        float farthest = home_x;
        while (fight.boss->machine()->is_in(c.attack) && steps[2] < 400) {
            ++steps[static_cast<int>(attack->stage)];
            fight.rig.graph.step_physics(1);
            farthest = std::min(farthest, fight.boss->position().x);
        }
        EXPECT_EQ(steps[0], c.telegraph);
        EXPECT_EQ(steps[1], c.act);
        EXPECT_EQ(steps[2], c.recover);
        if (std::string(c.attack) == "Ram") {
            EXPECT_FLOAT_EQ(farthest, home_x - 170.0f);
        }
        EXPECT_FLOAT_EQ(fight.boss->position().x, home_x);
    }
}

TEST(ScrapCrawler, ShotDownThroughItsRealHurtboxes) {
    ArenaFight fight;
    ASSERT_NE(fight.boss, nullptr);
    ASSERT_TRUE(fight.start());
    fight.player->start_invincibility(10000.0);
    ScrapCrawler& boss = *fight.boss;
    // A pistol's one-point bullets at its rate, on whatever they can reach.
    int shots = 0;
    const auto shoot = [&](HurtboxComponent* hurtbox) {
        testing::MachineBossRig::hit(hurtbox, 1);
        ++shots;
        fight.rig.graph.step_physics(10);
    };
    MachineBossPart* gun = boss.get_part("Gun");
    MachineBossPart* mortar = boss.get_part("Mortar");
    ASSERT_NE(gun, nullptr);
    ASSERT_NE(mortar, nullptr);
    while (!gun->is_destroyed() && shots < 200) shoot(gun->hurtbox());
    EXPECT_EQ(boss.phase, 1);
    while (!mortar->is_destroyed() && shots < 400) shoot(mortar->hurtbox());
    // No part left: phase 2 whatever the health.
    EXPECT_EQ(boss.phase, 2);
    EXPECT_EQ(fight.count("boss_part_destroyed("), 2);
    EXPECT_GT(boss.health()->ratio(), 0.66);
    auto* armor = boss.get_node_as<Drawable>("Visual/CoreArmor");
    ASSERT_NE(armor, nullptr);
    EXPECT_TRUE(armor->is_visible());
    while (!boss.is_dead && shots < 1000) {
        shoot(boss.hurtbox());
        if (boss.phase == 3) {
            EXPECT_FALSE(armor->is_visible());
        }
    }
    ASSERT_TRUE(boss.is_dead);
    EXPECT_EQ(fight.count("announce(BOSS_CORE_EXPOSED)"), 1);
    // About a minute of pistol fire with misses and dodges: some 190 bullets that land.
    EXPECT_GT(shots, 150);
    EXPECT_LT(shots, 260);
    EXPECT_EQ(fight.count("enemy_killed("), 1);
    EXPECT_EQ(fight.count("boss_defeated("), 0);
    fight.rig.graph.step_physics(170);
    EXPECT_EQ(fight.count("boss_defeated("), 1);
    EXPECT_FALSE(boss.get_node_as<Drawable>("WreckingBall")->is_visible());
    fight.rig.graph.step_physics(200);
    EXPECT_EQ(fight.count("level_completed("), 1);
}

TEST(ScrapCrawler, BrokenPartsOrNoneStartPhaseTwo) {
    struct Case {
        int parts;
    };
    for (const Case c : {Case{0}, Case{2}}) {
        SCOPED_TRACE(c.parts);
        testing::MachineBossRig rig;
        MachineBoss* boss = rig.make_boss(
            {600, 0},
            [&](MachineBoss&, Node& visual, StateMachine&) {
                for (int i = 0; i < c.parts; ++i) {
                    testing::MachineBossRig::add_part(visual, "Part" + std::to_string(i), 2);
                }
            },
            std::make_unique<ScrapCrawler>());
        rig.wake(*boss);
        if (c.parts == 0) {
            // Its first loss of health.
            for (int i = 0; i < 3; ++i) testing::MachineBossRig::hit(boss->hurtbox(), 1);
            EXPECT_EQ(boss->health()->current(), 239);
        } else {
            for (const auto& part : boss->parts) testing::MachineBossRig::hit(part->hurtbox(), 2);
        }
        EXPECT_EQ(boss->phase, 2);
        EXPECT_DOUBLE_EQ(boss->core_multiplier(), 0.5);
    }
}

TEST(ScrapCrawlerSlam, AimsBetweenItsLimitsAndPutsTheBallBack) {
    struct Case {
        float player_x;
        float target_x;
    };
    // The arena is 240..720 and the crawler at 630: targets from 256 to 540.
    const Case cases[] = {{400, 400}, {600, 540}, {100, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player_x);
        ArenaFight fight;
        ASSERT_TRUE(fight.start());
        fight.player->start_invincibility(10000.0);
        fight.place(c.player_x);
        auto* slam = fight.boss->machine()->get_node_as<ScrapCrawlerSlam>("Slam");
        ASSERT_NE(slam, nullptr);
        HitboxComponent* ball = slam->ball_node();
        ASSERT_NE(ball, nullptr);
        const Vector2 rest = ball->global_position();
        fight.boss->machine()->transition_to("Slam");
        EXPECT_FLOAT_EQ(slam->hang_point().x, c.target_x);
        EXPECT_FLOAT_EQ(slam->hang_point().y, 224.0f - 170.0f);
        // Up in the telegraph, hanging over the target before the drop.
        ASSERT_TRUE(
            fight.step_until([&] { return slam->stage == MachineBossAttack::Stage::ACT; }, 120));
        EXPECT_EQ(ball->global_position(), slam->hang_point());
        EXPECT_TRUE(ball->active);
        // Killed mid-drop: the ball goes back to rest and hurts no more.
        fight.rig.graph.step_physics(5);
        testing::MachineBossRig::hit(fight.boss->hurtbox(), 1000);
        ASSERT_TRUE(fight.boss->is_dead);
        EXPECT_FALSE(ball->active);
        EXPECT_EQ(ball->global_position(), rest);
    }
}

TEST(BossGroundWave, RunsItsCourseUnlessAWallStopsIt) {
    struct Case {
        float direction;
        bool wall;  ///< a wall 40 px to the left
        float end_x;
        int steps;  ///< until it is back in its pool
    };
    const Case cases[] = {
        {1.0f, false, 840.0f, 96},  // 240 px at 150 px/s: 1.6 s
        {0.0f, false, 360.0f, 96},  // 0 runs left
        {-1.0f, true, 0.0f, 0},     // gone at the wall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        testing::MachineBossRig rig;
        if (c.wall) rig.add_wall({560.0f, -20.0f}, {10.0f, 40.0f});
        auto scene = ResourceLoader::load_as<SceneAsset>(WAVE_SCENE);
        auto* wave = dynamic_cast<BossGroundWave*>(rig.pools->spawn(scene, {600.0f, 0.0f}));
        ASSERT_NE(wave, nullptr);
        wave->setup(c.direction, 150.0, 240.0);
        int steps = 0;
        double last_fade = 1.0;
        Vector2 last{};
        while (Pools::is_active(wave) && steps < 200) {
            last = wave->global_position();
            last_fade = wave->fade();
            rig.graph.step_physics(1);
            ++steps;
        }
        if (c.wall) {
            EXPECT_LT(steps, 20);
            EXPECT_GT(last.x, 560.0f);
        } else {
            EXPECT_NEAR(steps, c.steps, 1);
            EXPECT_NEAR(last.x, c.end_x, 3.0f);
            EXPECT_NEAR(last_fade, 0.4, 0.02);
        }
    }
}

}  // namespace
}  // namespace tarvik
