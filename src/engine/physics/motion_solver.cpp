#include "engine/physics/motion_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/narrowphase.h"

namespace tarvik {

namespace {

// A gap within this much beyond the margin still counts as inside the skin, px.
constexpr float SKIN_TOLERANCE = 1e-3f;
// Overlaps shallower than this are left alone by the push-out, px.
constexpr float RECOVERY_TOLERANCE = 1e-4f;
constexpr int RECOVERY_ITERATIONS = 4;
// A body counts as above a one-way top when its lowest point is at most this far below it, px.
constexpr float ONE_WAY_TOLERANCE = 0.01f;
// A resting contact is reported only when the motion heads into it at least this steeply
// (cosine), so sliding along a floor does not report the floor on every move.
constexpr float REST_FACING = 0.05f;

bool above(const ConvexShape& body, const MotionObstacle& o) {
    float body_lo, body_hi, top_lo, top_hi;
    body.project(o.up, body_lo, body_hi);
    o.shape.project(o.up, top_lo, top_hi);
    return body_lo >= top_hi - ONE_WAY_TOLERANCE;
}

Rect2 swept_bounds(const ConvexShape& s, Vector2 motion, float grow) {
    const Rect2 moved(s.aabb.position + motion, s.aabb.size);
    return s.aabb.merged(moved).grown(grow);
}

}  // namespace

MotionSolver::MotionSolver(float margin) : _margin(std::clamp(margin, MIN_MARGIN, MAX_MARGIN)) {}

MotionStep MotionSolver::solve(const std::vector<ConvexShape>& body,
                               const std::vector<MotionObstacle>& obstacles, Vector2 motion) const {
    MotionStep out;
    const Vector2 offset = _recover(body, obstacles);
    const bool moving = motion.length_squared() > 0.0f;

    Contact best;
    if (moving) {
        for (size_t b = 0; b < body.size(); ++b) {
            const ConvexShape shape = body[b].translated(offset);
            const Rect2 reach = swept_bounds(shape, motion, _margin + SKIN_TOLERANCE);
            for (size_t i = 0; i < obstacles.size(); ++i) {
                if (!reach.intersects(obstacles[i].shape.aabb)) continue;
                Contact c = _first_contact(shape, obstacles[i], motion);
                if (!c.found) continue;
                c.body_shape = static_cast<int>(b);
                c.obstacle = static_cast<int>(i);
                if (!best.found || _better(c, best)) best = c;
            }
        }
    }

    if (best.found) {
        out.travel = offset + motion * best.t;
        out.remainder = motion * (1.0f - best.t);
    } else {
        out.travel = offset + motion;
        if (moving) {
            // The whole motion fits; still report a surface it ends up resting against, so
            // tiny motions (a fraction of a pixel of gravity) keep floor contact.
            for (size_t b = 0; b < body.size(); ++b) {
                const ConvexShape shape = body[b].translated(out.travel);
                const Rect2 reach = shape.aabb.grown(_margin + SKIN_TOLERANCE);
                for (size_t i = 0; i < obstacles.size(); ++i) {
                    if (!reach.intersects(obstacles[i].shape.aabb)) continue;
                    Contact c = _resting_contact(shape, obstacles[i], motion);
                    if (!c.found) continue;
                    c.body_shape = static_cast<int>(b);
                    c.obstacle = static_cast<int>(i);
                    if (!best.found || _better(c, best)) best = c;
                }
            }
        }
    }
    if (!best.found) return out;

    out.collided = true;
    out.normal = best.normal;
    out.obstacle_id = obstacles[best.obstacle].id;
    const ConvexShape at_contact = body[best.body_shape].translated(out.travel);
    out.point = at_contact.support_center(-best.normal) - best.normal * at_contact.radius;
    return out;
}

Vector2 MotionSolver::_recover(const std::vector<ConvexShape>& body,
                               const std::vector<MotionObstacle>& obstacles) const {
    Vector2 offset;
    for (int iter = 0; iter < RECOVERY_ITERATIONS; ++iter) {
        float deepest = -RECOVERY_TOLERANCE;
        Vector2 push;
        for (const ConvexShape& b : body) {
            const ConvexShape shape = b.translated(offset);
            for (const MotionObstacle& o : obstacles) {
                if (o.one_way || !shape.aabb.intersects(o.shape.aabb)) continue;
                const narrowphase::Separation sep = narrowphase::separation(shape, o.shape);
                if (sep.distance < deepest) {
                    deepest = sep.distance;
                    push = sep.normal;
                }
            }
        }
        if (deepest >= -RECOVERY_TOLERANCE) break;
        // Out to the skin's outer edge, where a resting body would be.
        offset += push * (_margin - deepest);
    }
    return offset;
}

MotionSolver::Contact MotionSolver::_first_contact(const ConvexShape& shape,
                                                   const MotionObstacle& o, Vector2 motion) const {
    Contact c;
    if (o.one_way && (motion.dot(o.up) >= 0.0f || !above(shape, o))) return c;
    // A surface blocks only when the motion would bring the body within half the margin of
    // it. Lesser approaches (passing the corner where two tiles meet, a sub-pixel nudge) go
    // through, and the resting check reports them; the body then stops where the gap is
    // the whole margin, or where it is when already closer.
    const float half = _margin * 0.5f;
    const narrowphase::Separation sep = narrowphase::separation(shape, o.shape);
    Vector2 n;
    float t_close = 0.0f;
    if (sep.distance <= half + SKIN_TOLERANCE) {
        n = o.one_way ? o.up : sep.normal;
    } else {
        if (!narrowphase::cast(shape.inflated(half), motion, o.shape, t_close, n)) return c;
        if (o.one_way) {
            if (n.dot(o.up) <= 0.0f) return c;
            n = o.up;
        }
    }
    if (motion.dot(n) >= 0.0f) return c;
    float t_stop = 0.0f;
    float gap = sep.distance;
    if (sep.distance > _margin + SKIN_TOLERANCE) {
        Vector2 unused;
        if (!narrowphase::cast(shape.inflated(_margin), motion, o.shape, t_stop, unused))
            t_stop = t_close;
        gap = _margin;
    }
    c = {true, t_stop, gap, motion.normalized().dot(n), n, 0, 0};
    return c;
}

MotionSolver::Contact MotionSolver::_resting_contact(const ConvexShape& shape,
                                                     const MotionObstacle& o,
                                                     Vector2 motion) const {
    Contact c;
    if (o.one_way && (motion.dot(o.up) >= 0.0f || !above(shape, o))) return c;
    const narrowphase::Separation sep = narrowphase::separation(shape, o.shape);
    if (sep.distance > _margin + SKIN_TOLERANCE) return c;
    const Vector2 n = o.one_way ? o.up : sep.normal;
    const float facing = motion.normalized().dot(n);
    if (facing >= -REST_FACING) return c;
    c = {true, 1.0f, sep.distance, facing, n, 0, 0};
    return c;
}

bool MotionSolver::_better(const Contact& a, const Contact& b) {
    constexpr float SAME = 1e-6f;
    if (std::fabs(a.t - b.t) > SAME) return a.t < b.t;
    if (std::fabs(a.gap - b.gap) > SAME) return a.gap < b.gap;
    return a.facing < b.facing - SAME;
}

}  // namespace tarvik
