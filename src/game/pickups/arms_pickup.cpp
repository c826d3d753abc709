/*
 * Moves, animates, expires and hands over a pickup lying in a level. Each physics step advances
 * the age, settles or falls, then bobs the visual and checks expiry, so the bob and the blink both
 * follow that one age. A body entering the area goes to _apply, which a derived kind overrides to
 * accept or refuse; acceptance leads to the sound, the event and the removal.
 */
#include "game/pickups/arms_pickup.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/layers.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

ArmsPickup::ArmsPickup() {
    set_physics_process(true);
}

ArmsPickup::~ArmsPickup() = default;

void ArmsPickup::bind(ClassBuilder<ArmsPickup>& b) {
    b.property("falls", &ArmsPickup::falls)
        .property("fall_speed", &ArmsPickup::fall_speed)
        .property("bob_height", &ArmsPickup::bob_height)
        .property("bob_speed", &ArmsPickup::bob_speed)
        .property("expire_time", &ArmsPickup::expire_time)
        .property("blink_time", &ArmsPickup::blink_time)
        .property("sound_key", &ArmsPickup::sound_key);
}

void ArmsPickup::_ready() {
    set_collision_layer(Layers::PICKUP);
    set_collision_mask(Layers::PLAYER);
    // It looks for players; nothing needs to find it.
    set_monitoring(true);
    set_monitorable(false);
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
    // A pickup that does not fall counts as grounded from the start, so it bobs at once and casts
    // no ray.
    _grounded = !falls;
    _visual = get_node_as<Transformable>("Visual");
    if (_visual != nullptr) _visual_rest = _visual->position();
    _refresh_visual();
}

void ArmsPickup::_physics_process(double delta) {
    _age.advance(delta);
    if (_settle_frames > 0) {
        --_settle_frames;
    } else if (!_grounded) {
        _fall(delta);
    }
    _bob();
    _expire();
}

// Casts a ray before moving, so a step cannot carry the pickup through a floor. At 160 px/s and a
// step of 0.05 s the fall is 8 px: the ray runs from 2 px above the origin to 9 px below it, and
// any hit puts the origin on the surface. The lift lets it find a floor level with the origin.
void ArmsPickup::_fall(double delta) {
    if (graph() == nullptr) return;
    const auto fall = static_cast<float>(fall_speed * delta);
    const Vector2 origin = global_position();
    RayQuery ray;
    ray.from = origin - Vector2(0.0f, FALL_RAY_LIFT);
    ray.to = origin + Vector2(0.0f, fall + FALL_RAY_REACH);
    ray.collision_mask = Layers::SOLID;
    const RayResult hit = graph()->extension<PhysicsWorld>().intersect_ray(ray);
    if (!hit.hit) {
        set_global_position(origin + Vector2(0.0f, fall));
        return;
    }
    set_global_position(Vector2(origin.x, hit.position.y));
    _grounded = true;
}

void ArmsPickup::_bob() {
    if (_visual == nullptr) return;
    // Only upwards: the resting place is the bottom of the bob.
    const double lift = _grounded ? -std::fabs(std::sin(age() * bob_speed)) * bob_height : 0.0;
    _visual->set_position(_visual_rest + Vector2(0.0f, static_cast<float>(lift)));
}

void ArmsPickup::_expire() {
    if (expire_time < 0.0) return;
    if (_age.reached(expire_time)) {
        queue_free();
        return;
    }
    const double left = expire_time - age();
    if (left < blink_time) {
        // Counts the half periods left: 0.15 s / 0.08 gives 1, hidden; 0.07 s gives 0, so it is
        // visible just before removal.
        const auto halves = static_cast<long long>(left / BLINK_HALF);
        set_visible(halves % 2 == 0);
    }
}

bool ArmsPickup::_apply(Player& /*player*/) {
    return false;
}

void ArmsPickup::_on_body_entered(Node* body) {
    if (_collected) return;
    auto* player = dynamic_cast<Player*>(body);
    if (player == nullptr || !player->is_alive()) return;
    // A refusal leaves _collected false, so the pickup can still be taken on a later entry.
    if (!_apply(*player)) return;
    // Marked at once: a second player entering in the same step finds it taken.
    _collected = true;
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(sound_key);
    if (Events* events = Services::of(this).events()) {
        events->pickup_collected.emit(_kind(), _value(), global_position());
    }
    queue_free();
}

}  // namespace tarvik
