// GoZone: stops the screen. When a player reaches it the camera frame's right edge locks at
// the zone's x plus lock_offset; from min_lock_time after the lock it counts, every
// check_interval, the enemies and pending spawners in the stretch before the lock (clipped to
// the frame's left edge), and when none is left it lifts the lock for good and announces "GO".
#pragma once

#include "engine/object/object.h"
#include "game/level/player_trigger.h"

namespace tarvik {

class GoZone : public PlayerTrigger {
    TARVIK_CLASS(GoZone, PlayerTrigger)

public:
    static constexpr const char* SPAWNER_GROUP = "enemy_spawner_pending";
    static constexpr const char* ENEMY_GROUP = "enemy";

    GoZone() = default;
    static void bind(ClassBuilder<GoZone>& b);

    double lock_offset = 400.0;
    /// Width of the counted stretch left of the lock.
    double arena_width = 480.0;
    /// No count before this long after the lock.
    double min_lock_time = 0.75;
    double check_interval = 0.2;

    bool is_locked = false;
    bool is_cleared = false;

    double lock_x() const;
    int count_remaining_enemies() const;
    /// How many counts ran since the lock.
    int counts() const { return _counts; }

protected:
    void _on_player_entered(Node* player) override;
    void _physics_process(double delta) override;

private:
    double _since_lock = 0.0;
    double _to_next_count = 0.0;
    int _counts = 0;
};

}  // namespace tarvik
