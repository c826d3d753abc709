/*
 * Gathers the shapes and obstacles around a body, has MotionSolver solve the move, and turns the
 * result into a position, contact records and floor, wall and ceiling flags. Slides, single moves
 * and tests share one path: a Setup borrows buffers from the world, _prepare fills them and
 * solve() reads them. A slide repeats solve() on shapes it shifts itself, and sets the node's
 * position once, at the end. Its flags, normals and contacts stay in place until the next solved
 * slide, so a body at rest can be answered from them.
 */
#include "engine/physics/kinematic_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {

// Contacts within this angle of the floor limit still count as floor, radians.
constexpr float FLOOR_ANGLE_TOLERANCE = 0.01f;
// Extra reach when gathering obstacles, for the push out of an overlap, px.
constexpr float RECOVERY_REACH = 4.0f;
// Remaining motion shorter than this ends a slide, px.
constexpr float MIN_SLIDE_MOTION = 1e-5f;

}  // namespace

KinematicBody::KinematicBody() = default;

void KinematicBody::bind(ClassBuilder<KinematicBody>& b) {
    b.property("velocity", &KinematicBody::velocity, &KinematicBody::set_velocity)
        .property("up_direction", &KinematicBody::up_direction, &KinematicBody::set_up_direction)
        .property("motion_mode", &KinematicBody::motion_mode, &KinematicBody::set_motion_mode)
        .property("max_slides", &KinematicBody::max_slides, &KinematicBody::set_max_slides)
        .property("safe_margin", &KinematicBody::safe_margin, &KinematicBody::set_safe_margin)
        .property("floor_max_angle", &KinematicBody::floor_max_angle,
                  &KinematicBody::set_floor_max_angle)
        .property("floor_snap_length", &KinematicBody::floor_snap_length,
                  &KinematicBody::set_floor_snap_length);
}

// Normalized because _is_floor uses the dot product with _up as a cosine. A zero vector has no
// direction, so it is refused and the previous up stays.
void KinematicBody::set_up_direction(Vector2 up) {
    if (up.length_squared() <= 0.0f) {
        Log::error("KinematicBody: up_direction cannot be zero");
        return;
    }
    _up = up.normalized();
}

void KinematicBody::set_motion_mode(MotionMode mode) {
    if (mode != MotionMode::GROUNDED && mode != MotionMode::FLOATING) {
        Log::error("KinematicBody: unknown motion mode %d", static_cast<int>(mode));
        return;
    }
    _mode = mode;
}

// The lower bound of 1 keeps the solve loop running at least once; with exactly 1 the body stops
// at its first contact and does not slide on.
void KinematicBody::set_max_slides(int slides) {
    _max_slides = std::clamp(slides, 1, MAX_SLIDES_LIMIT);
}

// Uses the solver's own limits, so the margin that widens the region in _prepare is the one the
// solver works with.
void KinematicBody::set_safe_margin(float margin) {
    _margin = std::clamp(margin, MotionSolver::MIN_MARGIN, MotionSolver::MAX_MARGIN);
}

void KinematicBody::set_floor_snap_length(float length) {
    _snap_length = std::max(length, 0.0f);
}

KinematicBody::Setup::Setup(PhysicsWorld* in) : world(in) {
    if (world) world->borrow_move_buffers(shapes, obstacles);
}

// Returning the buffers here covers every early return of the moves. Without a world nothing was
// borrowed.
KinematicBody::Setup::~Setup() {
    if (world) world->return_move_buffers(shapes, obstacles);
}

bool KinematicBody::_prepare(const Transform2D& from, float reach, uint32_t mask, Setup& out) {
    PhysicsWorld* world = out.world;
    if (!world) return false;
    out.from = from;
    // Where it is now, the space has just placed the same shapes (its colliders' shapes under
    // their global transforms, the disabled ones left out), and reading them there touches
    // none of the collider nodes.
    if (!(from == global_transform()) || !world->shapes_of(*this, out.shapes))
        shapes_at(from, out.shapes);
    // Still a success, but with no region or obstacles set, so callers check for empty shapes
    // before they solve.
    if (out.shapes.empty()) return true;
    // Starts from the first shape because merging into a default rectangle could stretch the
    // bounds toward the world origin.
    Rect2 bounds = out.shapes[0].aabb;
    for (const ConvexShape& s : out.shapes) bounds = bounds.merged(s.aabb);
    // One gather serves all solves of the move. A 5 px motion with 1 px of snap and a margin of
    // 0.08 grows the bounds by 10.08 px on each side.
    out.region = bounds.grown(reach + _margin + RECOVERY_REACH);
    world->gather_obstacles(this, out.region, mask, out.obstacles);
    return true;
}

KinematicCollision KinematicBody::_collision(const MotionStep& step) const {
    KinematicCollision c;
    c.position = step.point;
    c.normal = step.normal;
    c.travel = step.travel;
    c.remainder = step.remainder;
    if (PhysicsWorld* world = _world_in_tree()) world->describe(step.obstacle_id, c);
    return c;
}

// The clamp keeps rounding from handing acos a value beyond 1, which would give NaN. With up (0,
// -1) and the default limit, normal (0.6, -0.8) is 0.64 rad from up and a floor; (0.8, -0.6) is
// 0.93 rad and not.
bool KinematicBody::_is_floor(Vector2 normal) const {
    if (_mode == MotionMode::FLOATING) return false;
    const float angle = std::acos(math::clamp(normal.dot(_up), -1.0f, 1.0f));
    return angle <= _floor_max_angle + FLOOR_ANGLE_TOLERANCE;
}

void KinematicBody::_classify(Vector2 normal) {
    if (_is_floor(normal)) {
        _on_floor = true;
        _floor_normal = normal;
        return;
    }
    // Ceilings use the floor limit measured from the opposite of up. Whatever fits neither is a
    // wall, as is every contact in FLOATING mode.
    const float angle = std::acos(math::clamp(normal.dot(-_up), -1.0f, 1.0f));
    if (_mode == MotionMode::GROUNDED && angle <= _floor_max_angle + FLOOR_ANGLE_TOLERANCE) {
        _on_ceiling = true;
        return;
    }
    _on_wall = true;
    _wall_normal = normal;
}

// Comparisons are exact, so any change means a new solve. A body that lands without moving needs
// one more solved slide: the first record holds was_on_floor false while the flag is now true, and
// only the second can match.
bool KinematicBody::_repeats_rest(PhysicsWorld& world, const Transform2D& here,
                                  double delta) const {
    const Rest& r = _rest;
    if (!r.valid || !(r.velocity_in == _velocity) || !(r.at == here) || r.delta != delta ||
        r.was_on_floor != _on_floor || r.mask != collision_mask() || !(r.up == _up) ||
        r.margin != _margin || r.floor_max_angle != _floor_max_angle ||
        r.snap_length != _snap_length || r.max_slides != _max_slides || r.mode != _mode) {
        return false;
    }
    return world.obstacles_version(r.region) == r.obstacles;
}

bool KinematicBody::move_and_slide() {
    const Transform2D here = global_transform();
    const double delta = is_inside_tree() ? graph()->physics_delta() : SceneGraph::PHYSICS_DELTA;
    PhysicsWorld* world = _world_in_tree();
    if (world && _repeats_rest(*world, here, delta)) {
        _velocity = _rest.velocity_out;
        return !_collisions.empty();
    }
    Rest rest;
    rest.at = here;
    rest.velocity_in = _velocity;
    rest.delta = delta;
    rest.was_on_floor = _on_floor;
    rest.mask = collision_mask();
    rest.up = _up;
    rest.margin = _margin;
    rest.floor_max_angle = _floor_max_angle;
    rest.snap_length = _snap_length;
    rest.max_slides = _max_slides;
    rest.mode = _mode;
    // Dropped before the flags and contacts are cleared, so an early return cannot leave a record
    // that vouches for results already gone.
    _rest.valid = false;

    const bool was_on_floor = _on_floor;
    _on_floor = _on_wall = _on_ceiling = false;
    _floor_normal = _wall_normal = {};
    _collisions.clear();

    Vector2 motion = _velocity * static_cast<float>(delta);
    Setup s(world);
    if (!_prepare(here, motion.length() + _snap_length, collision_mask(), s)) return false;
    if (s.shapes.empty()) {
        set_global_position(here.origin + motion);
        return false;
    }
    rest.region = s.region;
    const MotionSolver solver(_margin);
    Vector2 moved;
    for (int i = 0; i < _max_slides; ++i) {
        const MotionStep step = solver.solve(s.shapes, s.obstacles, motion);
        // Done before the collision check, so the next solve, or the floor snap after the loop,
        // starts from where the body has got to.
        for (ConvexShape& shape : s.shapes) shape = shape.translated(step.travel);
        moved += step.travel;
        if (!step.collided) break;
        _collisions.push_back(_collision(step));
        _classify(step.normal);
        // Only the part heading into the surface goes: on a floor with normal (0, -1), velocity
        // (120, 240) becomes (120, 0). A velocity already pointing away is left whole.
        if (_velocity.dot(step.normal) < 0.0f) _velocity = _velocity.slide(step.normal);
        motion = step.remainder;
        if (motion.dot(step.normal) < 0.0f) motion = motion.slide(step.normal);
        if (motion.length() < MIN_SLIDE_MOTION) break;
    }
    // Tests the velocity left after the slides, so a jump is not pulled back to the floor it
    // leaves.
    if (was_on_floor && !_on_floor && _velocity.dot(_up) <= 0.0f) _snap_to_floor(s, solver, moved);
    if (!(moved == Vector2{})) {
        set_global_position(s.from.origin + moved);
    } else {
        // Only a slide with no displacement can be repeated, since its flags and contacts still
        // hold at the same place. The world is not null here: _prepare would have returned false.
        rest.valid = true;
        rest.velocity_out = _velocity;
        rest.obstacles = world->obstacles_version(rest.region);
        _rest = rest;
    }
    return !_collisions.empty();
}

void KinematicBody::_snap_to_floor(Setup& s, const MotionSolver& solver, Vector2& moved) {
    if (_mode != MotionMode::GROUNDED || _snap_length <= 0.0f) return;
    // A probe straight down from the end of the slide. Its travel is used only if it meets a
    // floor; the contact is not added to _collisions and the velocity stays as it was.
    const MotionStep step = solver.solve(s.shapes, s.obstacles, -_up * _snap_length);
    if (!step.collided || !_is_floor(step.normal)) return;
    moved += step.travel;
    _on_floor = true;
    _floor_normal = step.normal;
}

std::optional<KinematicCollision> KinematicBody::move_and_collide(Vector2 motion, bool test_only) {
    const Transform2D& here = global_transform();
    Setup s(_world_in_tree());
    if (!_prepare(here, motion.length(), collision_mask(), s)) return std::nullopt;
    if (s.shapes.empty()) {
        if (!test_only) set_global_position(here.origin + motion);
        return std::nullopt;
    }
    const MotionStep step = MotionSolver(_margin).solve(s.shapes, s.obstacles, motion);
    std::optional<KinematicCollision> out;
    if (step.collided) out = _collision(step);
    // Travel includes the push out of an overlap, so the body can move even with zero motion and
    // no contact returned.
    if (!test_only && !(step.travel == Vector2{})) set_global_position(s.from.origin + step.travel);
    return out;
}

bool KinematicBody::test_move(const Transform2D& from, Vector2 motion, KinematicCollision* out) {
    return test_move(from, motion, collision_mask(), out);
}

bool KinematicBody::test_move(const Transform2D& from, Vector2 motion, uint32_t mask,
                              KinematicCollision* out) {
    Setup s(_world_in_tree());
    if (!_prepare(from, motion.length(), mask, s) || s.shapes.empty()) return false;
    const MotionStep step = MotionSolver(_margin).solve(s.shapes, s.obstacles, motion);
    if (step.collided && out) *out = _collision(step);
    return step.collided;
}

// The flags, normals and contact list from this slide remain afterwards, replacing those of the
// previous one.
void KinematicBody::restore_floor_contact(bool on_floor) {
    const Vector2 position = global_position();
    const Vector2 velocity = _velocity;
    _velocity = on_floor ? Vector2{0.0f, 1.0f} : Vector2{0.0f, -1.0f};
    move_and_slide();
    set_global_position(position);
    _velocity = velocity;
}

KinematicCollision KinematicBody::slide_collision(int index) const {
    if (index < 0 || index >= slide_collision_count()) return {};
    return _collisions[index];
}

std::optional<KinematicCollision> KinematicBody::last_slide_collision() const {
    if (_collisions.empty()) return std::nullopt;
    return _collisions.back();
}

}  // namespace tarvik
