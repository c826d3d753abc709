// EnemyBallistics: launch directions for shots that fall under gravity (grenades, shells).
#pragma once

#include "engine/core/math_types.h"

namespace tarvik {

class EnemyBallistics {
public:
    /// Unit direction that carries a shot of `speed` (px/s) under `gravity` (px/s², downward)
    /// from `from` to `to`, on the high or low arc; (0, 0) when the point is out of reach.
    /// Without gravity it aims straight; a target exactly above is shot straight up.
    static Vector2 solve(Vector2 from, Vector2 to, float speed, float gravity, bool high_arc);
    /// solve(), or a 45-degree lob toward the target's side when it is out of reach.
    static Vector2 solve_or_lob(Vector2 from, Vector2 to, float speed, float gravity,
                                bool high_arc);
};

}  // namespace tarvik
