/*
 * Gives the sniper's states their shared aiming and laser drawing. Aim asks aim_direction for a
 * unit vector and passes it to draw_laser, which casts a ray from the muzzle and reshapes the Line
 * node under the enemy. Nothing is stored here: record, node and muzzle are looked up at each
 * call, and a missing record falls back to defaults.
 */
#include "game/enemies/sniper_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_world.h"
#include "engine/render/line.h"
#include "engine/scene/scene_graph.h"
#include "game/core/layers.h"
#include "game/enemies/enemy.h"
#include "game/enemies/sniper_data.h"

namespace tarvik {

SniperData* SniperState::sniper_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<SniperData>(e->data.get()) : nullptr;
}

Line* SniperState::laser() const {
    Enemy* e = enemy();
    return e != nullptr ? e->get_node_as<Line>(LASER_PATH) : nullptr;
}

Color SniperState::_laser_color() const {
    const SniperData* d = sniper_data();
    return d != nullptr ? d->laser_color : SniperData().laser_color;
}

Color SniperState::_laser_lock_color() const {
    const SniperData* d = sniper_data();
    return d != nullptr ? d->laser_lock_color : SniperData().laser_lock_color;
}

Vector2 SniperState::aim_direction() const {
    Enemy* e = enemy();
    if (e == nullptr) return {1.0f, 0.0f};
    const Vector2 forward{static_cast<float>(e->facing), 0.0f};
    if (e->get_player() == nullptr) return forward;
    const Vector2 d = (e->player_target() - e->muzzle_position()).normalized();
    // The sign test rejects targets behind the facing, and x of exactly 0 has no side to compare.
    // Both give the level direction.
    if (d.x == 0.0f || (d.x > 0.0f) != (e->facing > 0)) return forward;
    const SniperData* data = sniper_data();
    const double limit = data != nullptr ? data->max_aim_degrees : DEFAULT_MAX_AIM_DEGREES;
    // A negative limit read from a record would hand the clamp inverted bounds.
    const auto bound = static_cast<float>(math::deg_to_rad(static_cast<float>(std::abs(limit))));
    // Signed angle from forward to the target, from cross and dot product, so it works for both
    // facings. Facing left with d = (-0.6, -0.8) gives atan2(0.8, 0.6), about 53 degrees, which
    // passes a 70 degree limit; 84 degrees would be cut to 70.
    const float angle = std::atan2(forward.x * d.y - forward.y * d.x, forward.dot(d));
    return forward.rotated(std::clamp(angle, -bound, bound));
}

void SniperState::draw_laser(Vector2 direction, Color color) const {
    Enemy* e = enemy();
    Line* line = laser();
    if (e == nullptr || line == nullptr) return;
    const SniperData* d = sniper_data();
    const double length = d != nullptr ? d->laser_length : DEFAULT_LASER_LENGTH;
    const Vector2 start = e->muzzle_position();
    Vector2 end = start + direction.normalized() * static_cast<float>(length);
    // Outside a scene graph no ray can be cast and the line keeps its full length.
    if (SceneGraph* tree = e->graph()) {
        RayQuery query;
        query.from = start;
        query.to = end;
        // Only walls stop it: one-way floors and bodies let the laser through.
        query.collision_mask = Layers::WORLD;
        // The ray starts at the enemy's own muzzle, so its own body is left out of the query.
        query.exclude.push_back(e->instance_id());
        const RayResult hit = tree->extension<PhysicsWorld>().intersect_ray(query);
        if (hit.hit) end = hit.position;
    }
    const Vector2 origin = e->global_position();
    // The ray works in world coordinates, but the line is a child of the enemy, so its points are
    // stored relative to the enemy's position.
    line->points = {start - origin, end - origin};
    line->color = color;
    line->width = static_cast<float>(d != nullptr ? d->laser_width : DEFAULT_LASER_WIDTH);
    line->set_visible(true);
}

void SniperState::hide_laser() const {
    if (Line* line = laser()) line->set_visible(false);
}

void SniperState::_stand(double delta) const {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    _move_horizontally(0.0f);
}

}  // namespace tarvik
