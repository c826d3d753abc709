// KinematicBody: a body moved by code. move_and_slide() moves it by its velocity over one
// physics step, sliding along what it meets, and sets the floor, wall and ceiling flags from
// the contacts (relative to `up_direction`); velocity heading into a contact is removed.
// move_and_collide() stops at the first contact, and test_move() tries a motion from any
// transform, with any mask, without moving anything.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/kinematic_collision.h"
#include "engine/physics/motion_solver.h"
#include "engine/physics/physics_object.h"

namespace tarvik {

enum class MotionMode : uint8_t {
    GROUNDED = 0,  ///< contacts are floors, walls or ceilings by their angle to up
    FLOATING = 1,  ///< every contact is a wall (no floor or ceiling)
};

class KinematicBody : public PhysicsObject {
    TARVIK_CLASS(KinematicBody, PhysicsObject)

public:
    static constexpr float DEFAULT_SAFE_MARGIN = 0.08f;
    static constexpr float DEFAULT_FLOOR_MAX_ANGLE = 0.785398f;  // 45 degrees, radians
    static constexpr int MAX_SLIDES_LIMIT = 16;

    KinematicBody();
    static void bind(ClassBuilder<KinematicBody>& b);

    PhysicsKind physics_kind() const override { return PhysicsKind::KINEMATIC_BODY; }

    /// px/s.
    Vector2 velocity() const { return _velocity; }
    void set_velocity(Vector2 velocity) { _velocity = velocity; }
    /// Unit vector pointing up; floors face it.
    Vector2 up_direction() const { return _up; }
    void set_up_direction(Vector2 up);
    MotionMode motion_mode() const { return _mode; }
    void set_motion_mode(MotionMode mode);
    /// Contacts one slide move may handle (1 to MAX_SLIDES_LIMIT).
    int max_slides() const { return _max_slides; }
    void set_max_slides(int slides);
    /// Thickness of the skin kept between the body and surfaces, px.
    float safe_margin() const { return _margin; }
    void set_safe_margin(float margin);
    /// Steepest surface that still counts as floor, radians.
    float floor_max_angle() const { return _floor_max_angle; }
    void set_floor_max_angle(float radians) { _floor_max_angle = radians; }
    /// A body that was on the floor and is not moving up is kept on a floor up to this far
    /// below it, px (0 to switch off).
    float floor_snap_length() const { return _snap_length; }
    void set_floor_snap_length(float length);

    /// One physics step of movement by the velocity; true when something was met.
    bool move_and_slide();
    /// Moves by `motion` until the first contact (the whole way when there is none). With
    /// `test_only` nothing moves.
    std::optional<KinematicCollision> move_and_collide(Vector2 motion, bool test_only = false);
    /// Whether moving by `motion` from `from` would meet something on the body's mask (or on
    /// `mask`). Nothing moves.
    bool test_move(const Transform2D& from, Vector2 motion, KinematicCollision* out = nullptr);
    bool test_move(const Transform2D& from, Vector2 motion, uint32_t mask,
                   KinematicCollision* out = nullptr);
    /// Refreshes the floor flag after the body was placed by hand: one slide move with a
    /// velocity of 1 px/s down (up when `on_floor` is false), then the position and velocity
    /// are put back.
    void restore_floor_contact(bool on_floor);

    bool is_on_floor() const { return _on_floor; }
    bool is_on_wall() const { return _on_wall; }
    bool is_on_ceiling() const { return _on_ceiling; }
    Vector2 floor_normal() const { return _floor_normal; }
    Vector2 wall_normal() const { return _wall_normal; }
    /// Contacts of the last move_and_slide, in the order they were met.
    int slide_collision_count() const { return static_cast<int>(_collisions.size()); }
    /// A contact of the last slide; an empty record for an index out of range.
    KinematicCollision slide_collision(int index) const;
    std::optional<KinematicCollision> last_slide_collision() const;

private:
    /// One move's shapes and obstacles, in buffers borrowed from the world for its lifetime.
    struct Setup {
        explicit Setup(PhysicsWorld* world);
        ~Setup();
        Setup(const Setup&) = delete;
        Setup& operator=(const Setup&) = delete;

        PhysicsWorld* world;
        std::vector<ConvexShape> shapes;
        std::vector<MotionObstacle> obstacles;
        Transform2D from;
        Rect2 region;  ///< where the obstacles were gathered
    };
    bool _prepare(const Transform2D& from, float reach, uint32_t mask, Setup& out);
    KinematicCollision _collision(const MotionStep& step) const;
    void _classify(Vector2 normal);
    bool _is_floor(Vector2 normal) const;
    void _snap_to_floor(Setup& s, const MotionSolver& solver, Vector2& moved);
    /// What a slide that ended where it began depended on. The same slide again (a body at
    /// rest: same place, velocity and settings, nothing solid around it changed) would give
    /// the same result, so it is answered from the last one instead of solved.
    struct Rest {
        bool valid = false;
        Transform2D at;
        Vector2 velocity_in;
        Vector2 velocity_out;
        Vector2 up;
        double delta = 0.0;
        Rect2 region;
        uint64_t obstacles = 0;
        float margin = 0.0f;
        float floor_max_angle = 0.0f;
        float snap_length = 0.0f;
        uint32_t mask = 0;
        int max_slides = 0;
        MotionMode mode = MotionMode::GROUNDED;
        bool was_on_floor = false;
    };
    bool _repeats_rest(PhysicsWorld& world, const Transform2D& here, double delta) const;

    std::vector<KinematicCollision> _collisions;
    Rest _rest;
    Vector2 _velocity;
    Vector2 _up{0.0f, -1.0f};
    Vector2 _floor_normal;
    Vector2 _wall_normal;
    float _margin = DEFAULT_SAFE_MARGIN;
    float _floor_max_angle = DEFAULT_FLOOR_MAX_ANGLE;
    float _snap_length = 1.0f;
    int _max_slides = 4;
    MotionMode _mode = MotionMode::GROUNDED;
    bool _on_floor = false;
    bool _on_wall = false;
    bool _on_ceiling = false;
};

}  // namespace tarvik
