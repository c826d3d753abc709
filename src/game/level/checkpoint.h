// Checkpoint: moves the continue point forward. The first player to reach it, while the run's
// checkpoint is an earlier one, makes it the continue point and banks every slot's freed
// hostages, so a later death no longer loses them. Each acts once; one passed out of order
// never acts.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "game/level/player_trigger.h"

namespace tarvik {

class Checkpoint : public PlayerTrigger {
    TARVIK_CLASS(Checkpoint, PlayerTrigger)

public:
    Checkpoint() = default;
    static void bind(ClassBuilder<Checkpoint>& b);

    /// Order in the level; the level start is 0.
    int checkpoint_id = 1;
    /// Added to the checkpoint's position to give the continue point.
    Vector2 respawn_offset;

protected:
    void _on_player_entered(Node* player) override;
};

}  // namespace tarvik
