/*
 * Builds, moves and measures convex shapes made of a few core vertices and a radius around them.
 * The factories fill in vertices and radius, then call finish, which merges duplicates, fixes the
 * winding, detects boxes and computes the bounds. translated and inflated adjust a finished copy
 * directly, while transformed has its result finished again. project and support_center read the
 * vertices and need at least one.
 */
#include "engine/physics/convex_shape.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Below this doubled area (px^2) a polygon is treated as the segment it nearly is.
constexpr float DEGENERATE_AREA2 = 1e-6f;
// Vertices closer than this (px) are merged.
constexpr float SAME_POINT = 1e-5f;

// Sums the cross products around the outline. A box of area 1 in the corner order of
// ConvexShape::box gives 2; the opposite order gives -2.
float signed_area2(const ConvexShape& s) {
    float a = 0.0f;
    for (int i = 0; i < s.count; ++i) a += s.v[i].cross(s.v[(i + 1) % s.count]);
    return a;
}

void collapse_to_segment(ConvexShape& s) {
    // The two farthest points span what is left of a flat polygon.
    int best_i = 0, best_j = 0;
    // Starting below zero lets even a pair at distance zero be chosen.
    float best = -1.0f;
    for (int i = 0; i < s.count; ++i) {
        for (int j = i + 1; j < s.count; ++j) {
            const float d = s.v[i].distance_squared_to(s.v[j]);
            if (d > best) {
                best = d;
                best_i = i;
                best_j = j;
            }
        }
    }
    const Vector2 a = s.v[best_i], b = s.v[best_j];
    s.v[0] = a;
    s.v[1] = b;
    // If even the farthest pair coincides, a single point remains.
    s.count = best > SAME_POINT * SAME_POINT ? 2 : 1;
}

void drop_duplicates(ConvexShape& s) {
    int n = 0;
    for (int i = 0; i < s.count; ++i) {
        const Vector2 p = s.v[i];
        // Compares with the last vertex kept, and the loop below compares the tail with the first,
        // as the outline closes. (0,0), (4,0), (4,0), (0,0) ends as two vertices.
        if (n > 0 && p.distance_squared_to(s.v[n - 1]) <= SAME_POINT * SAME_POINT) continue;
        s.v[n++] = p;
    }
    while (n > 1 && s.v[n - 1].distance_squared_to(s.v[0]) <= SAME_POINT * SAME_POINT) --n;
    s.count = n;
}

}  // namespace

ConvexShape ConvexShape::point(Vector2 center, float r) {
    ConvexShape s;
    s.v[0] = center;
    s.count = 1;
    s.radius = std::max(r, 0.0f);
    s.finish();
    return s;
}

ConvexShape ConvexShape::segment(Vector2 a, Vector2 b, float r) {
    ConvexShape s;
    s.v[0] = a;
    s.v[1] = b;
    s.count = 2;
    s.radius = std::max(r, 0.0f);
    // Ends that coincide are merged here, leaving a point.
    s.finish();
    return s;
}

ConvexShape ConvexShape::box(Vector2 min, Vector2 max) {
    ConvexShape s;
    s.v[0] = min;
    s.v[1] = {max.x, min.y};
    s.v[2] = max;
    s.v[3] = {min.x, max.y};
    s.count = 4;
    s.finish();
    return s;
}

// The points must already run around a convex outline: finish corrects the winding but builds no
// hull. Points past MAX_VERTICES are dropped.
ConvexShape ConvexShape::polygon(const Vector2* points, int n) {
    ConvexShape s;
    s.count = std::clamp(n, 0, MAX_VERTICES);
    for (int i = 0; i < s.count; ++i) s.v[i] = points[i];
    s.finish();
    return s;
}

ConvexShape ConvexShape::translated(Vector2 offset) const {
    ConvexShape s = *this;
    for (int i = 0; i < s.count; ++i) s.v[i] += offset;
    // A shift changes neither winding nor box flags, so moving the bounds is enough.
    s.aabb.position += offset;
    return s;
}

ConvexShape ConvexShape::transformed(const Transform2D& xform) const {
    // The radius stays circular under uneven scaling by taking the longer of the two lengths: with
    // 2 and 3, a radius of 10 becomes 30.
    const float scale = std::max(xform.x.length(), xform.y.length());
    // Opposite corners are enough for a box that stays axis-aligned. A negative scale swaps them,
    // hence the min and max below.
    if (box_core && xform.x.y == 0.0f && xform.y.x == 0.0f) {
        const Vector2 a = xform.xform(v[0]), c = xform.xform(v[2]);
        ConvexShape s =
            box({std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)});
        if (radius != 0.0f) {
            s.radius = radius * scale;
            // box() finished with radius zero, so the flags and bounds must be computed again.
            s.finish();
        }
        return s;
    }
    ConvexShape s;
    s.count = count;
    for (int i = 0; i < count; ++i) s.v[i] = xform.xform(v[i]);
    s.radius = radius * scale;
    s.finish();
    return s;
}

ConvexShape ConvexShape::inflated(float by) const {
    ConvexShape s = *this;
    s.radius += by;
    // Growing a sharp box rounds its corners, so it stops being a plain box; shrinking the radius
    // back to exactly zero makes it one again.
    s.is_box = s.box_core && s.radius == 0.0f;
    s.aabb = s.aabb.grown(by);
    return s;
}

void ConvexShape::project(Vector2 axis, float& lo, float& hi) const {
    lo = hi = v[0].dot(axis);
    for (int i = 1; i < count; ++i) {
        const float p = v[i].dot(axis);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    // The radius is added unscaled, so the axis must have unit length.
    lo -= radius;
    hi += radius;
}

Vector2 ConvexShape::support_center(Vector2 dir) const {
    float best = v[0].dot(dir);
    for (int i = 1; i < count; ++i) best = std::max(best, v[i].dot(dir));
    // Average every vertex on the supporting line, so a box resting flat reports the middle of
    // its face rather than whichever corner came first.
    const float tolerance = 1e-4f * std::max(1.0f, std::fabs(best));
    // The radius is left out. For a box from (0,0) to (10,4) and direction (0,1), the two vertices
    // at y 4 average to (5,4).
    Vector2 sum;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (v[i].dot(dir) >= best - tolerance) {
            sum += v[i];
            ++n;
        }
    }
    return sum / static_cast<float>(n);
}

void ConvexShape::finish() {
    // Merging comes first, and a collapse lowers the count, so the box test below sees the final
    // vertices.
    if (count > 1) drop_duplicates(*this);
    if (count >= 3) {
        const float area2 = signed_area2(*this);
        if (std::fabs(area2) <= DEGENERATE_AREA2) {
            collapse_to_segment(*this);
        } else if (area2 < 0.0f) {
            // All polygons end up with positive signed area, whichever way the input ran.
            std::reverse(v.begin(), v.begin() + count);
        }
    }
    box_core = false;
    if (count == 4) {
        // A box after orientation: find the minimum corner and check the edges are axis-aligned.
        int lo = 0;
        for (int i = 1; i < 4; ++i) {
            if (v[i].x + v[i].y < v[lo].x + v[lo].y) lo = i;
        }
        std::rotate(v.begin(), v.begin() + lo, v.begin() + 4);
        // With the minimum corner first and positive winding, the corners must run minimum, right,
        // maximum, lower left in y-down terms. The comparisons are exact, so a slightly rotated
        // box counts as a polygon.
        box_core = v[0].y == v[1].y && v[1].x == v[2].x && v[2].y == v[3].y && v[3].x == v[0].x &&
                   v[1].x > v[0].x && v[3].y > v[0].y;
    }
    is_box = box_core && radius == 0.0f;
    if (count == 0) {
        // Without vertices the bounds stay empty, whatever the radius.
        aabb = {};
        return;
    }
    Vector2 mn = v[0], mx = v[0];
    for (int i = 1; i < count; ++i) {
        mn = {std::min(mn.x, v[i].x), std::min(mn.y, v[i].y)};
        mx = {std::max(mx.x, v[i].x), std::max(mx.y, v[i].y)};
    }
    aabb = Rect2(mn, mx - mn).grown(radius);
}

}  // namespace tarvik
