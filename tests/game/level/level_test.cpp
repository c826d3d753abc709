// Level: the start sequence (frame, run state, checkpoint 0, one live soldier at the spawn,
// interface scenes that are missing reported once), completion with the results recorded and
// the next level unlocked, the statistics refused when out of range, and the continues: a
// partner continues at once, the team after game over on a timer that runs while paused while
// the other level timers stop.
#include "game/level/level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/core/activatable.h"
#include "game/core/player_input.h"
#include "game/level/boss_arena.h"
#include "game/level/level_records.h"
#include "game/level/level_stats_check.h"
#include "game/net/net.h"
#include "game/services/save_manager.h"
#include "level_rig.h"

namespace tarvik {
namespace {

using testing::LevelRig;

/// A boss reduced to being woken.
class WakeCounter : public Transformable, public Activatable {
public:
    // Counted rather than flagged, so a second wake would show as 2 in the checks for exactly one.
    void activate() override { ++wakes; }
    int wakes = 0;
};

TEST(Level, StartsWithTheFrameTheRunStateAndOneLiveSoldierAtTheSpawn) {
    LevelRig rig;
    // The same path stands here twice, so the single report counted below also proves that a
    // repeat stays silent.
    rig.level->ui_scenes = {"scenes/ui/no_such_panel", "scenes/ui/no_such_panel"};
    LogCapture captured;
    rig.start();
    CameraFrame* frame = rig.frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name(), "CameraFrame");
    // The 4000 is what LevelRig gives its ForwardCamera, so the camera's limits must have reached
    // the frame.
    EXPECT_EQ(frame->limit_right, 4000);
    EXPECT_EQ(rig.level->camera_frame(), frame);
    ASSERT_EQ(rig.level->players.size(), 1u);
    Player* p = rig.player();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->slot, 0);
    EXPECT_TRUE(p->input->is_live());
    EXPECT_EQ(p->global_position(), Vector2(48.0f, 224.0f));
    EXPECT_EQ(rig.state()->checkpoint_id, 0);
    EXPECT_EQ(rig.state()->checkpoint_position, Vector2(48.0f, 224.0f));
    EXPECT_TRUE(rig.state()->in_level);
    // The missing interface scene is reported once, by path, and the level goes on.
    int reports = 0;
    for (const std::string& line : captured.lines()) {
        reports += line.find("scenes/ui/no_such_panel") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1);
    rig.graph.step_physics(10);
    EXPECT_TRUE(p->is_alive());
}

TEST(Level, OnTheRoomServerTwoFrameFedSoldiersStartOneBehindTheOther) {
    LevelRig rig;
    Net* net = Net::of(rig.graph);
    net->set_mode(Net::Mode::SERVER);
    // Mode and room size are set before start(), because the level makes its soldiers while
    // starting.
    net->configure_room(2, 480.0f);
    rig.level->ui_scenes = {"scenes/fx/fx_director"};
    rig.start();
    ASSERT_EQ(rig.level->players.size(), 2u);
    for (int slot = 0; slot < 2; ++slot) {
        Player* p = rig.player(slot);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->slot, slot);
        EXPECT_FALSE(p->input->is_live());
    }
    // Slot 0 spawns at x 48 and slot 1 stands 24 behind it, which gives x 24 on the same floor.
    EXPECT_EQ(rig.player(1)->global_position(), Vector2(24.0f, 224.0f));
    // The room server draws nothing: no interface scene is made.
    EXPECT_EQ(rig.level->get_node("FxDirector"), nullptr);
}

TEST(Level, ASceneThatHoldsAFrameGetsNoSecond) {
    LevelRig rig;
    // Added before start(), so the level finds this frame already in its tree; the group size and
    // the pointer together show that it was adopted and not doubled.
    auto* own = rig.level->add_new_child<CameraFrame>();
    own->set_name("CameraFrame");
    rig.start();
    EXPECT_EQ(rig.graph.nodes_in_group(CameraFrame::GROUP).size(), 1u);
    EXPECT_EQ(rig.level->camera_frame(), own);
}

TEST(Level, LevelStartedComesAfterTheCheckpointThePlayersAndTheMusic) {
    LevelRig rig;
    rig.level->level_data = LevelRecords::load("level1", "LevelTest");
    rig.start();
    // Gives the index of the first logged line that begins with the prefix, or -1 when there is
    // none.
    const auto at = [&rig](const std::string& prefix) {
        for (size_t i = 0; i < rig.log->lines.size(); ++i) {
            if (rig.log->lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    };
    // This guard is needed because -1 is less than any index: a checkpoint never logged would pass
    // the first comparison below. The later events need no guard, since a missing one gives -1 on
    // the right-hand side and fails.
    ASSERT_GE(at("checkpoint_reached(0"), 0);
    EXPECT_LT(at("checkpoint_reached(0"), at("player_spawned("));
    EXPECT_LT(at("player_spawned("), at("level_started("));
    EXPECT_EQ(rig.count("level_started("), 1);
    EXPECT_EQ(Services::of(rig.graph).audio_manager()->current_music(), "level1");
}

TEST(Level, CompletionRecordsTheResultsAndUnlocksTheNextLevel) {
    LevelRig rig;
    rig.level->level_data = LevelRecords::load("level1", "LevelTest");
    rig.start();
    SaveManager* save = Services::of(rig.graph).save_manager();
    // The user folder is fresh, so level index 1 is still locked here and its unlocking below can
    // only come from complete().
    ASSERT_FALSE(save->is_level_unlocked(1));
    rig.state()->add_score(1200, {}, 0);
    rig.state()->lose_life(0);
    rig.state()->lose_life(0);
    rig.state()->lose_life(0);
    rig.level->complete();
    EXPECT_EQ(rig.state()->run_state(0)->lives, 1);
    EXPECT_TRUE(save->is_level_unlocked(1));
    const Dictionary record = save->get_level_record("level1");
    // Exactly the 1200 added above: there is no earlier record to beat, and completion adds
    // nothing on top.
    EXPECT_EQ(record.get("best_score").to_int(), 1200);
    EXPECT_TRUE(record.get("completed").to_bool());
}

TEST(Level, StatisticsOutOfRangeOrOfTheWrongTypeNeverReachTheSaveFile) {
    // Builds a full valid set on each call, so a case spoils one key and leaves the rest good.
    const auto good = [] {
        return Dictionary{{"level_id", "level1"}, {"score", 100},          {"hostages", 1},
                          {"hostages_total", 6},  {"accuracy", 0.5},       {"time", 60.0},
                          {"enemies_killed", 3},  {"per_player", Array()}, {"rank", "C"}};
    };
    struct Case {
        const char* key;
        Variant value;
    };
    // NaN compares false with every bound, so a plain test for too small or too large would let it
    // through; it needs its own case.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"time", -1.0},    {"time", std::numeric_limits<double>::infinity()},
        {"accuracy", nan}, {"accuracy", 1.5},
        {"rank", "Z"},     {"rank", 3},
        {"score", -5},     {"score", "lots"},
        {"hostages", 2.5}, {"level_id", "../../etc/passwd"},
        {"level_id", ""},  {"enemies_killed", Variant()},
    };
    // The unspoiled set must pass, otherwise the refusals below would not show that the changed
    // key caused them.
    EXPECT_EQ(LevelStatsCheck::problem(good()), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.to_string());
        Dictionary stats = good();
        stats.set(c.key, c.value);
        EXPECT_NE(LevelStatsCheck::problem(stats), "");
        // A new rig for each case brings a new user folder, so no record can carry over from the
        // case before.
        LevelRig rig;
        rig.level->level_data = LevelRecords::load("level1", "LevelTest");
        rig.start();
        LogCapture captured;
        // Emitted directly instead of through complete(), which is how made-up statistics get to
        // the code that records them.
        rig.events()->level_completed.emit(stats);
        EXPECT_TRUE(captured.contains("Level: results not recorded"));
        SaveManager* save = Services::of(rig.graph).save_manager();
        EXPECT_FALSE(save->get_level_record("level1").get("completed").to_bool());
        EXPECT_FALSE(save->is_level_unlocked(1));
    }
}

TEST(Level, AnUnknownLevelIdIsReportedAndNeverBecomesAPath) {
    // No LevelRig is built in this test, so the classes are registered here before a record is
    // loaded.
    register_game_classes();
    LogCapture captured;
    EXPECT_TRUE(LevelRecords::is_known("level2"));
    EXPECT_NE(LevelRecords::load("level2", "LevelTest"), nullptr);
    for (const char* id : {"../weapons/pistol", "level9", "", "levels/level1"}) {
        EXPECT_FALSE(LevelRecords::is_known(id));
        EXPECT_EQ(LevelRecords::load(id, "LevelTest"), nullptr);
    }
    EXPECT_TRUE(captured.contains("LevelTest: unknown level id '../weapons/pistol', skipped"));
    // Silence from the resource loader shows that the ids were refused before any load was tried.
    EXPECT_FALSE(captured.contains("ResourceLoader"));
}

TEST(Level, APartnerWithLivesLeftContinuesAtOnce) {
    LevelRig rig;
    rig.start();
    // The rig starts with one soldier, so the partner exists only as a run state entry, with its
    // slot filled in by hand.
    rig.state()->players.resize(2);
    rig.state()->players[1].slot = 1;
    rig.state()->players[1].lives = 2;
    rig.state()->players[0].lives = 0;
    rig.state()->players[0].score = 500;
    rig.events()->player_out.emit(0);
    EXPECT_EQ(rig.state()->players[0].lives, 3);
    EXPECT_EQ(rig.state()->players[0].score, 0);
    // The argument is the slot that continued; a continue of the whole team is logged with -1, as
    // the next test counts it.
    EXPECT_EQ(rig.count("continue_used(0)"), 1);
}

TEST(Level, TheAutomaticContinueRunsWhilePausedAndTheOtherLevelTimersStop) {
    struct Case {
        const char* what;
        double delay;
        bool paused;
        int continues;    ///< after 3 s
        int activations;  ///< of the arena's boss, woken 1 s after the lock
    };
    const Case cases[] = {
        {"playing", 2.5, false, 1, 1},
        {"paused", 2.5, true, 1, 0},
        {"turned off by the overlays", -1.0, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelRig rig;
        rig.level->auto_continue_delay = c.delay;
        auto* boss = rig.entities()->add_new_child<WakeCounter>();
        auto* arena = rig.triggers()->add_new_child<BossArena>();
        arena->set_position({48.0f, 224.0f});
        // Centred 120 above the arena's origin, the box covers x 32 to 64 and y -16 to 224, so the
        // soldier spawning at (48, 224) is inside without moving.
        arena->add_new_child<Collider>(ShapeDef::rectangle({32.0f, 240.0f}))
            ->set_position({0.0f, -120.0f});
        arena->set_boss(boss);
        rig.start();
        rig.graph.step_physics(2);  // the soldier stands in the arena: it locks
        ASSERT_TRUE(arena->is_locked);
        rig.state()->players[0].lives = 0;
        rig.events()->game_over.emit();
        // Paused only after game_over, so the continue is already pending and has to run out
        // during the pause.
        rig.state()->set_paused(c.paused);
        ASSERT_EQ(rig.graph.is_paused(), c.paused);
        // 180 steps are 3 s: past the 2.5 s delay and past the 1 s wake, so a timer that is still
        // waiting afterwards was stopped or never started.
        rig.graph.step_physics(180);
        EXPECT_EQ(rig.count("continue_used(-1)"), c.continues);
        EXPECT_EQ(boss->wakes, c.activations);
        rig.state()->set_paused(false);
        rig.graph.step_physics(60);
        // In the paused case the boss's 1 s began with the lock and finishes within these 60
        // steps; in the other two the count must stay at 1.
        EXPECT_EQ(boss->wakes, 1);
    }
}

}  // namespace
}  // namespace tarvik
