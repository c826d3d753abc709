// EnemyState: the base of every enemy state; its actor is the enemy. Each behaviour's base
// state extends it with the record typed as its own kind.
#pragma once

#include "engine/physics/physics_fwd.h"
#include "game/core/kept_node.h"
#include "game/core/state.h"
#include "game/core/state_machine.h"  // State::machine() needs the full type
#include "game/enemies/enemies_fwd.h"

namespace tarvik {

class EnemyState : public State {
    TARVIK_CLASS(EnemyState, State)

public:
    static constexpr const char* LEDGE_RAY_PATH = "Visual/LedgeRay";
    static constexpr const char* LEDGE_RAY_NAME = "LedgeRay";

    /// s: a countdown this close to 0 has run out, so that a sum of 1/60 s steps meets the
    /// times of the records on the step it should.
    static constexpr double TIME_EPSILON = 1e-6;

    EnemyState() = default;

    static bool is_over(double time_left) { return time_left <= TIME_EPSILON; }

    /// The state's actor as an enemy; null before the machine's start-up or under another.
    Enemy* enemy() const;

protected:
    /// The enemy stands on the floor and its "Visual/LedgeRay" finds no ground ahead. The ray
    /// is cast here, when asked, so the enemy scenes leave it disabled: the physics world's own
    /// cast at the end of every step would never be read.
    bool _enemy_at_ledge() const;
    /// Shows or hides the enemy's node at `path` when it has one.
    void _show_node(const char* path, bool value) const;
    /// Turns about at the edges of the patrol span around spawn_position (the side it faces),
    /// then, independently, against a wall or at a ledge; speed = speed × facing. Stands when
    /// the range is 0 or less. Moves by sliding.
    void _patrol_step(double range, double speed) const;
    /// Horizontal speed set, then a slide move.
    void _move_horizontally(float speed) const;

private:
    /// The enemy's node at LEDGE_RAY_PATH, kept while it is still there: a patrol asks every
    /// step, and a search by name reads every child on the way.
    KeptNode<RayCast> _ledge;
};

}  // namespace tarvik
