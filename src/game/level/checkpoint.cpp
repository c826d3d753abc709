/*
 * Advances the run's continue point in GameState when a player enters.
 */
#include "game/level/checkpoint.h"

#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

void Checkpoint::bind(ClassBuilder<Checkpoint>& b) {
    b.property("checkpoint_id", &Checkpoint::checkpoint_id)
        .property("respawn_offset", &Checkpoint::respawn_offset);
}

void Checkpoint::_on_player_entered(Node* /*player*/) {
    GameState* state = Services::of(this).game_state();
    // Ids only move up: with the run at 2, checkpoints 1 and 2 do nothing and 3 acts.
    if (!state || state->checkpoint_id >= checkpoint_id) return;
    state->set_checkpoint(checkpoint_id, global_position() + respawn_offset);
    state->bank_hostages();
}

}  // namespace tarvik
