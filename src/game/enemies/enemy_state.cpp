/*
 * Shared ground checks and walking moves that concrete enemy states call from their own physics
 * steps. Each helper fetches the actor afresh through enemy() and does nothing, or answers false,
 * when there is none.
 */
#include "game/enemies/enemy_state.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/physics/ray_cast.h"
#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"

namespace tarvik {

Enemy* EnemyState::enemy() const {
    return cached_cast<Enemy>(actor());
}

bool EnemyState::_enemy_at_ledge() const {
    Enemy* e = enemy();
    if (e == nullptr || !e->is_on_floor()) return false;
    RayCast* ray = _ledge.get(*e, LEDGE_RAY_PATH);
    if (ray == nullptr) return false;
    ray->force_update();
    return !ray->is_colliding();
}

void EnemyState::_show_node(const char* path, bool value) const {
    Enemy* e = enemy();
    if (e == nullptr) return;
    if (auto* node = e->get_node_as<Drawable>(path)) node->set_visible(value);
}

void EnemyState::_move_horizontally(float speed) const {
    Enemy* e = enemy();
    if (e == nullptr) return;
    // The vertical speed is carried over, so a fall or jump in progress is not cut short by
    // walking.
    e->set_velocity({speed, e->velocity().y});
    e->move_and_slide();
}

void EnemyState::_patrol_step(double range, double speed) const {
    Enemy* e = enemy();
    if (e == nullptr) return;
    if (range <= 0.0) {
        _move_horizontally(0.0f);
        return;
    }
    // The span's bounds are put in order first: a centre moved by a spawner or a negative
    // range read from a record must never make the turn-about tests contradict each other.
    const float a = e->spawn_position.x - static_cast<float>(range);
    // With spawn x 200 and range -50, a is 250 and b is 150; the ordered span is still 150 to 250.
    const float b = e->spawn_position.x + static_cast<float>(range);
    const float left = std::min(a, b);
    const float right = std::max(a, b);
    const float x = e->global_position().x;
    // Facing is tested too: at x 260, right of that span, an enemy already facing left walks on
    // back instead of turning outward again.
    if ((x > right && e->facing > 0) || (x < left && e->facing < 0)) e->set_facing(-e->facing);
    if (e->is_on_wall() || _enemy_at_ledge()) e->set_facing(-e->facing);
    _move_horizontally(static_cast<float>(speed) * static_cast<float>(e->facing));
}

}  // namespace tarvik
