/*
 * Fires a beam in two stages. Launching only stores the aim and damage and leaves the hitbox
 * inactive; the first physics step measures the length, fits the collision rectangle to it and
 * activates the hitbox. Later steps run the base hitbox, age the beam and give it back to the
 * pools after the pulse. Drawing works in the node's local space, where the beam runs along +x
 * from the origin, and takes its look from the remaining fade.
 */
#include "game/projectiles/laser_beam.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_graph.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/projectile.h"
#include "game/services/game_state.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr const char* IMPACT_ANIMATION = "default";

Damage::Type damage_type_of(int value) {
    // The range is checked before the cast, so a bad number in a weapon record cannot become an
    // enum value that does not exist.
    if (value >= 0 && value < Damage::TYPE_COUNT) return static_cast<Damage::Type>(value);
    Log::warning("LaserBeam: unknown damage type %d, using laser", value);
    return Damage::Type::LASER;
}

}  // namespace

LaserBeam::LaserBeam() = default;
LaserBeam::~LaserBeam() = default;

void LaserBeam::bind(ClassBuilder<LaserBeam>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("thickness", &LaserBeam::thickness)
        .property("pulse_time", &LaserBeam::pulse_time)
        .property("max_length", &LaserBeam::max_length)
        .property("outer_color", &LaserBeam::outer_color)
        .property("core_color", &LaserBeam::core_color)
        .property("beam_texture", &LaserBeam::beam_texture, RESOURCE)
        .property("impact_frames", &LaserBeam::impact_frames, RESOURCE);
}

void LaserBeam::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                       Damage::Team p_team) {
    static const WeaponData defaults;
    if (weapon == nullptr) {
        Log::error("LaserBeam: launched without a weapon record, using the defaults");
        weapon = &defaults;
    }
    set_global_position(origin);
    // A zero vector cannot be normalized, so such a beam points right. The unit length matters
    // later, when the direction is multiplied by a distance.
    _direction = direction.length_squared() > 0.0f ? direction.normalized() : Vector2(1.0f, 0.0f);
    set_rotation(_direction.angle());
    team = p_team;
    damage = weapon->damage;
    damage_type = damage_type_of(weapon->damage_type);
    knockback = static_cast<float>(weapon->knockback);
    _length = 0.0;
    _age.reset();
    _hit_registered = false;
    // Leaves the measuring to the first physics step; until then the length stays 0 and nothing is
    // drawn.
    _pending = true;
    _live = true;
    // The owner has to be set after launch, as an earlier value is lost here.
    owner_slot = -1;
    _cosmetic = !Role::of(this).is_authority();
    active = false;
    // A cosmetic beam takes part in no contacts, but its length is still right because the
    // measuring ray carries a mask of its own.
    if (_cosmetic) {
        set_collision_layer(0);
        set_collision_mask(0);
    } else {
        set_collision_layer(Layers::attack_layer(team));
        set_collision_mask(Layers::attack_targets(team));
    }
    // Still out of the physics space here (a pooled node runs only from the end of the frame),
    // so the shape can be switched off at once.
    if (Collider* shape = _shape()) shape->set_disabled(true);
}

void LaserBeam::_ready() {
    HitboxComponent::_ready();
    hit_landed.connect([this](HurtboxComponent*) { _on_hit_landed(); }, this);
    if (_shape() == nullptr) Log::warning("LaserBeam: %s has no collision shape", path().c_str());
}

Collider* LaserBeam::_shape() const {
    // Takes the first collider among the direct children; deeper ones are not searched.
    for (const auto& child : children()) {
        if (auto* shape = dynamic_cast<Collider*>(child.get())) return shape;
    }
    return nullptr;
}

void LaserBeam::_physics_process(double delta) {
    if (!_live) return;
    // The measuring step returns early, so it neither runs the base hitbox nor counts towards the
    // pulse.
    if (_pending) {
        _measure();
        return;
    }
    HitboxComponent::_physics_process(delta);
    _age.advance(delta);
    // At 60 steps a second the default pulse of 0.09 s ends on the sixth aged step: five make
    // 0.083 s, six make 0.1 s.
    if (_age.reached(pulse_time)) _end();
}

void LaserBeam::_measure() {
    _pending = false;
    const Vector2 origin = global_position();
    // The screen edge and max_length bound the ray first, so a wall can only shorten the beam
    // further. Without a scene graph the reach is max_length and no ray is cast.
    const double reach = Projectile::frame_exit_distance(graph(), origin, _direction, max_length);
    _length = reach;
    if (SceneGraph* tree = graph()) {
        RayQuery ray;
        ray.from = origin;
        ray.to = origin + _direction * static_cast<float>(reach);
        ray.collision_mask = Layers::WORLD;
        ray.collide_with_bodies = true;
        // Areas are left out so that only solid world bodies can stop the beam.
        ray.collide_with_areas = false;
        const RayResult hit = tree->extension<PhysicsWorld>().intersect_ray(ray);
        if (hit.hit) _length = origin.distance_to(hit.position);
    }
    if (Collider* shape = _shape()) {
        const auto length = static_cast<float>(_length);
        shape->set_shape(ShapeDef::rectangle({length, static_cast<float>(thickness)}));
        // The rectangle is centred on its own position, so it moves forward by half its length: a
        // beam of 300 has its centre at 150 and covers 0 to 300.
        shape->set_position({length * 0.5f, 0.0f});
        shape->set_rotation(0.0f);
        // Only now does the shape match the beam, so this is the first moment it may touch
        // anything.
        shape->set_disabled(_cosmetic);
    }
    active = !_cosmetic;
}

void LaserBeam::_on_hit_landed() {
    // One beam counts as one hit for its owner, even when it lands on several hurtboxes.
    if (team != Damage::Team::PLAYER || _hit_registered) return;
    _hit_registered = true;
    if (GameState* state = Services::of(this).game_state()) state->register_hit(owner_slot);
}

Vector2 LaserBeam::_hit_direction(const HurtboxComponent& /*hurtbox*/) const {
    // The same for each target, wherever it stands along the beam.
    return _direction;
}

void LaserBeam::_end() {
    if (!_live) return;
    // Both flags drop before the node is handed back, so a further step or a second call does
    // nothing.
    _live = false;
    active = false;
    Pools::give_back(this);
}

float LaserBeam::fade() const {
    // Without a positive pulse the beam counts as fully faded, which also avoids dividing by zero.
    if (!(pulse_time > 0.0)) return 0.0f;
    return std::clamp(static_cast<float>(1.0 - age() / pulse_time), 0.0f, 1.0f);
}

void LaserBeam::_draw(Canvas& canvas) {
    if (_pending || !(_length > 0.0)) return;
    const float f = fade();
    if (beam_texture != nullptr) {
        _draw_art(canvas, f);
    } else {
        _draw_plain(canvas, f);
    }
}

void LaserBeam::_draw_plain(Canvas& canvas, float f) const {
    const auto length = static_cast<float>(_length);
    // The beam narrows to half its thickness while its alpha falls to 0: a thickness of 4 gives a
    // half height of 2 at the start and 1 at the end.
    const auto half = static_cast<float>(thickness * 0.5 * (0.5 + 0.5 * f));
    const Color outer = outer_color.with_alpha(outer_color.a * f);
    canvas.draw_rect(Rect2(0.0f, -half, length, half * 2.0f), outer);
    canvas.draw_line({0.0f, 0.0f}, {length, 0.0f}, core_color.with_alpha(core_color.a * f), 1.0f);
    canvas.draw_circle({length, 0.0f}, static_cast<float>(thickness) * f, outer);
}

void LaserBeam::_draw_art(Canvas& canvas, float f) const {
    const auto length = static_cast<float>(_length);
    const Texture& texture = *beam_texture;
    const auto tile = static_cast<float>(texture.width());
    // Shrinks to half the texture's height in whole units, never under 1: a height of 8 at fade
    // 0.5 gives 6.
    const float height =
        std::max(1.0f, std::round(static_cast<float>(texture.height()) * (0.5f + 0.5f * f)));
    const Color tint{1.0f, 1.0f, 1.0f, 0.4f + 0.6f * f};
    // A texture of zero width would never advance the loop below.
    if (tile > 0.0f) {
        // Tiled by hand so the texture is squeezed to the beam's height, never cut.
        for (float x = 0.0f; x < length; x += tile) {
            // The last piece takes only the source width it needs, so the pattern is not squeezed
            // lengthwise: tiles of 32 over a length of 70 give 32, 32 and 6.
            const float w = std::min(tile, length - x);
            canvas.draw_texture_rect_region(texture, Rect2(x, -height * 0.5f, w, height),
                                            Rect2(0.0f, 0.0f, w, texture.size().y), tint);
        }
    }
    if (impact_frames == nullptr) return;
    const int count = impact_frames->frame_count(IMPACT_ANIMATION);
    if (count <= 0) return;
    // The fade drives the animation, so it plays once per pulse. With 4 frames, fade 1 shows frame
    // 0 and fade 0.4 shows frame 2; fade 0 would give 4 and is held at 3.
    const int frame = std::min(static_cast<int>((1.0f - f) * static_cast<float>(count)), count - 1);
    const Texture* impact = impact_frames->frame_texture(IMPACT_ANIMATION, frame);
    if (impact == nullptr) return;
    const Rect2 region = impact_frames->frame_region(IMPACT_ANIMATION, frame);
    canvas.draw_texture_rect_region(
        *impact, Rect2(Vector2(length, 0.0f) - region.size * 0.5f, region.size), region);
}

}  // namespace tarvik
