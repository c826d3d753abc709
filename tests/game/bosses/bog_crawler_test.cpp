// The bog crawler: its walk-in and roar, each attack's warning, act and recovery in steps, the
// strict alternation of its two guns in phase 1, the core laid bare when both guns are shot
// off, the charge's stop and the summons with and without a screen rectangle.
#include "game/bosses/bog_crawler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boss_rig.h"
#include "game/bosses/arena_boss_part.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"

namespace tarvik {
namespace {

using testing::BossRig;

// Puts the crawler's real scene through single physics steps and checks step counts, played sound
// keys, log lines and hurtbox state. Tests of the fight call wake() first, then force a state
// through the machine or call a boss method directly, so the boss's own choice of attack does not
// decide what is measured. Expected times are seconds turned into steps at 60 per second. The
// sound list and the log grow for the whole life of a rig, so tests that count from a certain
// moment clear them there.
constexpr const char* SCENE = "scenes/bosses/level1_boss/level1_boss";
constexpr Vector2 HOME{600.0f, BossRig::GROUND_Y};

struct CrawlerRig : BossRig {
    BogCrawler* crawler = nullptr;
    CrawlerRig() {
        // The player stands 250 px left of home, at x 350. The one step that spawn() runs does not
        // count in `steps`, so a test's count starts at 0.
        add_player({HOME.x - 250.0f, GROUND_Y});
        crawler = spawn<BogCrawler>(SCENE, HOME);
    }
    /// Awake, through its walk-in and roar, standing in Idle.
    void wake() {
        crawler->activate();
        // A failed ASSERT only leaves this helper, and the calling test carries on. The walk-in
        // and roar take about 206 steps, well inside the 600.
        ASSERT_TRUE(run_until_in(crawler, "Idle", 600));
    }
    int sound_count(const std::string& key) const {
        return static_cast<int>(std::count(sounds->keys.begin(), sounds->keys.end(), key));
    }
    HitRef shot(int amount) const {
        return HitData::create({.amount = amount, .team = Damage::Team::PLAYER, .owner_slot = 0});
    }
};

TEST(BogCrawler, WalksInToItsHomeRoarsAndOnlyThenCanBeHurt) {
    CrawlerRig rig;
    BogCrawler* c = rig.crawler;
    EXPECT_FALSE(c->is_visible());
    c->activate();
    // Activation moves it to its starting point at once, x 770, before any step has run.
    EXPECT_FLOAT_EQ(c->global_position().x, HOME.x + 170.0f);
    HurtboxComponent* core = c->core_hurtbox_nodes().front();
    // 170 px at 70 px/s: 146 steps, then the 1 s roar.
    ASSERT_TRUE(rig.run_until([&] { return c->global_position().x == HOME.x; }, 200));
    // 170 / 70 = 2.43 s, or 145.7 steps, rounded up to 146.
    EXPECT_NEAR(rig.steps, 146, 1);
    // Reaching home is not enough: the core stays closed until the roar is over.
    EXPECT_FALSE(core->enabled());
    EXPECT_TRUE(rig.run_until_in(c, "Idle", 70));
    // `steps` runs on from the start of the test: 146 of walking plus 60 of roaring.
    EXPECT_NEAR(rig.steps, 206, 1);
    EXPECT_TRUE(core->enabled());
    EXPECT_TRUE(c->gatling_part()->hurtbox()->enabled());
    EXPECT_GE(rig.sound_count("boss_step"), 6);
}

TEST(BogCrawler, EachAttackWarnsThenActsThenRecovers) {
    struct Case {
        const char* attack;
        int phase;
        /// Whether its warning shows at entry.
        std::function<bool(BogCrawler&)> warning;
        /// Whether it has acted.
        std::function<bool(CrawlerRig&)> acted;
        int act_step;   ///< steps after entry
        int idle_step;  ///< steps after entry; -1 when it depends on distances
    };
    const auto gun_light = [](BogCrawler& c) { return c.gatling_part()->is_telegraph_shown(); };
    const auto mortar_light = [](BogCrawler& c) { return c.mortar_part()->is_telegraph_shown(); };
    const auto steam = [](BogCrawler& c) {
        return c.get_node_as<Drawable>(BogCrawler::STEAM_PATH)->is_visible();
    };
    // The returned check keeps only the pointer, which is fine for the string literals passed
    // below. It is true for a sound played at any time since the keys were last cleared.
    const auto sounded = [](const char* key) {
        return [key](CrawlerRig& r) { return r.sound_count(key) > 0; };
    };
    // Times that are not whole steps round up: the burst's 6 x 0.09 + 0.5 = 1.04 s is 62.4 steps,
    // so 63 after the 45 of warning.
    const Case cases[] = {
        // 0.75 s warning; 6 rounds 0.09 s apart and 0.5 s: 1.04 s.
        {"Gatling", 1, gun_light, sounded("enemy_rifle_fire"), 45, 45 + 63},
        // 0.75 + 0.1 s; 2 shells 0.25 s apart and 0.7 s.
        {"Mortar", 1, mortar_light, sounded("tank_lob_fire"), 51, 51 + 72},
        // 0.6 s rise, one stomp, 0.6 s.
        {"Stomp", 2, steam, sounded("boss_stomp"), 36, 72},
        {"Charge", 2, steam, sounded("boss_charge"), 36 + 9, -1},
        // 0.45 + 0.3 s, then 0.6 s.
        {"Summon", 3, steam, [](CrawlerRig& r) { return r.crawler->has_summoned; }, 45, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        CrawlerRig rig;
        rig.wake();
        rig.crawler->set_phase(c.phase);
        // Sounds from the walk-in must not pass for the attack's own.
        rig.sounds->keys.clear();
        rig.crawler->machine()->transition_to(c.attack);
        const int entry = rig.steps;
        // No step has run since the transition, so the warning has to come on as the state is
        // entered.
        EXPECT_TRUE(c.warning(*rig.crawler));
        // run_until tests before it steps, so the difference below is the exact number of steps
        // the act needed.
        ASSERT_TRUE(rig.run_until([&] { return c.acted(rig); }, 200));
        EXPECT_EQ(rig.steps - entry, c.act_step);
        if (c.idle_step < 0) {
            EXPECT_TRUE(rig.run_until_in(rig.crawler, "Idle", 600));
            continue;
        }
        ASSERT_TRUE(rig.run_until_in(rig.crawler, "Idle", 200));
        EXPECT_EQ(rig.steps - entry, c.idle_step);
        EXPECT_FALSE(c.warning(*rig.crawler));
    }
}

TEST(BogCrawler, TheGatlingBurstsRoundsAlongItsLine) {
    CrawlerRig rig;
    rig.wake();
    rig.sounds->keys.clear();
    rig.crawler->machine()->transition_to("Gatling");
    ASSERT_TRUE(rig.run_until_in(rig.crawler, "Idle", 200));
    EXPECT_EQ(rig.sound_count("enemy_rifle_fire"), 6);
}

TEST(BogCrawler, WithBothGunsItAlternatesThem) {
    CrawlerRig rig;
    std::vector<std::string> picks;
    for (int i = 0; i < 8; ++i) {
        picks.push_back(rig.crawler->choose_attack());
        // The boss is never woken here, so the test itself records each pick for the next call to
        // avoid.
        rig.crawler->last_attack = picks.back();
    }
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(picks[i], picks[i - 1]) << i;
    // Either gun may open.
    EXPECT_TRUE(picks[0] == "Gatling" || picks[0] == "Mortar");
}

TEST(BogCrawler, ShootingOffBothGunsBaresTheCoreAndForcesPhaseTwo) {
    CrawlerRig rig;
    rig.wake();
    HurtboxComponent* core = rig.crawler->core_hurtbox_nodes().front();
    rig.log->clear();
    rig.crawler->gatling_part()->hurtbox()->receive_hit(rig.shot(100));
    EXPECT_EQ(rig.count("announce(BOSS_CORE_EXPOSED)"), 0);
    // One lost gun changes nothing for the core; the multiplier rises only with the second.
    EXPECT_DOUBLE_EQ(core->damage_multiplier, 1.0);
    rig.crawler->mortar_part()->hurtbox()->receive_hit(rig.shot(100));
    EXPECT_EQ(rig.count("announce(BOSS_CORE_EXPOSED)"), 1);
    EXPECT_TRUE(rig.crawler->is_core_exposed());
    EXPECT_DOUBLE_EQ(core->damage_multiplier, 2.0);
    EXPECT_EQ(rig.crawler->phase(), 1);
    // This call also moves the boss to phase 2. Losing the guns alone leaves it in phase 1, so the
    // phase is checked on both sides of it.
    const std::string attack = rig.crawler->choose_attack();
    EXPECT_TRUE(attack == "Stomp" || attack == "Charge") << attack;
    EXPECT_EQ(rig.crawler->phase(), 2);
    EXPECT_EQ(rig.count("boss_phase_changed("), 1);
    // The share of each gun (25 % of 100 twice) and now double damage on the core.
    const int before = rig.crawler->health()->current();
    // 3 x 2.0 = 6. `before` is read after both guns are gone, so their share of damage is not in
    // the difference.
    core->receive_hit(rig.shot(3));
    EXPECT_EQ(rig.crawler->health()->current(), before - 6);
}

TEST(BogCrawler, DestroyingTheGunMidBurstStopsItAtTheNextRound) {
    CrawlerRig rig;
    rig.wake();
    rig.sounds->keys.clear();
    rig.crawler->machine()->transition_to("Gatling");
    ASSERT_TRUE(rig.run_until([&] { return rig.sound_count("enemy_rifle_fire") == 2; }, 100));
    rig.crawler->gatling_part()->hurtbox()->receive_hit(rig.shot(100));
    rig.run(1);
    EXPECT_TRUE(rig.crawler->machine()->is_in("Idle"));
    // The four rounds left would have needed about 22 steps, so 60 are enough to hear any that
    // still came.
    rig.run(60);
    EXPECT_EQ(rig.sound_count("enemy_rifle_fire"), 2);
}

/// The summoned enemies' positions, left to right.
std::vector<Vector2> summoned(const CrawlerRig& rig) {
    std::vector<Vector2> out;
    for (Node* node : rig.graph.nodes_in_group("enemy")) {
        // The boss is in the "enemy" group too.
        if (node != rig.crawler)
            out.push_back(dynamic_cast<Transformable*>(node)->global_position());
    }
    // Sorting by x frees the tests from the order in which the drones were made.
    std::sort(out.begin(), out.end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
    return out;
}

TEST(BogCrawler, WithoutAScreenRectangleItChargesAndSummonsRelativeToItsHome) {
    CrawlerRig rig;
    rig.wake();
    // The stop without a screen is an offset of its own from home, x 206, not the drones' assumed
    // edge plus a margin.
    EXPECT_DOUBLE_EQ(rig.crawler->charge_stop_x(), HOME.x - 394.0);
    rig.crawler->summon();
    EXPECT_TRUE(rig.crawler->has_summoned);
    rig.run(2);
    // The screen's left edge is taken to lie 400 px left of home.
    const std::vector<Vector2> drones = summoned(rig);
    ASSERT_EQ(drones.size(), 2u);
    EXPECT_NEAR(drones[0].x, HOME.x - 400.0f + 90.0f, 1.0f);
    EXPECT_NEAR(drones[0].y, HOME.y - 150.0f, 4.0f);
    EXPECT_NEAR(drones[1].x, HOME.x - 400.0f + 230.0f, 1.0f);
    EXPECT_NEAR(drones[1].y, HOME.y - 170.0f, 4.0f);
}

TEST(BogCrawler, TheSummonCallsItsDronesAlongTheScreensLeftEdge) {
    CrawlerRig rig;
    auto* frame = rig.level->add_new_child<CameraFrame>();
    // The left edge, 200, equals the fallback's 600 - 400, so the drones are expected at the same
    // x, 290 and 430. The charge stop is what differs: 286 here against 206 without a rectangle.
    frame->set_rect(Rect2(200.0f, -270.0f, 480.0f, 270.0f));
    rig.wake();
    rig.crawler->summon();
    rig.run(2);
    const std::vector<Vector2> drones = summoned(rig);
    ASSERT_EQ(drones.size(), 2u);
    EXPECT_NEAR(drones[0].x, 200.0f + 90.0f, 1.0f);
    EXPECT_NEAR(drones[0].y, -150.0f, 4.0f);
    EXPECT_NEAR(drones[1].x, 200.0f + 230.0f, 1.0f);
    EXPECT_NEAR(drones[1].y, -170.0f, 4.0f);
    EXPECT_NEAR(rig.crawler->charge_stop_x(), 200.0 + 86.0, 1e-3);
}

TEST(BogCrawler, AStompSendsAWaveTowardsEachSideThePlayerMayStand) {
    struct Case {
        float player_dx;
        int waves;
    };
    // A player 200 px to the left draws one wave; one 120 px to the right draws two.
    for (const Case c : {Case{-200.0f, 1}, Case{120.0f, 2}}) {
        SCOPED_TRACE(c.player_dx);
        // The plain rig, because CrawlerRig would already have placed a player at its fixed spot.
        BossRig rig;
        rig.add_player({HOME.x + c.player_dx, BossRig::GROUND_Y});
        auto* crawler = rig.spawn<BogCrawler>(SCENE, HOME);
        const std::string wave = "scenes/bosses/level1_boss/shockwave";
        // Filling the pool first lets waves be counted as the drop in free nodes. No step runs in
        // between, so none can have been given back.
        rig.pools->prewarm(wave, 4);
        const size_t before = rig.pools->free_count(wave);
        crawler->emit_shockwaves();
        EXPECT_EQ(before - rig.pools->free_count(wave), static_cast<size_t>(c.waves));
    }
}

}  // namespace
}  // namespace tarvik
