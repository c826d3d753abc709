// The arena-boss framework on a small boss built in the test: activation (once, shown, health
// reset and scaled for two slots, the boss notices), phases at their thresholds, a part that
// breaks and passes its share of hits, the ballistic aim, overlapping trembles, and the defeat
// sequence's order (out of "enemy" at the killing hit, score to the killer, boss_defeated
// 2.6 s later). Volleys die with a boss that is freed while they run.
#include "game/bosses/arena_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "boss_rig.h"
#include "engine/render/color_rect.h"
#include "game/bosses/arena_boss_dead_state.h"
#include "game/bosses/arena_boss_dormant_state.h"
#include "game/bosses/arena_boss_part.h"
#include "game/bosses/arena_boss_state.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"

namespace tarvik {
namespace {

using testing::BossRig;

// Pointers into a boss that the level owns; they are valid only while that boss stays in the
// level. The part is null unless build() was asked for one.
struct Built {
    ArenaBoss* boss = nullptr;
    HurtboxComponent* core = nullptr;
    ArenaBossPart* part = nullptr;
};

// Adds a hurtbox on the enemy team that passes its hits to the given health. The fixed name
// matters: build() lists "Hurtbox" as the boss's core, and a part's hurtbox has the same name
// under its own node.
HurtboxComponent* add_hurtbox(Node& owner, HealthComponent* health) {
    auto* hurtbox = owner.add_new_child<HurtboxComponent>();
    hurtbox->set_name("Hurtbox");
    hurtbox->team = Damage::Team::ENEMY;
    hurtbox->set_health_component(health);
    return hurtbox;
}

/// A boss with one core hurtbox, optionally one part, and the states Dormant, Intro (doing
/// nothing) and Dead.
Built build(BossRig& rig, int max_health, std::vector<double> thresholds, bool with_part = false,
            double share = 0.0) {
    // The boss is put together completely before it joins the level, so it enters the scene with
    // its health, hurtbox, part and states already in place. The raw pointer stays good after the
    // move because the level then owns the same object.
    auto made = std::make_unique<ArenaBoss>();
    ArenaBoss* boss = made.get();
    boss->set_name("Boss");
    boss->max_health = max_health;
    boss->phase_thresholds = std::move(thresholds);
    boss->core_hurtboxes = {"Hurtbox"};
    boss->add_new_child<Transformable>()->set_name("Visual");
    auto* health = boss->add_new_child<HealthComponent>();
    health->set_name("HealthComponent");
    Built out{boss, add_hurtbox(*boss, health), nullptr};
    // The part tests rely on these values: 10 hit points, so a hit of 12 breaks it, and a score of
    // 1500 that is looked up in the log.
    if (with_part) {
        auto* part = boss->add_new_child<ArenaBossPart>();
        part->set_name("Gun");
        part->max_health = 10;
        part->score_value = 1500;
        part->part_name = "gun";
        part->damage_to_boss = share;
        auto* visual = part->add_new_child<Transformable>();
        visual->set_name("Visual");
        visual->add_new_child<ColorRect>()->set_name("Telegraph");
        auto* part_health = part->add_new_child<HealthComponent>();
        part_health->set_name("HealthComponent");
        add_hurtbox(*part, part_health);
        out.part = part;
    }
    // The names given here are the ones the tests read back through current_name().
    auto* machine = boss->add_new_child<StateMachine>();
    machine->set_name("StateMachine");
    machine->add_new_child<ArenaBossDormantState>()->set_name("Dormant");
    machine->add_new_child<ArenaBossState>()->set_name("Intro");
    machine->add_new_child<ArenaBossDeadState>()->set_name("Dead");
    rig.level->add_child(std::move(made));
    rig.graph.step_physics(1);
    rig.watch(boss);
    return out;
}

// A hit from the player's side, against the enemy team of the hurtboxes. The slot says who fired,
// and so who is paid for a break or a kill.
HitRef shot(int amount, int slot = 0) {
    return HitData::create({.amount = amount, .team = Damage::Team::PLAYER, .owner_slot = slot});
}

// Until it is activated the boss is hidden, its core is closed, and it belongs to "boss" but not
// to "enemy".
TEST(ArenaBoss, ActivationWakesOnceShownWithHealthScaledForTwoSlots) {
    struct Case {
        int slots;
        int max_health;
        int expected;
    };
    // A second slot multiplies the health by 1.5 and rounds a half up: 101 gives 151.5, so 152. A
    // maximum of 0 is raised to 1.
    const Case cases[] = {{1, 100, 100}, {2, 100, 150}, {2, 101, 152}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.max_health));
        BossRig rig(c.slots);
        Built b = build(rig, c.max_health, {0.5});
        EXPECT_FALSE(b.boss->is_visible());
        EXPECT_TRUE(b.boss->is_in_group("boss"));
        EXPECT_FALSE(b.boss->is_in_group("enemy"));
        EXPECT_FALSE(b.core->enabled());
        // The damage goes straight to the health because the core hurtbox is still closed. The
        // boss with a single hit point is left out, since one point could kill it before it wakes.
        if (c.expected > 1) b.boss->health()->take_damage(shot(1));  // health is reset on waking
        // Cleared so that the first two lines of the log are the ones activation writes, whose
        // order is checked below. The second activate() call must add no further boss_started.
        rig.log->clear();
        b.boss->activate();
        b.boss->activate();
        EXPECT_TRUE(b.boss->is_active());
        EXPECT_TRUE(b.boss->is_visible());
        EXPECT_TRUE(b.boss->is_in_group("enemy"));
        EXPECT_EQ(b.boss->health()->current(), c.expected);
        EXPECT_EQ(b.boss->machine()->current_name(), "Intro");
        EXPECT_EQ(rig.count("boss_started("), 1);
        const std::string max = std::to_string(c.expected);
        ASSERT_GE(rig.log->lines.size(), 2u);
        // For two slots and 100 this looks for ", BOSS, 150, false)" in the first line, then "150,
        // 150)" in the second: the start is announced before the full health.
        EXPECT_NE(rig.log->lines[0].find(", BOSS, " + max + ", false)"), std::string::npos)
            << rig.log->lines[0];
        EXPECT_NE(rig.log->lines[1].find(max + ", " + max + ")"), std::string::npos)
            << rig.log->lines[1];
    }
}

TEST(ArenaBoss, PhasesChangeStrictlyBelowTheirThresholds) {
    struct Case {
        const char* name;
        std::vector<double> thresholds;
        std::vector<int> hits;
        std::vector<int> phases;  ///< after each hit
        int phase_notices;
    };
    // A hit of 110 leaves 40 of 150, about 0.27, which is below both 0.66 and 0.33: the phase
    // jumps from 1 to 3 with a single notice. A hit that kills leaves the phase as it was,
    // although a ratio of 0 is below the threshold.
    const Case cases[] = {
        // 150 hit points with two slots: 75 is exactly half and stays in phase 1.
        {"half", {0.5}, {75, 1}, {1, 2}, 1},
        {"one hit across two", {0.66, 0.33}, {110}, {3}, 1},
        {"killing hit", {0.5}, {150}, {1}, 0},
        {"no thresholds", {}, {100}, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossRig rig(2);
        Built b = build(rig, 100, c.thresholds);
        b.boss->activate();
        b.boss->set_vulnerable(true);
        // Drops what activation logged, so only notices caused by the hits are counted.
        rig.log->clear();
        for (size_t i = 0; i < c.hits.size(); ++i) {
            b.core->receive_hit(shot(c.hits[i]));
            EXPECT_EQ(b.boss->phase(), c.phases[i]) << "after hit " << i;
        }
        EXPECT_EQ(rig.count("boss_phase_changed("), c.phase_notices);
    }
}

TEST(ArenaBoss, ThresholdsOutsideZeroToOneAreRefused) {
    BossRig rig;
    Built b = build(rig, 100, {});
    // The values go in through the named property, not through the field that build() assigns. Of
    // the five, only 0.5 is kept: 0.0, -1.0, 2.0 and the string are dropped.
    b.boss->set("phase_thresholds",
                Array{Variant(0.0), Variant(-1.0), Variant(0.5), Variant(2.0), Variant("x")});
    ASSERT_EQ(b.boss->phase_thresholds.size(), 1u);
    EXPECT_DOUBLE_EQ(b.boss->phase_thresholds[0], 0.5);
    // The phase is one more than the number of thresholds above the ratio, so 0.0 against the
    // single 0.5 gives 2.
    EXPECT_EQ(b.boss->phase_for_ratio(0.0), 2);
}

TEST(ArenaBoss, PartsPassTheirShareAndBreakOnce) {
    struct Case {
        double share;
        int hit;
        int passed;
    };
    // The passed damage is the hit times the share, with fractions rounded up: 3 at 0.1 is 0.3 and
    // passes 1, 5 at 0.5 is 2.5 and passes 3. The share is held between 0 and 1, so 2.0 passes the
    // 4 points of the hit and no more, and a share that is not a number passes nothing.
    const Case cases[] = {{0.1, 3, 1}, {0.0, 3, 0}, {-0.5, 3, 0},
                          {0.5, 5, 3}, {2.0, 4, 4}, {std::nan(""), 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        BossRig rig;
        Built b = build(rig, 100, {0.5}, true, c.share);
        // A part's hurtbox is closed at first, like the core; it is found open once the boss is
        // active and vulnerable.
        EXPECT_FALSE(b.part->hurtbox()->enabled());
        b.boss->activate();
        b.boss->set_vulnerable(true);
        ASSERT_TRUE(b.part->hurtbox()->enabled());
        b.part->hurtbox()->receive_hit(shot(c.hit));
        EXPECT_EQ(b.boss->health()->current(), 100 - c.passed);
        // The part loses the full hit whatever share is passed on. Every hit here is below its 10
        // points, so it never breaks in this test.
        EXPECT_EQ(b.part->health()->current(), 10 - c.hit);
    }
}

TEST(ArenaBoss, ABrokenPartGoesDarkPaysItsBreakerAndTellsTheBoss) {
    BossRig rig(2);
    Built b = build(rig, 100, {0.5}, true, 0.0);
    int destroyed = 0;
    b.part->destroyed.connect([&](ArenaBossPart*) { ++destroyed; });
    b.boss->activate();
    b.boss->set_vulnerable(true);
    b.part->show_telegraph(true);
    rig.log->clear();
    // Slot 1 breaks the part, then slot 0 tries to kill it again. The second call must neither
    // fire the signal again nor take over the score.
    b.part->hurtbox()->receive_hit(shot(12, 1));
    b.part->health()->kill(shot(1, 0));
    EXPECT_TRUE(b.part->is_destroyed());
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(b.part->hurtbox()->enabled());
    EXPECT_FALSE(b.part->is_telegraph_shown());
    // A broken part stays dark and closed: neither a new telegraph nor making the boss vulnerable
    // again brings it back.
    b.part->show_telegraph(true);
    EXPECT_FALSE(b.part->is_telegraph_shown());
    b.boss->set_vulnerable(true);
    EXPECT_FALSE(b.part->hurtbox()->enabled());
    EXPECT_EQ(b.boss->living_parts().size(), 0u);
    // first() gives the position of a line in the log, so comparing two results checks their
    // order: the score is paid before the break is announced.
    const int score = rig.first("score_added(1, 1500");
    const int notice = rig.first("boss_part_destroyed(");
    ASSERT_GE(score, 0);
    EXPECT_GT(notice, score);
    EXPECT_NE(rig.log->lines[notice].find("gun"), std::string::npos);
}

TEST(ArenaBoss, DefeatLeavesEnemyAtOnceAndIsAnnouncedAfterTheSequence) {
    BossRig rig(2);
    Built b = build(rig, 100, {0.5});
    b.boss->activate();
    b.boss->set_vulnerable(true);
    rig.log->clear();
    // 500 against 150 hit points kills at once. Leaving "enemy", closing the core and entering
    // Dead all happen within this call, before any step.
    b.core->receive_hit(shot(500, 1));
    EXPECT_TRUE(b.boss->is_defeated());
    EXPECT_FALSE(b.boss->is_in_group("enemy"));
    EXPECT_TRUE(b.boss->is_in_group("boss"));
    EXPECT_FALSE(b.core->enabled());
    EXPECT_EQ(b.boss->machine()->current_name(), "Dead");
    EXPECT_EQ(rig.count("boss_health_changed("), 2);
    EXPECT_EQ(rig.count("boss_phase_changed("), 0);
    // It comes from slot 0, so the score below also shows that the killer in slot 1 keeps the
    // reward.
    b.core->receive_hit(shot(5, 0));  // a hit on the wreck changes nothing
    // The sequence lasts 2.6 s, which is 156 ticks at 60 per second: nothing may be announced
    // after 155, and everything must be after one more.
    rig.run(155);
    EXPECT_EQ(rig.count("boss_defeated("), 0);
    EXPECT_EQ(rig.count("score_added(1, 10000"), 0);
    rig.run(1);
    const int score = rig.first("score_added(1, 10000");
    const int defeated = rig.first("boss_defeated(");
    ASSERT_GE(score, 0);
    ASSERT_GT(defeated, score);
    for (int i = score + 1; i < defeated; ++i) {  // only the score's own notices between them
        EXPECT_NE(rig.log->lines[i].find("score_changed("), std::string::npos) << rig.log->lines[i];
    }
    EXPECT_EQ(rig.count("enemy_killed("), 0);
    EXPECT_EQ(rig.count("boss_defeated("), 1);
    // Another second passes to show that the defeat is announced once only, and that the boss
    // still counts as active and stays in its group.
    rig.run(60);
    EXPECT_EQ(rig.count("boss_defeated("), 1);
    EXPECT_TRUE(b.boss->is_active());
    EXPECT_TRUE(b.boss->is_in_group("boss"));
    // The fade runs per frame; the node stays in the scene.
    EXPECT_NE(rig.level->get_node("Boss"), nullptr);
}

TEST(ArenaBoss, BallisticAimAnswersItsEdgeCases) {
    struct Case {
        const char* name;
        Vector2 from, target;
        double speed, gravity;
        bool high;
        Vector2 expected;
    };
    const float r = 1.0f / std::sqrt(2.0f);
    // Up is negative y. A target only 0.5 aside counts as right above and gives a straight shot
    // up; without gravity the aim is the plain direction, (30, 40) over its length 50. At speed
    // 100 and gravity 400 a level shot reaches 100² / 400 = 25, so 5000 is out of reach and the
    // answer is 45 degrees towards the target, whichever arc is asked for.
    const Case cases[] = {
        {"right above", {0, 0}, {0.5f, -50}, 200, 400, false, {0, -1}},
        {"no gravity", {0, 0}, {30, 40}, 200, 0, false, {0.6f, 0.8f}},
        {"out of reach right", {0, 0}, {5000, 0}, 100, 400, false, {r, -r}},
        {"out of reach left", {0, 0}, {-5000, 0}, 100, 400, true, {-r, -r}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 d =
            ArenaBoss::ballistic_direction(c.from, c.target, c.speed, c.gravity, c.high);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4);
        EXPECT_NEAR(d.y, c.expected.y, 1e-4);
    }
    // In reach: both arcs land on the target (x = v t cos, y = -v t sin + g t² / 2).
    for (const bool high : {false, true}) {
        // The level reach is 300² / 420, about 214, so a target at 200 has two solutions, near 34
        // and 56 degrees. The flight time is taken from the horizontal speed, and the height at
        // that moment must be back at zero.
        const Vector2 d = ArenaBoss::ballistic_direction({0, 0}, {200, 0}, 300, 420, high);
        const double t = 200.0 / (300.0 * d.x);
        EXPECT_NEAR(300.0 * d.y * t + 0.5 * 420.0 * t * t, 0.0, 0.5) << high;
        EXPECT_LT(d.y, 0.0f);
    }
}

TEST(ArenaBoss, OverlappingTremblesKeepTheLongerTimeAndTheLatestStrength) {
    BossRig rig;
    Built b = build(rig, 100, {0.5});
    // No step runs between the calls, so the time left is exactly the longest one asked for. The
    // weaker second tremble lowers the strength to 1.0 but does not cut the remaining second
    // short.
    b.boss->tremble(1.0, 3.0);
    b.boss->tremble(0.4, 1.0);
    EXPECT_DOUBLE_EQ(b.boss->tremble_time_left(), 1.0);
    EXPECT_DOUBLE_EQ(b.boss->tremble_strength(), 1.0);
    b.boss->tremble(2.0, 2.5);
    EXPECT_DOUBLE_EQ(b.boss->tremble_time_left(), 2.0);
    EXPECT_DOUBLE_EQ(b.boss->tremble_strength(), 2.5);
}

TEST(ArenaBoss, AVolleyRunsOnItsIntervalAndDiesWithItsBoss) {
    BossRig rig;
    Built b = build(rig, 100, {0.5});
    // Shared with the callbacks, so the list can still be read after the boss and its volleys are
    // gone.
    auto fired = std::make_shared<std::vector<int>>();
    b.boss->start_volley(4, 0.1, [b, fired](int i) {
        fired->push_back(i);
        b.boss->set_position(b.boss->position());  // touches the boss on every shot
        return true;
    });
    // The first shot is fired inside start_volley; the interval of 0.1 s, six ticks, comes before
    // each later one.
    EXPECT_EQ(*fired, (std::vector<int>{0}));
    rig.run(6);
    EXPECT_EQ(*fired, (std::vector<int>{0, 1}));
    b.boss->start_volley(3, 0.0, [fired](int i) {
        fired->push_back(10 + i);
        return true;
    });
    EXPECT_EQ(fired->size(), 5u);  // no interval: all at once
    // Freed mid-volley (a scene change, a restart): nothing of it runs again.
    rig.level->remove_child(b.boss);
    // Shots 2 and 3 of the first volley were still due within 12 ticks, so 30 are enough for a
    // surviving volley to show itself.
    rig.run(30);
    EXPECT_EQ(fired->size(), 5u);
}

TEST(ArenaBoss, AShotThatFailsEndsItsVolley) {
    BossRig rig;
    Built b = build(rig, 100, {0.5});
    int calls = 0;
    b.boss->start_volley(5, 0.05, [&calls](int i) {
        ++calls;
        // Shot 0 returns true and shot 1 false, so the callback runs twice. At three ticks per
        // interval all five shots would fit in the 20 ticks, so it is the failure that stops the
        // volley and removes it from the running ones.
        return i < 1;
    });
    rig.run(20);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b.boss->running_volleys(), 0);
}

}  // namespace
}  // namespace tarvik
