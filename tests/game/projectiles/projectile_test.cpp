// Projectile: where a shot counts as leaving the screen, how a short range fades and ends, the
// passage behind low cover, the safety range, how hits are counted and end a shot, what a
// cosmetic shot may do, homing, and a clean slate at every launch.
#include "game/projectiles/projectile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "shot_rig.h"

namespace tarvik {
namespace {

using testing::ProbeSpawn;
using testing::ShotRig;
using testing::Spawned;

// Marks a case without a passage. NaN equals nothing, itself included, so it has to be tested with
// std::isnan and not with ==.
constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// Sets the speed and leaves the other fields at their defaults. Physics runs at 60 steps per
// second, so a speed of 300 moves a shot 5 px per step.
std::shared_ptr<WeaponData> gun(double speed) {
    auto w = std::make_shared<WeaponData>();
    w->projectile_speed = speed;
    return w;
}

/// Launches and lets the pools attach the shot, so the next step is its first move.
void fire(ShotRig& rig, Projectile* shot, Vector2 origin, Vector2 direction, const WeaponData& w,
          Damage::Team team = Damage::Team::PLAYER) {
    shot->launch(origin, direction, &w, team);
    // The slot has to be set after launch, since a freshly launched shot is expected to have owner
    // slot -1. Slot 0 is the one whose hits the tests read.
    shot->owner_slot = 0;
    rig.graph.step_physics(1);
}

/// Steps until the shot has ended or `limit` steps passed; the steps taken.
int run_until_ended(ShotRig& rig, const Projectile* shot, int limit) {
    for (int i = 1; i <= limit; ++i) {
        rig.graph.step_physics(1);
        if (ShotRig::ended(shot)) return i;
    }
    // One more than the limit means the shot is still flying, so callers test for a result of at
    // most the limit.
    return limit + 1;
}

// The edge itself still counts as inside: x 496 stays, 497 leaves. A shot beyond an edge leaves
// unless it is moving back in, so one standing still out there counts as leaving. Falling back
// excuses the top side alone, because gravity will not return a shot that is already below.
TEST(Projectile, LeavingTheFrameNeedsToBeBeyondTheMarginAndMovingOut) {
    struct Case {
        const char* name;
        Vector2 at;
        Vector2 velocity;
        bool falls_back;
        bool leaving;
    };
    // The 480 x 270 frame grown by 16: x in [-16, 496], y in [-16, 286].
    const Case cases[] = {
        {"beyond the right edge, moving out", {497, 100}, {1, 0}, false, true},
        {"on the grown right edge", {496, 100}, {1, 0}, false, false},
        {"beyond the right edge, coming back", {497, 100}, {-1, 0}, false, false},
        {"beyond the left edge, standing still", {-17, 100}, {0, 0}, false, true},
        {"above, rising", {100, -17}, {0, -1}, false, true},
        {"above, rising, but it falls back", {100, -17}, {0, -1}, true, false},
        {"below, falling, under gravity", {100, 287}, {0, 1}, true, true},
        {"below, rising back in", {100, 287}, {0, -1}, false, false},
        {"inside", {240, 135}, {1, 1}, false, false},
    };
    ShotRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Projectile::is_leaving_frame(&rig.graph, c.at, c.velocity, c.falls_back),
                  c.leaving);
    }
    rig.remove_frame();
    // Without a frame there is no edge to cross, so even a far-off point moving outward is not
    // leaving.
    EXPECT_FALSE(Projectile::is_leaving_frame(&rig.graph, {9000, 9000}, {1, 1}));
}

// The nearest grown edge along the direction wins. From (240, 135) the right edge is 496 - 240 =
// 256 away. Along (0.6, 0.8) the bottom edge comes at 151 / 0.8 = 188.75, before the right one at
// 256 / 0.6 = 426.7. The fallback also caps the result, as 100 does here, and an origin already
// outside gives 0 and not a negative distance.
TEST(Projectile, FrameExitDistanceStopsAtTheGrownEdgeOrTheFallback) {
    struct Case {
        Vector2 origin;
        Vector2 direction;
        double fallback;
        double expected;
    };
    const Case cases[] = {
        {{240, 135}, {1, 0}, 1200, 256}, {{240, 135}, {-1, 0}, 1200, 256},
        {{240, 135}, {0, 1}, 1200, 151}, {{240, 135}, {0.6f, 0.8f}, 1200, 188.75},
        {{240, 135}, {1, 0}, 100, 100},  {{600, 135}, {1, 0}, 1200, 0},
    };
    ShotRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin.x << "," << c.direction.x);
        EXPECT_NEAR(Projectile::frame_exit_distance(&rig.graph, c.origin, c.direction, c.fallback),
                    c.expected, 1e-3);
    }
    rig.remove_frame();
    EXPECT_EQ(Projectile::frame_exit_distance(&rig.graph, {240, 135}, {1, 0}, 1200), 1200);
}

TEST(Projectile, AShotAtTheRightEdgeVanishesOnlyPastTheMarginWithoutImpact) {
    ShotRig rig;
    auto* shot = rig.take<Projectile>("Projectile");
    shot->impact_scene = rig.impact;
    fire(rig, shot, {401, 100}, {1, 0}, *gun(360));  // 6 px per step
    // 401 + 15 x 6 = 491, which is off the visible screen but still inside the 16 px margin.
    rig.graph.step_physics(15);
    EXPECT_FALSE(ShotRig::ended(shot));
    EXPECT_NEAR(shot->global_position().x, 491.0f, 1e-3f);
    rig.graph.step_physics(1);  // at 497, beyond 480 + 16
    EXPECT_TRUE(ShotRig::ended(shot));
    // Spawns reach the log on a step after the shot ends, so without this extra step the empty log
    // would prove nothing.
    rig.graph.step_physics(1);
    EXPECT_TRUE(ProbeSpawn::log().empty());
}

// At speed 300 under gravity 600 the shot climbs about 300 x 300 / 1200 = 75 px, from y 10 to
// about -65. That is well above the margin at -16, and it must live to fall past 286. Without
// gravity it moves 5 px per step and ends on the sixth, at -20.
TEST(Projectile, AFallingShotMayRiseAboveTheFrameAndEndsBelowIt) {
    struct Case {
        double gravity;
        bool rises_above_and_lives;
        float end_beyond_y;  ///< the side it ends on: below 286 or above -16
    };
    for (const Case& c : {Case{600.0, true, 286.0f}, Case{0.0, false, -16.0f}}) {
        SCOPED_TRACE(c.gravity);
        ShotRig rig;
        auto* shot = rig.take<Projectile>("Projectile");
        auto w = gun(300);
        w->projectile_gravity = c.gravity;
        fire(rig, shot, {240, 10}, {0, -1}, *w);
        bool lived_above = false;
        for (int i = 0; i < 200 && !ShotRig::ended(shot); ++i) {
            rig.graph.step_physics(1);
            // Asks again whether the shot has ended, because the step that ends it also leaves it
            // above -16. Without this the case without gravity would count as having lived there.
            if (!ShotRig::ended(shot) && shot->global_position().y < -16.0f) lived_above = true;
        }
        ASSERT_TRUE(ShotRig::ended(shot));
        EXPECT_EQ(lived_above, c.rises_above_and_lives);
        // The sign of the bound tells the side: a positive one is the bottom edge, a negative one
        // the top.
        if (c.end_beyond_y > 0.0f) {
            EXPECT_GT(shot->global_position().y, c.end_beyond_y);
        } else {
            EXPECT_LT(shot->global_position().y, c.end_beyond_y);
        }
    }
}

// The fade takes the last 0.35 of the range: 70 of 200 px, starting at 130 px or step 26. At step
// 33 the shot has flown 165 px and 35 / 70 = 0.5 is left, which is its opacity. The scale shrinks
// just to half, so it is 0.5 + 0.5 x 0.5 = 0.75. At step 39, 5 / 70 = 0.0714 is left.
TEST(Projectile, AShortRangeFadesThenEndsWithItsPuffAndOptionallyItsImpact) {
    for (const bool impact_at_end : {false, true}) {
        SCOPED_TRACE(impact_at_end);
        ShotRig rig;
        auto* shot = rig.take<Projectile>("Projectile");
        shot->short_range = true;
        shot->range_fade = 0.35;
        shot->range_end_scene = rig.puff;
        shot->impact_scene = rig.impact;
        shot->impact_on_range_end = impact_at_end;
        auto w = gun(300);  // 5 px per step
        w->projectile_range = 200.0;
        fire(rig, shot, {0, 100}, {1, 0}, *w);
        struct Mark {
            int steps;  ///< 5 px each
            float opacity;
            float scale;
        };
        int done = 0;
        for (const Mark& m :
             {Mark{26, 1.0f, 1.0f}, Mark{33, 0.5f, 0.75f}, Mark{39, 0.0714f, 0.5357f}}) {
            // The marks hold total steps, so each round adds the difference: 26, then 7, then 6.
            rig.graph.step_physics(m.steps - done);
            done = m.steps;
            SCOPED_TRACE(m.steps);
            ASSERT_FALSE(ShotRig::ended(shot));
            EXPECT_NEAR(shot->modulate().a, m.opacity, 2e-3f);
            EXPECT_NEAR(shot->scale().x, m.scale, 2e-3f);
        }
        rig.graph.step_physics(1);  // 200 px
        EXPECT_TRUE(ShotRig::ended(shot));
        rig.graph.step_physics(1);
        std::vector<std::string> spawned;
        for (const Spawned& s : ProbeSpawn::log()) spawned.push_back(s.scene);
        const std::vector<std::string> expected =
            impact_at_end ? std::vector<std::string>{"scenes/test/puff", "scenes/test/impact"}
                          : std::vector<std::string>{"scenes/test/puff"};
        // The order matters as well as the content: the puff spawns before the impact.
        EXPECT_EQ(spawned, expected);
        for (const Spawned& s : ProbeSpawn::log()) EXPECT_NEAR(s.at.x, 200.0f, 1e-2f);
    }
}

// A passage is judged along the direction of flight: rightward it lasts until x exceeds pass_x,
// leftward until x drops below it. A shot flying straight up would never reach that x, so its
// passage is ignored and it hits the wall's lower face at y 140.
TEST(Projectile, PassingLowCoverIgnoresTheWorldUntilBeyondTheGivenX) {
    struct Case {
        const char* name;
        Vector2 origin;
        Vector2 direction;
        double pass_x;
        Vector2 impact_near;  ///< where the one impact spawns
    };
    // Walls span x 90..110 and 190..210, y 60..140.
    const Case cases[] = {
        {"no passage: the first wall", {20, 100}, {1, 0}, NONE, {90, 100}},
        {"through the first wall, into the second", {20, 100}, {1, 0}, 120, {190, 100}},
        {"leftwards through the second, into the first", {300, 100}, {-1, 0}, 150, {110, 100}},
        {"the world returns inside the wall it passes", {20, 100}, {1, 0}, 100, {100, 100}},
        {"no horizontal motion ignores the order", {100, 200}, {0, -1}, 120, {100, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotRig rig;
        rig.wall({100, 100}, {20, 80});
        rig.wall({200, 100}, {20, 80});
        auto* shot = rig.take<Projectile>("Projectile");
        shot->impact_scene = rig.impact;
        const auto w = gun(300);
        // Launches directly and not through fire, which would already step once, so the passage is
        // in place before the first step. It must follow the launch, because a launch clears a
        // passage.
        shot->launch(c.origin, c.direction, w.get(), Damage::Team::PLAYER);
        if (!std::isnan(c.pass_x)) shot->pass_world_until_x(c.pass_x);
        ASSERT_LE(run_until_ended(rig, shot, 100), 100);
        rig.graph.step_physics(1);
        ASSERT_EQ(ProbeSpawn::log().size(), 1u);
        // The shot moves 5 px per step and has a radius of 2, so its impact can lie up to about 7
        // px from the wall's face.
        EXPECT_NEAR(ProbeSpawn::log()[0].at.x, c.impact_near.x, 7.0f);
        EXPECT_NEAR(ProbeSpawn::log()[0].at.y, c.impact_near.y, 7.0f);
    }
}

// The frame is removed first, because it would end the shot at x 496 long before the safety range
// of 1600 px.
TEST(Projectile, TheSafetyRangeEndsAShotWithoutImpactWhereNoFrameDoes) {
    ShotRig rig;
    rig.remove_frame();
    auto* shot = rig.take<Projectile>("Projectile");
    shot->impact_scene = rig.impact;
    fire(rig, shot, {0, 100}, {1, 0}, *gun(600));  // 10 px per step
    rig.graph.step_physics(159);
    EXPECT_FALSE(ShotRig::ended(shot));
    rig.graph.step_physics(1);  // 1600 px
    EXPECT_TRUE(ShotRig::ended(shot));
    rig.graph.step_physics(1);
    EXPECT_TRUE(ProbeSpawn::log().empty());
}

// The boxes are 10 px wide around x 60, 100 and 140, and 40 steps carry a surviving shot to 220,
// past all three. The piercing shot hurts three times but counts one hit, and as no hit ends it,
// no impact spawns.
TEST(Projectile, HitsCountOncePerShotAndEndItUnlessItPierces) {
    struct Case {
        const char* name;
        bool pierce;
        Damage::Team team;
        int hurts;
        bool ended_by_hit;
        int hits_counted;
    };
    const Case cases[] = {
        {"a plain shot stops at the first", false, Damage::Team::PLAYER, 1, true, 1},
        {"a piercing shot hits all, counts one", true, Damage::Team::PLAYER, 3, false, 1},
        {"an enemy shot never counts", false, Damage::Team::ENEMY, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotRig rig;
        // The boxes go to the side opposite the shooter. Were they all enemies, the enemy shot
        // would meet none of its targets.
        const Damage::Team target =
            c.team == Damage::Team::PLAYER ? Damage::Team::ENEMY : Damage::Team::PLAYER;
        for (float x : {60.0f, 100.0f, 140.0f}) rig.hurtbox({x, 100}, target);
        auto* shot = rig.take<Projectile>("Projectile");
        shot->impact_scene = rig.impact;
        auto w = gun(300);
        w->pierce = c.pierce;
        fire(rig, shot, {20, 100}, {1, 0}, *w, c.team);
        rig.graph.step_physics(40);  // to x 220
        EXPECT_EQ(rig.hurts, c.hurts);
        EXPECT_EQ(ShotRig::ended(shot), c.ended_by_hit);
        EXPECT_EQ(rig.hits_counted(0), c.hits_counted);
        EXPECT_EQ(ProbeSpawn::log().size(), c.ended_by_hit ? 1u : 0u);
        if (!ProbeSpawn::log().empty()) {
            EXPECT_EQ(ProbeSpawn::log()[0].setup_team, static_cast<int>(c.team));
            // The probe's own damage starts at 0 and its slot at -1, so the values -1 and 0 here
            // show that the shot called setup and handed on its owner.
            EXPECT_EQ(ProbeSpawn::log()[0].setup_damage, -1);
            EXPECT_EQ(ProbeSpawn::log()[0].owner_slot, 0);
        }
    }
}

TEST(Projectile, ACosmeticShotNeverHitsAndEndsAtWallsWithoutImpact) {
    ShotRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    // The box stands in front of the wall, so the shot has to cross it to end near x 90. Reaching
    // the wall shows that the box neither stopped it nor was hurt.
    rig.hurtbox({60, 100});
    rig.wall({100, 100}, {20, 80});
    auto* shot = rig.take<Projectile>("Projectile");
    shot->impact_scene = rig.impact;
    fire(rig, shot, {20, 100}, {1, 0}, *gun(300));
    EXPECT_TRUE(shot->cosmetic);
    EXPECT_EQ(shot->collision_layer(), 0u);
    EXPECT_EQ(shot->collision_mask(), Layers::WORLD);
    EXPECT_LE(run_until_ended(rig, shot, 30), 30);
    EXPECT_NEAR(shot->global_position().x, 90.0f, 6.0f);
    rig.graph.step_physics(1);
    EXPECT_EQ(rig.hurts, 0);
    EXPECT_TRUE(ProbeSpawn::log().empty());
}

// A turn rate of 3 rad/s allows 3 / 60 = 0.05 rad per step. A target at 0.5 rad gets that much,
// while one at 0.02 is within reach and gets the full 0.02. Targets at 219 and 221 px sit on
// either side of the acquire range. One at 2.0 rad is more than a quarter turn away and is not
// sought at all.
TEST(Projectile, HomingPicksTheNearestTargetAheadAndTurnsAtMostItsRate) {
    struct Target {
        const char* group;
        float angle;     ///< of the aim point seen from the shot
        float distance;  ///< px
    };
    struct Case {
        const char* name;
        Damage::Team team;
        WeaponData::Pattern pattern;
        std::vector<Target> targets;
        float turned;  ///< radians after one step at 3 rad/s
    };
    const Case cases[] = {
        {"far off the heading: limited to the rate",
         Damage::Team::PLAYER,
         WeaponData::HOMING,
         {{"enemy", 0.5f, 100}},
         0.05f},
        {"nearly on the heading: the full small turn",
         Damage::Team::PLAYER,
         WeaponData::HOMING,
         {{"enemy", 0.02f, 100}},
         0.02f},
        {"behind the shot", Damage::Team::PLAYER, WeaponData::HOMING, {{"enemy", 2.0f, 100}}, 0},
        {"just inside the acquire range",
         Damage::Team::PLAYER,
         WeaponData::HOMING,
         {{"enemy", 0.5f, 219}},
         0.05f},
        {"just outside the acquire range",
         Damage::Team::PLAYER,
         WeaponData::HOMING,
         {{"enemy", 0.5f, 221}},
         0},
        {"the nearer of two",
         Damage::Team::PLAYER,
         WeaponData::HOMING,
         {{"enemy", 0.5f, 150}, {"enemy", -0.5f, 90}},
         -0.05f},
        {"a player shot ignores players",
         Damage::Team::PLAYER,
         WeaponData::HOMING,
         {{"player", 0.5f, 100}},
         0},
        {"an enemy shot seeks players",
         Damage::Team::ENEMY,
         WeaponData::HOMING,
         {{"player", 0.5f, 100}, {"enemy", -0.5f, 50}},
         0.05f},
        {"no homing without the pattern",
         Damage::Team::PLAYER,
         WeaponData::SINGLE,
         {{"enemy", 0.5f, 100}},
         0},
    };
    const Vector2 from{100, 135};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotRig rig;
        auto* shot = rig.take<Projectile>("Projectile");
        for (const Target& t : c.targets) {
            auto* target = rig.graph.root()->add_new_child<Transformable>();
            target->add_to_group(t.group);
            const Vector2 aim = from + Vector2(t.distance, 0.0f).rotated(t.angle);
            // The shot steers at a point offset from the target's position. Taking the offset off
            // here puts that aim point, not the node, at the stated angle and distance. Otherwise
            // the small angles and the 219 and 221 px cases would be off.
            target->set_position(aim - shot->homing_aim_offset);
        }
        auto w = gun(300);
        w->pattern = c.pattern;
        w->homing_turn_rate = 3.0;
        fire(rig, shot, from, {1, 0}, *w, c.team);
        // The step inside fire just attaches the shot, so this is its first move and its first
        // turn. The heading started at 0, so the velocity's angle is the turn itself. The speed
        // must stay at 300, as homing turns the velocity without stretching it.
        rig.graph.step_physics(1);
        EXPECT_NEAR(shot->velocity.angle(), c.turned, 1e-4f);
        EXPECT_NEAR(shot->velocity.length(), 300.0f, 1e-2f);
    }
}

TEST(Projectile, ALaunchStartsAFreshFlightOnAReusedNode) {
    ShotRig rig;
    // Built once and spawned twice. The rig's take makes a new scene path on each call, so it
    // would not give the same node back.
    const auto scene = testing::shot_scene("Projectile", "scenes/test/reused");
    auto* shot = dynamic_cast<Projectile*>(rig.pools->spawn(scene, {}));
    ASSERT_NE(shot, nullptr);
    shot->short_range = true;
    auto w = gun(300);
    w->projectile_range = 100.0;
    w->pierce = true;
    fire(rig, shot, {0, 100}, {1, 0}, *w);
    shot->pass_world_until_x(400);
    // Wears the node down before it is reused: faded, shrunk, piercing, passing the world and
    // owned by slot 0. The launch below has to undo all of this.
    rig.graph.step_physics(18);  // 90 px: faded and shrunk
    ASSERT_LT(shot->modulate().a, 0.9f);
    // 22 steps make 110 px, past the 100 px range, so the shot has ended and its node is back in
    // the pool.
    rig.graph.step_physics(4);
    ASSERT_TRUE(ShotRig::ended(shot));

    auto* again = dynamic_cast<Projectile*>(rig.pools->spawn(scene, {}));
    // Guards the test itself: with a different node the checks below would pass without showing
    // that anything was reset.
    ASSERT_EQ(again, shot);
    const auto plain = gun(200);
    again->launch({50, 50}, {0, 3}, plain.get(), Damage::Team::ENEMY);
    EXPECT_TRUE(again->active);
    EXPECT_EQ(again->owner_slot, -1);
    EXPECT_EQ(again->traveled(), 0.0);
    EXPECT_FALSE(again->pierce);
    EXPECT_FALSE(again->is_passing_world());
    EXPECT_EQ(again->modulate().a, 1.0f);
    EXPECT_EQ(again->scale(), Vector2(1.0f, 1.0f));
    // The direction (0, 3) has length 3, yet the speed is 200 and not 600, so launch normalises
    // what it is given.
    EXPECT_EQ(again->velocity, Vector2(0.0f, 200.0f));
    EXPECT_EQ(again->collision_layer(), Layers::ENEMY_PROJECTILE);
    // The world is part of the mask again although the previous flight was passing it, and the
    // targets are now those of an enemy shot.
    EXPECT_EQ(again->collision_mask(), Layers::WORLD | Layers::ENEMY_ATTACK_TARGETS);
    // A shot given no direction would never end: it flies right instead.
    again->launch({50, 50}, {0, 0}, plain.get(), Damage::Team::ENEMY);
    EXPECT_EQ(again->velocity, Vector2(200.0f, 0.0f));
}

}  // namespace
}  // namespace tarvik
