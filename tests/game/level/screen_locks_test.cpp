// Go zones, boss arenas and checkpoints in a small level: when a go zone counts and what holds
// it, the last lock winning, a final boss fight from the lock to level_completed, a mini-boss
// fight releasing the screen, a final defeat shielding only the soldiers, and checkpoints banking
// the freed hostages once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "game/core/activatable.h"
#include "game/core/players.h"
#include "game/level/boss_arena.h"
#include "game/level/checkpoint.h"
#include "game/level/go_zone.h"
#include "game/level/level_records.h"
#include "level_rig.h"

namespace tarvik {
namespace {

using testing::LevelRig;

// Hangs a trigger under the level's triggers with its origin on the floor line. The collider is
// raised by 120, half its height, so it reaches from the floor upward and a soldier placed at the
// same x overlaps it. The tests add their triggers before rig.start().
template <class T>
T* add_trigger(LevelRig& rig, const std::string& name, float x) {
    auto* area = rig.triggers()->add_new_child<T>();
    area->set_name(name);
    area->set_position({x, LevelRig::FLOOR_Y});
    // The `template` keyword is needed because the type of `area` depends on T; without it the `<`
    // would be read as less-than.
    area->template add_new_child<Collider>(ShapeDef::rectangle({16.0f, 240.0f}))
        ->set_position({0.0f, -120.0f});
    return area;
}

/// Something the go zone counts: a member of "enemy" or of the pending spawners.
class Standee : public Transformable {
public:
    explicit Standee(const char* group) { add_to_group(group); }
};

/// A spawner with the `go_zone` setting the zone reads by name.
class LinkedSpawner : public Transformable {
    TARVIK_CLASS(LinkedSpawner, Transformable)
public:
    LinkedSpawner() { add_to_group(GoZone::SPAWNER_GROUP); }
    static void bind(ClassBuilder<LinkedSpawner>& b) {
        // The zone finds its spawners' link through this property name, so the text has to stay
        // "go_zone"; a renamed property would leave the far spawner unlinked and its case would
        // fail.
        b.property("go_zone", &LinkedSpawner::zone, &LinkedSpawner::set_zone);
    }
    Node* zone() const { return _zone.get(); }
    void set_zone(Node* zone) { _zone = zone; }

private:
    Ref<Node> _zone;
};

// Stands in for a boss that the arena can wake. It counts the calls, so a test can tell no wake,
// one wake and repeated wakes apart.
class FakeBoss : public Transformable, public Activatable {
public:
    void activate() override { ++wakes; }
    int wakes = 0;
};

TEST(GoZone, FirstCountsAfterTheMinimumLockTimeAndIsHeldByWhatStandsInItsStretch) {
    struct Case {
        const char* what;
        const char* group;  ///< null: nothing stands anywhere
        float x;
        bool linked;
        bool holds;
    };
    // The zone at 200 has a stretch from 120 to its lock at 600. 500 lies inside and holds; 700 is
    // past the lock. 160 is inside the stretch but left of the frame's edge at 200, so it does not
    // hold. 3000 is far outside, yet holds, because a linked spawner counts wherever it stands.
    const Case cases[] = {
        {"nothing in the stretch", nullptr, 0.0f, false, false},
        {"an enemy in the stretch", "enemy", 500.0f, false, true},
        {"an enemy beyond the lock", "enemy", 700.0f, false, false},
        {"an enemy left of the frame's left edge", "enemy", 160.0f, false, false},
        {"a pending spawner in the stretch", "enemy_spawner_pending", 500.0f, false, true},
        {"a linked spawner far away", "enemy_spawner_pending", 3000.0f, true, true},
    };
    // Registration makes the bound property known by name, so it comes before the first
    // LinkedSpawner is built. Once is enough for all the cases.
    ClassDB::register_class<LinkedSpawner>(ClassKind::GAME);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRig rig;
        GoZone* zone = add_trigger<GoZone>(rig, "GoZone1", 200.0f);  // locks at 600
        Node* standee = nullptr;
        // The group text of a linked row is not read: LinkedSpawner joins the pending spawners in
        // its own constructor.
        if (c.linked) {
            auto* spawner = rig.entities()->add_new_child<LinkedSpawner>();
            spawner->set_zone(zone);
            spawner->set_position({c.x, 224.0f});
            standee = spawner;
        } else if (c.group) {
            auto* s = rig.entities()->add_new_child<Standee>(c.group);
            s->set_position({c.x, 224.0f});
            standee = s;
        }
        rig.start();
        // A frame narrower than the stretch: held at the lock, its left edge is at 200, right of
        // the stretch's own left end (120).
        rig.frame()->frame_width = 400.0f;
        rig.place(rig.player(), {200.0f, 224.0f});
        rig.graph.step_physics();
        ASSERT_TRUE(zone->is_locked);
        EXPECT_EQ(rig.count("go_zone_locked("), 1);
        // Walking on brings the frame up against the lock: 600 less the width of 400 puts its left
        // edge at 200, the edge that decides the case at 160.
        rig.place(rig.player(), {470.0f, 224.0f});
        // With the step that locked the zone this makes 44 steps, about 0.73 s, and nothing has
        // been counted. Three more, 47 steps or about 0.78 s, must bring exactly one count.
        rig.graph.step_physics(43);
        ASSERT_FLOAT_EQ(rig.frame()->left_edge(), 200.0f);
        EXPECT_EQ(zone->counts(), 0);
        rig.graph.step_physics(3);
        EXPECT_EQ(zone->counts(), 1);
        EXPECT_EQ(zone->is_cleared, !c.holds);
        EXPECT_EQ(rig.count("announce(GO)"), c.holds ? 0 : 1);
        // A zone with nothing to hold it cleared on its first count, so the recount below concerns
        // only the held cases.
        if (!c.holds) continue;
        // Counted again every 0.2 s: cleared on the first count after the standee is gone.
        standee->queue_free();
        // 0.2 s is 12 steps, so 13 are enough for the second count and too few for a third.
        rig.graph.step_physics(13);
        EXPECT_EQ(zone->counts(), 2);
        EXPECT_TRUE(zone->is_cleared);
        EXPECT_EQ(rig.count("go_zone_cleared("), 1);
    }
}

TEST(GoZone, TheLastLockWinsAndTheFirstClearLiftsIt) {
    LevelRig rig;
    GoZone* first = add_trigger<GoZone>(rig, "GoZone1", 100.0f);
    GoZone* second = add_trigger<GoZone>(rig, "GoZone2", 300.0f);
    auto* enemy = rig.entities()->add_new_child<Standee>("enemy");
    // The first zone locks at 100 + 400 = 500 and the second at 300 + 400 = 700, so an enemy at
    // 650 is past the first lock and holds the second zone alone.
    enemy->set_position({650.0f, 224.0f});  // in the second's stretch only
    rig.start();
    rig.place(rig.player(), {100.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_DOUBLE_EQ(rig.frame()->right_lock(), 500.0);
    rig.place(rig.player(), {300.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_DOUBLE_EQ(rig.frame()->right_lock(), 700.0);
    EXPECT_TRUE(first->is_locked && second->is_locked);
    rig.graph.step_physics(50);
    EXPECT_TRUE(first->is_cleared);
    EXPECT_FALSE(second->is_cleared);
    // There is one right lock for the whole screen, not one per zone: the first zone's clearing
    // lifts it, although the second is still locked and held by its enemy.
    EXPECT_TRUE(std::isinf(rig.frame()->right_lock()));
}

TEST(BossArena, AFinalFightGoesFromTheLockToLevelCompletedThreeSecondsAfterTheDefeat) {
    for (const bool paused_a_second : {false, true}) {
        SCOPED_TRACE(paused_a_second ? "with a pause" : "straight");
        LevelRig rig;
        rig.level->level_data = LevelRecords::load("level1", "BossArenaTest");
        auto* boss = rig.entities()->add_new_child<FakeBoss>();
        auto* arena = add_trigger<BossArena>(rig, "BossArena", 100.0f);
        arena->set_boss(boss);
        arena->complete_level_on_defeat = true;
        rig.start();
        rig.log->clear();
        rig.place(rig.player(), {100.0f, 224.0f});
        rig.graph.step_physics();
        ASSERT_TRUE(arena->is_locked);
        ASSERT_GE(rig.log->lines.size(), 2u);
        EXPECT_EQ(rig.log->lines[0].rfind("go_zone_locked(", 0), 0u);
        // The arena at 100 with its default offset of 480 locks the screen at 580.
        EXPECT_NE(rig.log->lines[0].find(", 580"), std::string::npos);
        EXPECT_EQ(rig.log->lines[1], "announce(BOSS_WARNING)");
        EXPECT_EQ(Services::of(rig.graph).audio_manager()->current_music(), "level1_boss");
        // The boss sleeps through the warning: still no wake 58 steps after the lock, one wake by
        // 62, so about a second.
        rig.graph.step_physics(58);
        EXPECT_EQ(boss->wakes, 0);
        rig.graph.step_physics(4);
        EXPECT_EQ(boss->wakes, 1);

        rig.events()->boss_defeated.emit(rig.entities());  // another boss: nothing
        EXPECT_FALSE(arena->is_cleared);
        // The defeat takes effect inside the emit: the arena is cleared and the soldier invincible
        // before another step runs.
        rig.events()->boss_defeated.emit(boss);
        EXPECT_TRUE(arena->is_cleared);
        EXPECT_TRUE(rig.player()->is_invincible);
        if (paused_a_second) {
            rig.state()->set_paused(true);
            // Paused steps must not count towards the three seconds. If they did, 60 + 178 would
            // pass 180 and the level would complete too early in the check below.
            rig.graph.step_physics(60);
            rig.state()->set_paused(false);
        }
        // Three seconds are 180 steps: nothing at 178, completed by 181.
        rig.graph.step_physics(178);
        EXPECT_EQ(rig.count("level_completed("), 0);
        rig.graph.step_physics(3);
        EXPECT_EQ(rig.count("level_completed("), 1);
        // Invincible for four seconds of play from the defeat.
        EXPECT_TRUE(rig.player()->is_invincible);
        // 181 + 62 = 243 steps of play since the defeat, just past the 240 that make four seconds.
        rig.graph.step_physics(62);
        EXPECT_FALSE(rig.player()->is_invincible);
        // The screen stays locked; a second defeat changes nothing.
        EXPECT_DOUBLE_EQ(rig.frame()->right_lock(), 580.0);
        rig.events()->boss_defeated.emit(boss);
        // Longer than the three-second delay, so a completion started by the second defeat would
        // show in the count.
        rig.graph.step_physics(200);
        EXPECT_EQ(rig.count("level_completed("), 1);
    }
}

TEST(BossArena, AFinalDefeatShieldsThePlayersAndPassesOverOtherMembersOfTheirGroup) {
    LevelRig rig;
    auto* boss = rig.entities()->add_new_child<FakeBoss>();
    // A member of the players' group that is not a Player. The arena must step over it while it
    // shields the real soldier, and still go on to complete the level.
    auto* stranger = rig.entities()->add_new_child<Standee>(Players::GROUP);
    auto* arena = add_trigger<BossArena>(rig, "BossArena", 100.0f);
    arena->set_boss(boss);
    arena->complete_level_on_defeat = true;
    rig.start();
    rig.place(rig.player(), {100.0f, 224.0f});
    rig.graph.step_physics();
    ASSERT_TRUE(arena->is_locked);
    rig.events()->boss_defeated.emit(boss);
    EXPECT_TRUE(arena->is_cleared);
    EXPECT_TRUE(rig.player()->is_invincible);
    EXPECT_TRUE(stranger->is_inside_tree());
    rig.graph.step_physics(181);
    EXPECT_EQ(rig.count("level_completed("), 1);
}

TEST(BossArena, AMiniBossDefeatReleasesTheScreenWithGoAndTheLevelMusic) {
    LevelRig rig;
    rig.level->level_data = LevelRecords::load("level1", "BossArenaTest");
    auto* boss = rig.entities()->add_new_child<FakeBoss>();
    auto* arena = add_trigger<BossArena>(rig, "MiniBossArena", 100.0f);
    arena->set_boss(boss);
    // 100 + 290 gives the lock at 390. The arena's own music_key takes the place of the level's
    // boss music, and complete_level_on_defeat stays unset, which makes this a mini-boss.
    arena->lock_offset = 290.0;
    arena->music_key = "miniboss";
    rig.start();
    rig.place(rig.player(), {100.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_DOUBLE_EQ(rig.frame()->right_lock(), 390.0);
    EXPECT_EQ(Services::of(rig.graph).audio_manager()->current_music(), "miniboss");
    // No step runs between this defeat and the checks: the lock, the GO and the level's music all
    // change within the emit.
    rig.events()->boss_defeated.emit(boss);
    EXPECT_TRUE(std::isinf(rig.frame()->right_lock()));
    EXPECT_EQ(rig.count("announce(GO)"), 1);
    EXPECT_EQ(Services::of(rig.graph).audio_manager()->current_music(), "level1");
    // Well past the 180 steps after which a final defeat completes the level, so a mini-boss that
    // ended it would be noticed.
    rig.graph.step_physics(300);
    EXPECT_EQ(rig.count("level_completed("), 0);
}

TEST(BossArena, WithoutItsBossItStillLocksAnnouncesAndPlaysButNeverClears) {
    LevelRig rig;
    auto* arena = add_trigger<BossArena>(rig, "BossArena", 100.0f);
    arena->complete_level_on_defeat = true;
    rig.start();
    rig.place(rig.player(), {100.0f, 224.0f});
    rig.graph.step_physics(120);
    EXPECT_TRUE(arena->is_locked);
    EXPECT_EQ(rig.count("announce(BOSS_WARNING)"), 1);
    // No boss was set, so a bare comparison would find this null equal to the arena's own empty
    // boss. It must not pass for a defeat.
    rig.events()->boss_defeated.emit(nullptr);
    rig.graph.step_physics(240);
    EXPECT_FALSE(arena->is_cleared);
    EXPECT_EQ(rig.count("level_completed("), 0);
}

TEST(Checkpoint, BanksTheFreedHostagesOnceAndADeathLosesOnlyTheUnbanked) {
    LevelRig rig;
    add_trigger<Checkpoint>(rig, "Checkpoint1", 300.0f);
    auto* second = add_trigger<Checkpoint>(rig, "Checkpoint2", 600.0f);
    second->checkpoint_id = 2;
    // The respawn point is the checkpoint's position plus this offset: (600, 224) becomes the
    // (600, 216) checked at the end.
    second->respawn_offset = {0.0f, -8.0f};
    rig.start();
    GameState* state = rig.state();
    state->free_hostage(0);
    state->free_hostage(0);
    rig.place(rig.player(), {300.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_EQ(state->checkpoint_id, 1);
    EXPECT_EQ(state->hostages_banked, 2);
    // Leaving and entering the same checkpoint again banks nothing.
    state->free_hostage(0);
    // The step away from the checkpoint matters: the soldier has to be seen leaving before coming
    // back counts as a new entry.
    rig.place(rig.player(), {200.0f, 224.0f});
    rig.graph.step_physics();
    rig.place(rig.player(), {300.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_EQ(state->hostages_banked, 2);
    // Banking takes the hostages off the slot's own count: after two banked and one more freed it
    // reads 1, not 3.
    EXPECT_EQ(state->run_state(0)->hostages_freed, 1);
    // A death loses the unbanked one, not the banked two.
    state->lose_life(0);
    EXPECT_EQ(state->run_state(0)->hostages_freed, 0);
    EXPECT_EQ(state->hostages_banked, 2);
    EXPECT_EQ(rig.count("hostages_lost(0, 1)"), 1);
    // One more freed after the loss, then the second checkpoint: it adds this one to the two
    // already banked, which makes 3.
    state->free_hostage(0);
    rig.place(rig.player(), {600.0f, 224.0f});
    rig.graph.step_physics();
    EXPECT_EQ(state->checkpoint_id, 2);
    EXPECT_EQ(state->checkpoint_position, Vector2(600.0f, 216.0f));
    EXPECT_EQ(state->hostages_banked, 3);
}

}  // namespace
}  // namespace tarvik
