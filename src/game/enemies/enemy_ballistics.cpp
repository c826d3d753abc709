/*
 * Finds the launch angle in closed form from speed, gravity, horizontal distance and height. The
 * distance is taken as positive and the side put back at the end, so one formula serves both
 * directions.
 */
#include "game/enemies/enemy_ballistics.h"

#include <cmath>

namespace tarvik {

namespace {

constexpr float MIN_DISTANCE = 0.001f;

}  // namespace

Vector2 EnemyBallistics::solve(Vector2 from, Vector2 to, float speed, float gravity,
                               bool high_arc) {
    const float dx = to.x - from.x;
    const float height = from.y - to.y;  // positive when the target is higher (y grows down)
    const float side = dx >= 0.0f ? 1.0f : -1.0f;
    const float x = std::abs(dx);
    if (gravity <= 0.0f) {
        const Vector2 straight = to - from;
        return straight.length_squared() > 0.0f ? straight.normalized() : Vector2(side, 0.0f);
    }
    // Leaves before gravity * x becomes a divisor close to zero.
    if (x < MIN_DISTANCE) return {0.0f, -1.0f};
    const float v2 = speed * speed;
    // At speed 300 and gravity 900 on level ground this is 0 at x = 100, where both arcs meet at
    // 45 degrees; farther out it is negative and no angle reaches the target.
    const float root = v2 * v2 - gravity * (gravity * x * x + 2.0f * height * v2);
    if (root < 0.0f) return {0.0f, 0.0f};
    const float s = std::sqrt(root);
    const float tangent = (high_arc ? v2 + s : v2 - s) / (gravity * x);
    const float theta = std::atan(tangent);
    return {std::cos(theta) * side, -std::sin(theta)};
}

Vector2 EnemyBallistics::solve_or_lob(Vector2 from, Vector2 to, float speed, float gravity,
                                      bool high_arc) {
    const Vector2 solved = solve(from, to, speed, gravity, high_arc);
    // Directions found by solve have length 1, so (0, 0) can only mean out of reach.
    if (solved.x != 0.0f || solved.y != 0.0f) return solved;
    const float side = to.x >= from.x ? 1.0f : -1.0f;
    return Vector2(side, -1.0f).normalized();
}

}  // namespace tarvik
