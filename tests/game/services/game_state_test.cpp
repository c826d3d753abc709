/*
 * Checks the run and level state kept for the player slots: scores, lives, grenades, hostages,
 * checkpoints, accuracy, rank, pause and the level timer. Most tests call an operation and compare
 * the event log of the rig line by line, so the order of signals counts as much as their values.
 * The rig begins with a solo run of one slot, and tests that need more slots switch the net
 * service to a room first. Time passes through physics steps of 1/60 s, which lets the timer tests
 * predict exact sums.
 */
#include "game/services/game_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/resource/translation_server.h"
#include "game/data/level_data.h"

namespace tarvik {
namespace {

using testing::ServiceRig;
using Lines = std::vector<std::string>;

// Building the rig already starts the run, so the log holds these lines before the test calls
// anything. The slot's own signals come first and the team total last.
TEST(GameState, StartsANewRunWithOneSlotInEmissionOrder) {
    ServiceRig rig;
    EXPECT_EQ(rig.log->lines, (Lines{"score_changed(0, 0)", "lives_changed(0, 3)",
                                     "grenades_changed(0, 10)", "team_score_changed(0)"}));
    ASSERT_EQ(rig.state->players.size(), 1u);
    EXPECT_EQ(rig.state->players[0].lives, 3);
    EXPECT_EQ(rig.state->players[0].grenades, 10);
    EXPECT_EQ(rig.state->players[0].score, 0);
}

// One row of the table below. More than one slot means the rig goes online before setup runs, and
// an empty setup is skipped.
struct EmissionCase {
    const char* name;
    int slots;
    std::function<void(GameState&)> setup;  // not logged
    std::function<void(GameState&)> action;
    Lines expected;
};

// Slot -1 has two meanings here: for single-slot operations it falls back to slot 0, while
// use_continue takes it as every slot. The lambdas copy the position, so the rows do not depend on
// a reference to it.
TEST(GameState, OperationsEmitInContractOrder) {
    const Vector2 p{5.0f, 6.0f};
    const EmissionCase cases[] = {
        {"add_score of 0 emits nothing",
         1,
         nullptr,
         [p](GameState& s) { s.add_score(0, p, 0); },
         {}},
        {"add_score without owner credits slot 0",
         1,
         nullptr,
         [p](GameState& s) { s.add_score(100, p, -1); },
         {"score_added(0, 100, (5, 6))", "score_changed(0, 100)", "team_score_changed(100)"}},
        {"negative points are added too",
         2,
         nullptr,
         [p](GameState& s) {
             // The team total is the sum over the slots, so it reads 50 after the first call and
             // 50 - 20 = 30 after the second, while each score_changed carries the slot's own
             // score.
             s.add_score(50, p, 0);
             s.add_score(-20, p, 1);
         },
         {"score_added(0, 50, (5, 6))", "score_changed(0, 50)", "team_score_changed(50)",
          "score_added(1, -20, (5, 6))", "score_changed(1, -20)", "team_score_changed(30)"}},
        {"lose_life takes the unbanked hostages",
         1,
         [](GameState& s) {
             // With one life left, the loss brings lives to 0 and makes lose_life return false.
             // The two freed hostages are not banked yet, so they are reported as lost before
             // their count is reported as 0.
             s.players[0].lives = 1;
             s.free_hostage(0);
             s.free_hostage(0);
         },
         [](GameState& s) { EXPECT_FALSE(s.lose_life(0)); },
         {"lives_changed(0, 0)", "hostages_lost(0, 2)", "hostages_changed(0, 0)"}},
        {"lose_life never goes below 0",
         1,
         [](GameState& s) { s.players[0].lives = 0; },
         [](GameState& s) { EXPECT_FALSE(s.lose_life(0)); },
         {"lives_changed(0, 0)"}},
        {"lose_life with lives left",
         1,
         nullptr,
         [](GameState& s) { EXPECT_TRUE(s.lose_life(-1)); },
         {"lives_changed(0, 2)"}},
        {"use_continue of every slot signals once, last",
         2,
         [p](GameState& s) {
             // Values away from the defaults make the reset visible: slot 1 loses its 700 points,
             // slot 0 gets back to 3 lives and slot 1 to 10 grenades. The final signal passes on
             // the -1 it was called with, not a slot number.
             s.add_score(700, p, 1);
             s.players[0].lives = 0;
             s.players[1].grenades = 1;
         },
         [](GameState& s) { s.use_continue(-1); },
         {"score_changed(0, 0)", "lives_changed(0, 3)", "grenades_changed(0, 10)",
          "score_changed(1, 0)", "lives_changed(1, 3)", "grenades_changed(1, 10)",
          "team_score_changed(0)", "continue_used(-1)"}},
        {"use_continue of one slot leaves the other",
         2,
         [p](GameState& s) { s.add_score(700, p, 0); },
         [](GameState& s) { s.use_continue(1); },
         {"score_changed(1, 0)", "lives_changed(1, 3)", "grenades_changed(1, 10)",
          "team_score_changed(700)", "continue_used(1)"}},
        {"use_grenade at 0 refuses silently",
         1,
         [](GameState& s) { s.players[0].grenades = 0; },
         [](GameState& s) { EXPECT_FALSE(s.use_grenade(0)); },
         {}},
        {"use_grenade spends one",
         1,
         nullptr,
         [](GameState& s) { EXPECT_TRUE(s.use_grenade(0)); },
         {"grenades_changed(0, 9)"}},
        {"add_life and add_grenades have no upper bound",
         1,
         nullptr,
         [](GameState& s) {
             // The starting values are 3 lives and 10 grenades, so the results are 3 + 10 = 13 and
             // 10 + 99 = 109. Slot -1 ends up at slot 0.
             s.add_life(10, 0);
             s.add_grenades(99, -1);
         },
         {"lives_changed(0, 13)", "grenades_changed(0, 109)"}},
        {"bank_hostages signals every slot",
         2,
         [](GameState& s) { s.free_hostage(1); },
         [](GameState& s) { s.bank_hostages(); },
         {"hostages_changed(0, 0)", "hostages_changed(1, 0)"}},
        {"set_checkpoint ignores a lower id",
         1,
         [p](GameState& s) { s.set_checkpoint(3, p); },
         [p](GameState& s) { s.set_checkpoint(2, p); },
         {}},
        {"set_checkpoint accepts a higher id",
         1,
         [p](GameState& s) { s.set_checkpoint(0, p); },
         [](GameState& s) {
             // Setup stored id 0, so 1 is higher and accepted. The position differs from the
             // stored one to show that the signal carries the new place.
             s.set_checkpoint(1, {40.0f, 2.0f});
         },
         {"checkpoint_reached(1, (40, 2))"}},
        {"start_level resets only the level's counters",
         2,
         [p](GameState& s) { s.add_score(10, p, 0); },
         [](GameState& s) { s.start_level(nullptr); },
         {"hostages_changed(0, 0)", "hostages_changed(1, 0)"}},
        {"set_paused signals even without a change",
         1,
         nullptr,
         [](GameState& s) {
             // The game is not paused at this point, so the first call changes nothing and still
             // has to signal. Listeners must therefore cope with a repeated value.
             s.set_paused(false);
             s.set_paused(true);
         },
         {"game_paused(false)", "game_paused(true)"}},
        {"a slot without a record changes nothing",
         1,
         nullptr,
         [p](GameState& s) {
             // A solo run has a record for slot 0 only, so these slot numbers have none. The calls
             // must return false or do nothing, and use_continue must not even send its closing
             // signal.
             s.add_score(100, p, 1);
             EXPECT_FALSE(s.lose_life(5));
             EXPECT_FALSE(s.use_grenade(1));
             s.free_hostage(7);
             s.register_shot(3);
             s.use_continue(4);
             EXPECT_EQ(s.run_state(1), nullptr);
         },
         {}},
    };
    for (const EmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig per row keeps scores, checkpoints and pause state from leaking into the next
        // one.
        ServiceRig rig;
        if (c.slots > 1) rig.go_online(c.slots);
        // A row with nullptr gives an empty std::function, and calling that would throw, hence the
        // test first.
        if (c.setup) c.setup(*rig.state);
        // Cleared after setup, so the expected lists need not repeat the start of the run or what
        // setup emitted.
        rig.log->clear();
        c.action(*rig.state);
        EXPECT_EQ(rig.log->lines, c.expected);
    }
}

// The room gets two slots while the run still has one record. start_level notices the difference
// and starts a new run, so the log opens with a score reset and closes with the hostage counter of
// the last slot.
TEST(GameState, StartLevelStartsANewRunWhenTheSlotCountChanged) {
    ServiceRig rig;
    rig.net->set_mode(Net::Mode::SERVER);
    rig.net->configure_room(2, 0.0f);
    rig.log->clear();
    rig.state->start_level(nullptr);
    EXPECT_EQ(rig.state->players.size(), 2u);
    // Fatal on an empty log, because front() and back() below need at least one line.
    ASSERT_GE(rig.log->lines.size(), 1u);
    EXPECT_EQ(rig.log->lines.front(), "score_changed(0, 0)");
    EXPECT_EQ(rig.log->lines.back(), "hostages_changed(1, 0)");
    EXPECT_TRUE(rig.state->in_level);
    // -1 stands for no checkpoint yet, which is why id 0 counts as higher and can be the first one
    // stored.
    EXPECT_EQ(rig.state->checkpoint_id, -1);
}

// The list is read in its own order, and the first threshold that the score reaches gives the
// letter S, A, B or C; reaching none gives D. With {100, 200} a score of 150 is an S, because the
// list is not sorted first. A fifth entry is ignored: {10, 10, 10, 10, 0} with 0 points stays at
// D. Reaching a threshold exactly is enough, so 50000 is an S and 49999 an A.
TEST(GameState, RankFollowsTheLevelThresholds) {
    struct Case {
        std::vector<int32_t> thresholds;
        int score;
        const char* rank;
    };
    const std::vector<int32_t> standard = {50000, 30000, 15000, 5000};
    const Case cases[] = {
        {standard, 50000, "S"},        {standard, 49999, "A"},
        {standard, 30000, "A"},        {standard, 15000, "B"},
        {standard, 5000, "C"},         {standard, 4999, "D"},
        {standard, -10, "D"},          {{}, 100000, "D"},
        {{100, 200}, 150, "S"},        {{100}, 99, "D"},
        {{10, 10, 10, 10, 0}, 0, "D"}, {{1000, 5000, 0, 0}, 6000, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "score " << c.score);
        ServiceRig rig;
        auto level = std::make_shared<LevelData>();
        level->rank_thresholds = c.thresholds;
        // The rank is read from the level in play, so the level has to be started before
        // compute_rank is asked.
        rig.state->start_level(level);
        EXPECT_EQ(rig.state->compute_rank(c.score), c.rank);
    }
}

TEST(GameState, RankWithoutALevelIsD) {
    ServiceRig rig;
    EXPECT_EQ(rig.state->compute_rank(999999), "D");
}

// The hit before any shot is still counted, but accuracy stays 0 while there are no shots to
// divide by. After one shot there are 2 hits for 1 shot, capped at 1. Three more shots make it 2 /
// 4 = 0.5, which includes the one given to slot -1.
TEST(GameState, AccuracyCountsOnlyShotsFiredAndNeverExceedsOne) {
    ServiceRig rig;
    rig.state->register_hit(0);
    EXPECT_EQ(rig.state->accuracy(), 0.0);
    EXPECT_EQ(rig.state->players[0].accuracy(), 0.0);
    rig.state->register_shot(0);
    rig.state->register_hit(0);
    EXPECT_EQ(rig.state->accuracy(), 1.0);
    rig.state->register_shot(-1);
    rig.state->register_shot(0);
    rig.state->register_shot(0);
    EXPECT_DOUBLE_EQ(rig.state->accuracy(), 0.5);
}

// This level sets no thresholds of its own, so the A for 31000 points comes from the defaults in
// LevelData.
TEST(GameState, LevelStatsBankHostagesFirstAndKeepTheirKeyOrder) {
    ServiceRig rig;
    auto level = std::make_shared<LevelData>();
    level->id = "level2";
    level->hostage_count = 8;
    rig.state->start_level(level);
    // These calls come after start_level, which resets the level's counters and would wipe
    // hostages freed earlier.
    rig.state->free_hostage(0);
    rig.state->free_hostage(0);
    rig.state->add_score(31000, {}, 0);
    rig.state->register_shot(0);
    rig.state->register_shot(0);
    rig.state->register_hit(0);
    // Written directly instead of stepping the graph, which gives an exact value to compare.
    rig.state->level_time = 95.5;
    rig.state->enemies_killed = 4;
    rig.log->clear();

    // Building the stats is not a plain read: it banks the hostages, which sets the carried count
    // to 0 and signals it. The stats still report 2 because they are taken after the banking.
    const Dictionary stats = rig.state->build_level_stats();
    EXPECT_EQ(rig.log->lines, (Lines{"hostages_changed(0, 0)"}));
    // Comparing the printed key list checks the order of insertion as well as the names, so adding
    // a key in the middle fails here.
    EXPECT_EQ(Variant(stats.keys()).to_string(),
              "[\"level_id\", \"score\", \"hostages\", \"hostages_total\", \"accuracy\", "
              "\"time\", \"enemies_killed\", \"per_player\", \"rank\"]");
    EXPECT_EQ(stats.get("level_id"), Variant("level2"));
    EXPECT_EQ(stats.get("score"), Variant(31000));
    EXPECT_EQ(stats.get("hostages"), Variant(2));
    EXPECT_EQ(stats.get("hostages_total"), Variant(8));
    EXPECT_EQ(stats.get("accuracy"), Variant(0.5));
    EXPECT_EQ(stats.get("time"), Variant(95.5));
    EXPECT_EQ(stats.get("enemies_killed"), Variant(4));
    EXPECT_EQ(stats.get("rank"), Variant("A"));
    const Array per_player = stats.get("per_player").to_array();
    // Fatal, because the checks below read the first element.
    ASSERT_EQ(per_player.size(), 1u);
    EXPECT_EQ(per_player[0].to_dictionary().get("slot"), Variant(0));
    EXPECT_EQ(per_player[0].to_dictionary().get("score"), Variant(31000));
    EXPECT_EQ(per_player[0].to_dictionary().get("accuracy"), Variant(0.5));
}

// With no level started there is still a full result: an empty id, no hostages to find and the
// lowest rank.
TEST(GameState, LevelStatsWithoutALevel) {
    ServiceRig rig;
    const Dictionary stats = rig.state->build_level_stats();
    EXPECT_EQ(stats.get("level_id"), Variant(""));
    EXPECT_EQ(stats.get("hostages_total"), Variant(0));
    EXPECT_EQ(stats.get("rank"), Variant("D"));
}

// The same kill is sent twice and counted once: after the switch to client mode the signal arrives
// but leaves the counter alone.
TEST(GameState, KillsCountOnlyOnTheAuthority) {
    ServiceRig rig;
    rig.events->enemy_killed.emit(nullptr, "soldier", 0, 100);
    EXPECT_EQ(rig.state->enemies_killed, 1);
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.events->enemy_killed.emit(nullptr, "soldier", 0, 100);
    EXPECT_EQ(rig.state->enemies_killed, 1);
}

// 30 steps of 1/60 s make 0.5 s. The sum of many small fractions is not exact, so the comparison
// allows a tiny error.
TEST(GameState, SoloPauseStopsTheWorldAndTheLevelTimer) {
    ServiceRig rig;
    rig.state->start_level(nullptr);
    rig.graph.step_physics(30);
    EXPECT_NEAR(rig.state->level_time, 0.5, 1e-9);

    rig.state->set_paused(true);
    EXPECT_TRUE(rig.graph.is_paused());
    EXPECT_TRUE(rig.state->paused());
    rig.graph.step_physics(30);
    EXPECT_NEAR(rig.state->level_time, 0.5, 1e-9);

    // Unpausing first makes sure that the world runs again, so it is end_level alone that keeps
    // the timer at 0.5.
    rig.state->set_paused(false);
    rig.state->end_level();
    rig.graph.step_physics(30);
    EXPECT_NEAR(rig.state->level_time, 0.5, 1e-9);
}

TEST(GameState, LevelTimerFollowsTheTimeScale) {
    ServiceRig rig;
    rig.state->start_level(nullptr);
    rig.graph.set_time_scale(0.5);
    // 60 steps are one second of unscaled time, and half speed turns that into 0.5 s on the timer.
    rig.graph.step_physics(60);
    EXPECT_NEAR(rig.state->level_time, 0.5, 1e-9);
}

// In a room the pause is reported and remembered, but the graph keeps running: 60 steps still add
// a full second to the level timer.
TEST(GameState, OnlinePauseIsOnlyAFlag) {
    ServiceRig rig;
    rig.go_online(2);
    rig.state->start_level(nullptr);
    rig.state->set_paused(true);
    EXPECT_EQ(rig.log->lines.back(), "game_paused(true)");
    EXPECT_TRUE(rig.state->paused());
    EXPECT_FALSE(rig.graph.is_paused());
    rig.graph.step_physics(60);
    EXPECT_NEAR(rig.state->level_time, 1.0, 1e-9);
    // The flag ends with its level, so the next level does not start paused.
    rig.state->end_level();
    EXPECT_FALSE(rig.state->paused());
}

// Both losing focus and being suspended pause a running level. Outside a level there is nothing to
// pause, and regaining focus does not pause either.
TEST(GameState, LosingFocusPausesOnlyDuringALevel) {
    struct Case {
        int what;
        bool in_level;
        bool paused_after;
    };
    const Case cases[] = {
        {NOTIFICATION_APPLICATION_FOCUS_OUT, true, true},
        {NOTIFICATION_APPLICATION_PAUSED, true, true},
        {NOTIFICATION_APPLICATION_FOCUS_OUT, false, false},
        {NOTIFICATION_APPLICATION_FOCUS_IN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServiceRig rig;
        if (c.in_level) rig.state->start_level(nullptr);
        rig.graph.notify_application(c.what);
        EXPECT_EQ(rig.graph.is_paused(), c.paused_after);
    }
}

TEST(GameState, PauseActionTogglesOnlyInALevelAndConsumesThePress) {
    ServiceRig rig;
    // The action is added only if it is missing and removed at the end only if it was added here.
    // The checks in between are non-fatal, so the cleanup is reached even when one of them fails.
    Input& input = Input::of(rig.graph);
    const bool had_action = input.has_action(GameState::PAUSE_ACTION);
    if (!had_action) {
        input.add_action(GameState::PAUSE_ACTION);
        input.action_add_binding(GameState::PAUSE_ACTION, InputBinding::key(Key::ESCAPE));
    }
    // Builds a new event per press, because the handled mark stays on an event and would make a
    // reused one be ignored.
    const auto press = [] {
        KeyEvent key;
        key.physical = Key::ESCAPE;
        key.key = Key::ESCAPE;
        key.pressed = true;
        return InputEvent(key);
    };

    InputEvent outside = press();
    rig.state->unhandled_input(outside);
    EXPECT_FALSE(rig.graph.is_paused());
    // Outside a level the press is left unhandled, so something else can still react to the same
    // key.
    EXPECT_FALSE(outside.is_handled());

    rig.state->start_level(nullptr);
    InputEvent first = press();
    rig.state->unhandled_input(first);
    EXPECT_TRUE(rig.graph.is_paused());
    EXPECT_TRUE(first.is_handled());

    InputEvent second = press();
    rig.state->unhandled_input(second);
    EXPECT_FALSE(rig.graph.is_paused());

    // The game is running at this point, so if the already handled press were taken as a toggle,
    // the graph would end up paused.
    InputEvent consumed = press();
    consumed.set_handled();
    rig.state->unhandled_input(consumed);
    EXPECT_FALSE(rig.graph.is_paused());
    if (!had_action) input.erase_action(GameState::PAUSE_ACTION);
}

// The translation server is a single shared instance that outlives the rig, so the test finishes
// with the locale back at "en".
TEST(GameState, LocaleOptionChoosesTheLanguage) {
    ServiceRig rig;
    rig.save->set_option("locale", "fr", false);
    EXPECT_EQ(TranslationServer::instance().locale(), "fr");
    rig.save->set_option("locale", "en", false);
    EXPECT_EQ(TranslationServer::instance().locale(), "en");
}

}  // namespace
}  // namespace tarvik
