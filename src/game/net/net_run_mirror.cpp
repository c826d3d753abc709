/*
 * Brings the local run state in line with a received snapshot, one slot at a time and then the
 * team-wide values. Each signalled field is compared, written and only then emitted, so a listener
 * reading that field finds the new value and a repeated snapshot signals nothing. Shot counts and
 * team-wide values are overwritten without any signal.
 */
#include "game/net/net_run_mirror.h"

#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {

void NetRunMirror::apply(const NetSnapshot& snapshot, GameState& state, Events* events) {
    bool score_changed = false;
    // The shorter list sets the bound: with three records and two players, record 2 is ignored,
    // and a player without a record keeps its values.
    for (size_t i = 0; i < snapshot.runs.size() && i < state.players.size(); ++i) {
        const NetSnapshot::RunRecord& in = snapshot.runs[i];
        PlayerRunState& run = state.players[i];
        const int s = static_cast<int>(i);
        if (run.score != in.score) {
            run.score = in.score;
            score_changed = true;
            if (events) events->score_changed.emit(s, run.score);
        }
        if (run.lives != in.lives) {
            run.lives = in.lives;
            if (events) events->lives_changed.emit(s, run.lives);
        }
        if (run.grenades != in.grenades) {
            run.grenades = in.grenades;
            if (events) events->grenades_changed.emit(s, run.grenades);
        }
        if (run.hostages_freed != in.hostages_freed) {
            run.hostages_freed = in.hostages_freed;
            if (events) events->hostages_changed.emit(s, run.hostages_freed);
        }
        run.shots_fired = static_cast<int>(in.shots_fired);
        run.shots_hit = static_cast<int>(in.shots_hit);
    }
    // Read after the loop so the team score cannot mix new and old slot scores; two changed slots
    // still give one signal.
    if (score_changed && events) events->team_score_changed.emit(state.team_score());
    state.hostages_banked = snapshot.hostages_banked;
    state.enemies_killed = static_cast<int>(snapshot.enemies_killed);
    state.level_time = snapshot.level_time;
    state.checkpoint_id = snapshot.checkpoint_id;
    state.checkpoint_position = snapshot.checkpoint_position;
}

}  // namespace tarvik
