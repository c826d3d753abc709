/*
 * Flies a disc out and back in two phases split by _returning. On the way out _slow_down() brakes
 * it until it stops or a wall is reported, and either case leads to _turn_back(). On the way home
 * _steer_home() bends the velocity toward the shooter until the disc is within the catch radius
 * and vanishes. The velocity is set before the base class step in both phases.
 */
#include "game/projectiles/disc_projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/scene/scene_graph.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/data/weapon_data.h"

namespace tarvik {

DiscProjectile::DiscProjectile() {
    set_process(true);
}

void DiscProjectile::bind(ClassBuilder<DiscProjectile>& b) {
    b.property("return_speed", &DiscProjectile::return_speed)
        .property("return_acceleration", &DiscProjectile::return_acceleration)
        .property("catch_radius", &DiscProjectile::catch_radius)
        .property("catch_offset", &DiscProjectile::catch_offset)
        .property("spin_fps", &DiscProjectile::spin_fps);
}

void DiscProjectile::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                            Damage::Team p_team) {
    Projectile::launch(origin, direction, weapon, p_team);
    // Set after the base launch, so the disc pierces whatever that call left in the flag.
    pierce = true;
    _returning = false;
    // At least 1 px, because _slow_down() divides by the reach; a missing weapon gives 1 as well.
    _reach = std::max(weapon != nullptr ? weapon->projectile_range : 0.0, 1.0);
    _spin = 0.0;
}

void DiscProjectile::_physics_process(double delta) {
    if (!active) return;
    if (_returning) {
        _steer_home(delta);
    } else {
        _slow_down(delta);
    }
    Projectile::_physics_process(delta);
    // The base step may have ended the flight, so the flag is read again before the catch test.
    if (!active || !_returning) return;
    if (Transformable* shooter = _shooter()) {
        const float radius = static_cast<float>(catch_radius);
        if (global_position().distance_squared_to(_catch_point(*shooter)) <= radius * radius) {
            vanish();
        }
    }
}

void DiscProjectile::_slow_down(double delta) {
    // Chosen so that a disc launched at full speed stops exactly at its reach.
    const double deceleration = speed * speed / (2.0 * _reach);
    // At a speed of 400 and a reach of 200 the braking is 160000 / 400 = 400 px/s², which stops
    // the disc after one second and 200 px.
    const double now = velocity.length();
    const double next = now - deceleration * delta;
    if (next <= 0.0) {
        _turn_back();
        return;
    }
    velocity = velocity.normalized() * static_cast<float>(next);
}

void DiscProjectile::_steer_home(double delta) {
    const Transformable* shooter = _shooter();
    if (shooter == nullptr) return;  // drifts on as it turned
    const Vector2 home = (_catch_point(*shooter) - global_position()).normalized();
    velocity = velocity.move_toward(home * static_cast<float>(return_speed),
                                    static_cast<float>(return_acceleration * delta));
}

void DiscProjectile::_turn_back() {
    _returning = true;
    // The way home leads through walls.
    set_collision_mask(collision_mask() & ~Layers::WORLD);
    _drop_world_passage();
    Vector2 direction;
    if (const Transformable* shooter = _shooter()) {
        direction = (_catch_point(*shooter) - global_position()).normalized();
    } else {
        // With no shooter to aim at, the disc goes back against the way it is facing.
        direction = -Vector2(1.0f, 0.0f).rotated(rotation());
    }
    // A disc that hits a wall at 300 px/s leaves it at 40; one that had nearly stopped keeps its
    // smaller speed.
    const float kept = std::min(velocity.length(), TURN_SPEED_CAP);
    velocity = direction * kept;
}

void DiscProjectile::_on_body_entered(Node* /*body*/) {
    // Tested here and again in the deferred call, since two walls reported in one step would
    // otherwise turn the disc twice.
    if (!active || _returning) return;
    SceneGraph* tree = graph();
    if (tree == nullptr) return;
    // Not inside the physics step that reported the wall.
    tree->call_deferred(
        [self = Ref<DiscProjectile>(this)] {
            DiscProjectile* disc = self.get();
            if (disc != nullptr && disc->active && !disc->_returning) disc->_turn_back();
        },
        this);
}

Transformable* DiscProjectile::_shooter() const {
    const SceneGraph* tree = graph();
    // A negative slot belongs to no player, so the callers must handle null.
    if (tree == nullptr || owner_slot < 0) return nullptr;
    return Players::by_slot(*tree, owner_slot);
}

Vector2 DiscProjectile::_catch_point(const Transformable& shooter) const {
    return shooter.global_position() + catch_offset;
}

void DiscProjectile::_process(double delta) {
    _spin += delta * spin_fps;
    _show_spin();
}

void DiscProjectile::_show_spin() {
    auto* sprite = get_node_as<Sprite>("Sprite");
    if (sprite == nullptr) return;
    const int count = std::max(sprite->frame_count(), 1);
    // The modulo loops the frames: a spin of 5.3 with 4 frames shows frame 1.
    sprite->set_frame(static_cast<int>(std::floor(_spin)) % count);
    // Cancels the disc's own rotation, leaving the frames alone to show the spin.
    sprite->set_global_rotation(0.0f);
}

}  // namespace tarvik
