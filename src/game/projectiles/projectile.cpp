/*
 * Moves a shot step by step and decides how it ends. Launching copies the weapon's values and
 * clears what an earlier flight left on the pooled node; each physics step then steers, moves and
 * measures the shot and tests its range and the screen. Wall and hurtbox signals can end it as
 * well. Both ways of ending check and clear the active flag before the node goes back to the
 * pools, so a shot ends once per launch. The static frame helpers also serve callers that are not
 * moving shots.
 */
#include "game/projectiles/projectile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/object/cached_cast.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/blast_setup.h"
#include "game/services/game_state.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// NaN leaves every real x usable as a passage limit. It never equals itself, so it has to be
// tested with isnan.
constexpr double NO_PASS = std::numeric_limits<double>::quiet_NaN();
/// Below this horizontal speed a shot cannot be said to pass an x.
constexpr float PASS_MIN_SPEED_X = 1e-4f;
constexpr double MIN_FADE_SPAN = 0.001;

/// Every shot shares one cached frame: they all cull against the same rectangle.
Ref<CameraFrame>& cached_frame() {
    static Ref<CameraFrame> frame;
    return frame;
}

Damage::Type damage_type_of(int value) {
    if (value >= 0 && value < Damage::TYPE_COUNT) return static_cast<Damage::Type>(value);
    Log::warning("Projectile: unknown damage type %d, using bullet", value);
    return Damage::Type::BULLET;
}

}  // namespace

Projectile::Projectile() : _pass_x(NO_PASS) {}
Projectile::~Projectile() = default;

void Projectile::bind(ClassBuilder<Projectile>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("impact_scene", &Projectile::impact_scene, RESOURCE)
        .property("short_range", &Projectile::short_range)
        .property("range_fade", &Projectile::range_fade)
        .property("range_end_scene", &Projectile::range_end_scene, RESOURCE)
        .property("impact_on_range_end", &Projectile::impact_on_range_end)
        .property("safety_range", &Projectile::safety_range)
        .property("launch_speed_factor", &Projectile::launch_speed_factor)
        .property("acceleration", &Projectile::acceleration)
        .property("homing_acquire_range", &Projectile::homing_acquire_range)
        .property("homing_aim_offset", &Projectile::homing_aim_offset)
        .property("velocity", &Projectile::velocity, PROPERTY_NONE)
        .property("cosmetic", &Projectile::cosmetic, PROPERTY_NONE);
}

void Projectile::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                        Damage::Team p_team) {
    static const WeaponData defaults;
    if (weapon == nullptr) {
        Log::error("Projectile: launched without a weapon record, using the defaults");
        weapon = &defaults;
    }
    set_global_position(origin);
    team = p_team;
    damage = weapon->damage;
    damage_type = damage_type_of(weapon->damage_type);
    knockback = static_cast<float>(weapon->knockback);
    speed = weapon->projectile_speed;
    // A short-range shot takes its limit from the weapon; for the others the safety range is the
    // limit.
    max_distance = short_range ? weapon->projectile_range : safety_range;
    fall_acceleration = weapon->projectile_gravity;
    pierce = weapon->pierce;
    // A turn rate in the record has no effect unless the weapon's pattern is homing.
    homing_turn_rate = weapon->pattern == WeaponData::HOMING ? weapon->homing_turn_rate : 0.0;
    _target_speed = speed;

    // Without a direction a shot would hang where it was fired and never end: it flies right.
    const Vector2 unit =
        direction.length_squared() > 0.0f ? direction.normalized() : Vector2(1.0f, 0.0f);
    // A factor below 1 starts the shot slow and leaves room to accelerate: speed 400 with factor
    // 0.5 starts at 200 and may climb to 400.
    velocity = unit * static_cast<float>(speed * launch_speed_factor);
    set_rotation(velocity.angle());

    _traveled = 0.0;
    _hit_registered = false;
    _pass_x = NO_PASS;
    owner_slot = -1;
    cosmetic = !Role::of(this).is_authority();
    // Alpha and scale still hold what a range fade left on the node in its last flight.
    set_modulate(modulate().with_alpha(1.0f));
    set_scale({1.0f, 1.0f});
    active = true;
    // Comes after team and cosmetic are set, since it reads both. It also puts the world back into
    // the mask if the last flight ended during a passage.
    _apply_layers();
}

void Projectile::_apply_layers() {
    if (cosmetic) {
        set_collision_layer(0);
        // Keeps the world in the mask so a cosmetic shot still stops at walls, while no target is
        // in it.
        set_collision_mask(Layers::WORLD);
    } else {
        set_collision_layer(Layers::attack_layer(team));
        set_collision_mask(Layers::WORLD | Layers::attack_targets(team));
    }
}

void Projectile::pass_world_until_x(double x) {
    // A shot with almost no horizontal speed might never get beyond x and would ignore walls for
    // good. NaN is refused because it marks the absence of a passage.
    if (std::fabs(velocity.x) < PASS_MIN_SPEED_X || std::isnan(x)) return;
    // Call this after launch, which clears the limit and rewrites the mask.
    _pass_x = x;
    set_collision_mask(collision_mask() & ~Layers::WORLD);
}

bool Projectile::is_passing_world() const {
    return !std::isnan(_pass_x);
}

void Projectile::_drop_world_passage() {
    _pass_x = NO_PASS;
}

void Projectile::_ready() {
    HitboxComponent::_ready();
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
    hit_landed.connect([this](HurtboxComponent* hurtbox) { _on_hit_landed(hurtbox); }, this);
}

void Projectile::_physics_process(double delta) {
    if (!active) return;  // ended, waiting to go back to the pools
    HitboxComponent::_physics_process(delta);
    _accelerate(delta);
    if (homing_turn_rate > 0.0) _home(delta);
    // Gravity is added after homing, so the turn limit does not hold back the fall.
    velocity.y += static_cast<float>(fall_acceleration * delta);
    const Vector2 step = velocity * static_cast<float>(delta);
    set_global_position(global_position() + step);
    // The sign makes the test work both ways: flying left with the limit at 100, x = 95 gives -5
    // times -1, which is above 0, so walls count again.
    if (is_passing_world() && (global_position().x - _pass_x) * math::sign(velocity.x) > 0.0) {
        _pass_x = NO_PASS;
        set_collision_mask(collision_mask() | Layers::WORLD);
    }
    set_rotation(velocity.angle());
    // Adds up the path flown, so a curved shot uses up its range sooner than its distance from the
    // muzzle suggests.
    _traveled += step.length();
    if (short_range) {
        _fade();
        if (_traveled >= max_distance) {
            _end_range();
            // The node has been handed back at this point, so the tests below must not run on it.
            return;
        }
    }
    // The safety range also binds short-range shots. A shot with gravity may leave by the top,
    // since it will come down again.
    if (_traveled >= safety_range ||
        is_leaving_frame(graph(), global_position(), velocity, fall_acceleration > 0.0)) {
        vanish();
    }
}

void Projectile::_accelerate(double delta) {
    if (!(acceleration > 0.0)) return;
    const double now = velocity.length();
    // Only ever speeds up: a shot already faster than its target, for example after a caller
    // overwrote the velocity, is not slowed.
    if (now >= _target_speed) return;
    // Capped so the last step does not overshoot: 395 plus 10 becomes 400 when the target is 400.
    const double next = std::min(now + acceleration * delta, _target_speed);
    // A shot launched standing still has no direction to keep: it speeds up along its facing.
    const Vector2 heading =
        now > 0.0 ? velocity / static_cast<float>(now) : Vector2(1.0f, 0.0f).rotated(rotation());
    velocity = heading * static_cast<float>(next);
}

// Searches afresh on each step, so the target can change in flight. The nearest one ahead within
// range wins, and without any the shot keeps its course.
void Projectile::_home(double delta) {
    const SceneGraph* tree = graph();
    if (tree == nullptr) return;
    const char* group = team == Damage::Team::PLAYER ? "enemy" : "player";
    const Vector2 here = global_position();
    const float range = static_cast<float>(homing_acquire_range);
    // Starting from the squared range makes one comparison serve as both range check and nearest
    // search, with no square roots.
    float best = range * range;
    bool found = false;
    Vector2 aim;
    for (Node* node : tree->group_members(group)) {
        const auto* target = cached_cast<const Transformable>(node);
        if (target == nullptr) continue;
        const Vector2 point = target->global_position() + homing_aim_offset;
        const Vector2 to = point - here;
        // A shot that stands still has a dot product of 0 with everything and so finds no target.
        if (to.dot(velocity) <= 0.0f) continue;  // behind the shot
        const float d2 = to.length_squared();
        if (d2 < best) {
            best = d2;
            aim = point;
            found = true;
        }
    }
    if (!found) return;
    const float length = velocity.length();
    // Turns by at most the rate times the step: 3 radians per second at 60 steps a second allow
    // 0.05 radians. The speed is kept.
    const float angle = math::rotate_toward(velocity.angle(), (aim - here).angle(),
                                            static_cast<float>(homing_turn_rate * delta));
    velocity = Vector2(length, 0.0f).rotated(angle);
}

void Projectile::_fade() {
    // With a range of 200 and a fade share of 0.35 the fade starts at 130. At 165 t is 0.5, giving
    // alpha 0.5 and scale 0.75.
    const double start = max_distance * (1.0 - range_fade);
    if (range_fade <= 0.0 || _traveled <= start) return;
    // The lower bound avoids a zero divisor when the range itself is 0.
    const double span = std::max(max_distance - start, MIN_FADE_SPAN);
    const float t = math::clamp(static_cast<float>((_traveled - start) / span), 0.0f, 1.0f);
    set_modulate(modulate().with_alpha(1.0f - t));
    const float s = 1.0f - 0.5f * t;
    set_scale({s, s});
}

void Projectile::_end_range() {
    if (range_end_scene != nullptr && active) {
        // The puff is spawned first because ending the shot gives its node away. Cosmetic shots
        // show it too; without pools the shot just ends.
        if (Pools* pools = Services::of(this).pools()) {
            Node* puff = pools->spawn_visual(range_end_scene, global_position());
            if (auto* body = cached_cast<Transformable>(puff)) body->set_rotation(rotation());
        }
    }
    despawn(impact_on_range_end);
}

void Projectile::vanish() {
    if (!active) return;
    active = false;
    _return_to_pool();
}

void Projectile::despawn(bool with_impact) {
    if (!active) return;
    // Cleared before anything is spawned, so touching a wall and a hurtbox in the same step leaves
    // one impact.
    active = false;
    if (with_impact && impact_scene != nullptr && !cosmetic) {
        if (Pools* pools = Services::of(this).pools()) {
            Node* impact = pools->spawn(impact_scene, global_position());
            if (auto* blast = cached_cast<BlastSetup>(impact)) blast->setup(team, -1);
            // The owner is passed on only to impacts that declare such a property, and must be
            // read before the node is handed back.
            if (impact != nullptr && impact->has_property("owner_slot")) {
                impact->set("owner_slot", Variant(int64_t{owner_slot}));
            }
        }
    }
    _return_to_pool();
}

void Projectile::_return_to_pool() {
    Pools::give_back(this);
}

void Projectile::_on_body_entered(Node* /*body*/) {
    // Piercing does not help here: it carries a shot through hurtboxes, not through bodies.
    despawn();
}

void Projectile::_on_hit_landed(HurtboxComponent* /*hurtbox*/) {
    // A piercing shot that lands on three hurtboxes still registers one hit for its owner.
    if (team == Damage::Team::PLAYER && !_hit_registered) {
        _hit_registered = true;
        if (GameState* state = Services::of(this).game_state()) state->register_hit(owner_slot);
    }
    if (!pierce) despawn();
}

Vector2 Projectile::_hit_direction(const HurtboxComponent& /*hurtbox*/) const {
    // A zero velocity cannot be normalized, so a resting shot reports right.
    if (velocity.length_squared() == 0.0f) return {1.0f, 0.0f};
    return velocity.normalized();
}

bool Projectile::is_leaving_frame(const SceneGraph* tree, Vector2 at, Vector2 velocity,
                                  bool falls_back) {
    const CameraFrame* frame = camera_frame(tree);
    if (frame == nullptr) return false;
    const Rect2 r = frame->rect().grown(FRAME_MARGIN);
    // Being outside is not enough; the shot must also not be heading back in. With the grown left
    // edge at -16, a shot at x = -20 moving right lives on, while one moving left or straight up
    // is leaving.
    if (at.x < r.position.x && velocity.x <= 0.0f) return true;
    if (at.x > r.end().x && velocity.x >= 0.0f) return true;
    if (at.y > r.end().y && velocity.y >= 0.0f) return true;
    return at.y < r.position.y && velocity.y <= 0.0f && !falls_back;
}

double Projectile::frame_exit_distance(const SceneGraph* tree, Vector2 origin, Vector2 direction,
                                       double fallback) {
    const CameraFrame* frame = camera_frame(tree);
    if (frame == nullptr) return fallback;
    const Rect2 r = frame->rect().grown(FRAME_MARGIN);
    double best = fallback;
    // Divides the gap to the edge ahead by the direction on each axis; the smaller result is the
    // edge met first. With edges at 656 and 376, origin (100, 136) and direction (0.6, 0.8), the
    // axes give about 927 and 300, so 300 is returned. A zero component never reaches its edge and
    // is skipped.
    if (direction.x != 0.0f) {
        const float edge = direction.x > 0.0f ? r.end().x : r.position.x;
        best = std::min(best, static_cast<double>((edge - origin.x) / direction.x));
    }
    if (direction.y != 0.0f) {
        const float edge = direction.y > 0.0f ? r.end().y : r.position.y;
        best = std::min(best, static_cast<double>((edge - origin.y) / direction.y));
    }
    // An origin already beyond the edge ahead gives a negative distance, which becomes 0.
    return std::max(best, 0.0);
}

CameraFrame* Projectile::camera_frame(const SceneGraph* tree) {
    if (tree == nullptr) return nullptr;
    Ref<CameraFrame>& cache = cached_frame();
    CameraFrame* frame = cache.get();
    // The graph is compared too, so a frame cached from another scene graph is not used. A failed
    // search stores null, and the next call searches again.
    if (frame == nullptr || frame->graph() != tree) {
        frame = CameraFrame::find(*tree);
        cache = frame;
    }
    return frame;
}

}  // namespace tarvik
