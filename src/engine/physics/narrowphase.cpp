/*
 * Reduces a question about two convex shapes to one about a single polygon, grown by a radius, and
 * a point or ray. difference() builds that polygon from the vertex differences a - b; separation()
 * then measures from the origin to it, and cast() sends a ray from the origin against the motion.
 * ray() and contains() skip that step and use the shape itself through from_shape(). overlaps()
 * takes another route: cheap cases first, then a search for a separating axis. The face tests rely
 * on corners being wound so that edge_normal() points outward.
 */
#include "engine/physics/narrowphase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tarvik::narrowphase {

namespace {

// Compared with plain lengths in some places and with squared lengths in others; as a squared
// length it stands for a length of about 3.2e-5.
constexpr float TINY = 1e-9f;

/// A convex core (up to the sum of two shapes' vertex counts) grown by a radius.
struct Rounded {
    static constexpr int MAX = ConvexShape::MAX_VERTICES * 2;
    std::array<Vector2, MAX> v{};
    int count = 0;
    float radius = 0.0f;
    bool box = false;  // the core is an axis-aligned box, v[0] min and v[2] max
};

// For the winding used here this points out of the polygon: a box's top edge from (0, 0) to (10,
// 0) gives (0, -10), so (0, -1). Reversed corners would turn the faces inward.
Vector2 edge_normal(Vector2 from, Vector2 to) {
    const Vector2 e = to - from;
    return Vector2{e.y, -e.x}.normalized();
}

Rounded from_shape(const ConvexShape& s) {
    Rounded r;
    r.count = s.count;
    r.radius = s.radius;
    r.box = s.box_core;
    for (int i = 0; i < s.count; ++i) r.v[i] = s.v[i];
    return r;
}

// Monotone chain: sorts the first n points in place, then builds the hull in two passes. Popping
// while the cross product is <= 0 drops collinear points too and yields the same winding as the
// box corners in difference().
void convex_hull(std::array<Vector2, ConvexShape::MAX_VERTICES * ConvexShape::MAX_VERTICES>& pts,
                 int n, Rounded& out) {
    std::sort(pts.begin(), pts.begin() + n,
              [](Vector2 p, Vector2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    std::array<Vector2, ConvexShape::MAX_VERTICES * ConvexShape::MAX_VERTICES + 1> h{};
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && (h[k - 1] - h[k - 2]).cross(pts[i] - h[k - 2]) <= 0.0f) --k;
        h[k++] = pts[i];
    }
    // The way back starts at n - 2 because the last sorted point already ended the first chain;
    // `lower` keeps this pass from popping points of that chain.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && (h[k - 1] - h[k - 2]).cross(pts[i] - h[k - 2]) <= 0.0f) --k;
        h[k++] = pts[i];
    }
    k = std::max(1, k - 1);  // the last point repeats the first
    // When all points coincide, two equal entries remain. Reducing them to one selects the point
    // case in core_distance() instead of an edge of zero length.
    if (k == 2 && h[0] == h[1]) k = 1;
    // The exact hull has at most a.count + b.count corners; the cap protects the array should
    // rounding leave extra, nearly collinear ones.
    out.count = std::min(k, Rounded::MAX);
    for (int i = 0; i < out.count; ++i) out.v[i] = h[i];
}

/// The set {p - q : p in a, q in b}; the origin lies inside it exactly when a and b overlap.
Rounded difference(const ConvexShape& a, const ConvexShape& b) {
    Rounded m;
    m.radius = a.radius + b.radius;
    if (a.box_core && b.box_core) {
        // Smallest a minus largest b, and the reverse. With a from (0, 0) to (2, 2) and b from (5,
        // 0) to (7, 2), this gives (-7, -2) to (-3, 2), whose right side is 3 from the origin: the
        // gap.
        const Vector2 lo = a.v[0] - b.v[2], hi = a.v[2] - b.v[0];
        m.v[0] = lo;
        m.v[1] = {hi.x, lo.y};
        m.v[2] = hi;
        m.v[3] = {lo.x, hi.y};
        m.count = 4;
        m.box = true;
    } else if (b.count == 1) {
        for (int i = 0; i < a.count; ++i) m.v[i] = a.v[i] - b.v[0];
        m.count = a.count;
    } else if (a.count == 1) {
        // Reflecting b through a point keeps its winding, so the order stays valid.
        for (int j = 0; j < b.count; ++j) m.v[j] = a.v[0] - b.v[j];
        m.count = b.count;
    } else {
        // With two or more vertices on both sides, the differences include inner points and come
        // in no useful order, so the hull has to pick and wind the corners.
        std::array<Vector2, ConvexShape::MAX_VERTICES * ConvexShape::MAX_VERTICES> pts{};
        int n = 0;
        for (int i = 0; i < a.count; ++i) {
            for (int j = 0; j < b.count; ++j) pts[n++] = a.v[i] - b.v[j];
        }
        convex_hull(pts, n, m);
    }
    return m;
}

Vector2 closest_on_segment(Vector2 a, Vector2 b, Vector2 p) {
    const Vector2 e = b - a;
    const float len2 = e.length_squared();
    if (len2 <= TINY) return a;
    const float s = std::clamp((p - a).dot(e) / len2, 0.0f, 1.0f);
    return a + e * s;
}

/// core_distance for an axis-aligned box core; edges are tried in the polygon's order (top,
/// right, bottom, left) so both ways agree on ties.
float box_distance(Vector2 lo, Vector2 hi, Vector2 p, Vector2& out) {
    const float sides[4] = {lo.y - p.y, p.x - hi.x, p.y - hi.y, lo.x - p.x};
    static constexpr Vector2 normals[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // Inside or on the border, the value closest to zero marks the nearest face. For a box from
    // (0, 0) to (10, 10) and p = (9, 5), the sides are -5, -1, -5, -9, so the result is -1 with
    // normal (1, 0).
    if (sides[0] <= 0.0f && sides[1] <= 0.0f && sides[2] <= 0.0f && sides[3] <= 0.0f) {
        int best = 0;
        for (int i = 1; i < 4; ++i) {
            if (sides[i] > sides[best]) best = i;
        }
        out = normals[best];
        return sides[best];
    }
    // Some side is positive here, so p differs from its clamped copy and the division needs no
    // TINY check.
    const Vector2 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
    const Vector2 d = p - q;
    const float len = d.length();
    out = d / len;
    return len;
}

/// Signed distance from `p` to the core (negative inside) and the outward direction there.
float core_distance(const Rounded& m, Vector2 p, Vector2& out) {
    if (m.box) return box_distance(m.v[0], m.v[2], p, out);
    if (m.count == 1) {
        const Vector2 d = p - m.v[0];
        const float len = d.length();
        // A point on the centre has no direction of its own, so a fixed one is used: separation()
        // of two circles with one centre gives minus the sum of the radii and the normal (0, 1).
        out = len > TINY ? d / len : Vector2{0.0f, -1.0f};
        return len;
    }
    if (m.count == 2) {
        const Vector2 d = p - closest_on_segment(m.v[0], m.v[1], p);
        const float len = d.length();
        if (len > TINY) {
            out = d / len;
        } else {
            out = edge_normal(m.v[0], m.v[1]);
        }
        return len;
    }
    bool inside = true;
    // The largest signed face distance belongs to the face that is least deep; it is used only if
    // p turns out to be inside.
    float best_inside = -std::numeric_limits<float>::infinity();
    Vector2 best_normal{0.0f, -1.0f};
    for (int i = 0; i < m.count; ++i) {
        const Vector2 n = edge_normal(m.v[i], m.v[(i + 1) % m.count]);
        const float side = n.dot(p - m.v[i]);
        if (side > 0.0f) inside = false;
        if (side > best_inside) {
            best_inside = side;
            best_normal = n;
        }
    }
    if (inside) {
        out = best_normal;
        return best_inside;
    }
    // Past a corner, face distances are too small: with a corner at (10, 10) and p = (13, 14) they
    // give 4, while the real distance is 5. Hence the search for the nearest point over the edges.
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < m.count; ++i) {
        const Vector2 c = closest_on_segment(m.v[i], m.v[(i + 1) % m.count], p);
        const float d2 = p.distance_squared_to(c);
        if (d2 < best) {
            best = d2;
            const float len = std::sqrt(d2);
            out = len > TINY ? (p - c) / len : edge_normal(m.v[i], m.v[(i + 1) % m.count]);
        }
    }
    return std::sqrt(best);
}

/// Ray against a sharp polygon (Cyrus-Beck clipping), for a start point outside it.
bool ray_polygon(const Rounded& m, Vector2 p, Vector2 d, float& t, Vector2& normal) {
    // t_leave starts at 1, so an entry beyond the end of the ray exceeds it.
    float t_enter = -std::numeric_limits<float>::infinity(), t_leave = 1.0f;
    for (int i = 0; i < m.count; ++i) {
        const Vector2 n = edge_normal(m.v[i], m.v[(i + 1) % m.count]);
        const float num = n.dot(m.v[i] - p);
        const float den = n.dot(d);
        // A ray parallel to a face never crosses it, so a start on its outer side rules out a hit;
        // otherwise this face sets no limit.
        if (std::fabs(den) <= TINY) {
            if (num < 0.0f) return false;
            continue;
        }
        // Faces met head-on raise t_enter, the others lower t_leave. From (-5, 5) along (20, 0), a
        // box from (0, 0) to (10, 10) is entered at 0.25 and left at 0.75.
        const float ti = num / den;
        if (den < 0.0f) {
            if (ti > t_enter) {
                t_enter = ti;
                normal = n;
            }
        } else {
            t_leave = std::min(t_leave, ti);
        }
    }
    if (t_enter > t_leave || t_enter == -std::numeric_limits<float>::infinity()) return false;
    t = std::max(t_enter, 0.0f);
    return true;
}

// Solves p + d * ti = a + e * s with cross products. The segment has no inner side, so the normal
// is flipped to face the incoming ray.
bool ray_thin_segment(Vector2 a, Vector2 b, Vector2 p, Vector2 d, float& t, Vector2& normal) {
    const Vector2 e = b - a;
    const float den = d.cross(e);
    if (std::fabs(den) <= TINY) return false;
    const float ti = (a - p).cross(e) / den;
    const float s = (a - p).cross(d) / den;
    if (ti < 0.0f || ti > 1.0f || s < 0.0f || s > 1.0f) return false;
    t = ti;
    normal = edge_normal(a, b);
    if (normal.dot(d) > 0.0f) normal = -normal;
    return true;
}

void ray_circle(Vector2 c, float r, Vector2 p, Vector2 d, float& best, Vector2& normal) {
    const Vector2 f = p - c;
    const float a = d.dot(d);
    if (a <= TINY) return;
    const float b = 2.0f * f.dot(d);
    const float cc = f.dot(f) - r * r;
    const float disc = b * b - 4.0f * a * cc;
    if (disc < 0.0f) return;
    // Only the smaller root, the entry, is of interest; `best` and `normal` change only for a hit
    // earlier than those found so far.
    const float ti = (-b - std::sqrt(disc)) / (2.0f * a);
    if (ti < 0.0f || ti >= best) return;
    best = ti;
    normal = ((p + d * ti) - c).normalized();
}

/// Ray against each face of the grown core moved out by the radius, and each rounded corner.
bool ray_rounded(const Rounded& m, Vector2 p, Vector2 d, float& t, Vector2& normal) {
    float best = std::numeric_limits<float>::infinity();
    // A segment has two faces: the wrapped index runs the second edge backwards, which gives the
    // opposite normal.
    const int edges = m.count == 2 ? 2 : (m.count >= 3 ? m.count : 0);
    for (int i = 0; i < edges; ++i) {
        const Vector2 from = m.v[i], to = m.v[(i + 1) % m.count];
        const Vector2 n = edge_normal(from, to);
        const float den = n.dot(d);
        if (den >= 0.0f) continue;
        const Vector2 a = from + n * m.radius, b = to + n * m.radius;
        const float ti = n.dot(a - p) / den;
        if (ti < 0.0f || ti >= best) continue;
        const Vector2 q = p + d * ti;
        const Vector2 e = b - a;
        const float along = (q - a).dot(e);
        // Past the ends of the moved face the surface is an arc, which the circles below handle.
        if (along < 0.0f || along > e.length_squared()) continue;
        best = ti;
        normal = n;
    }
    for (int i = 0; i < m.count; ++i) ray_circle(m.v[i], m.radius, p, d, best, normal);
    if (best > 1.0f) return false;
    t = best;
    return true;
}

// A start inside is refused, but one exactly on the surface goes on. `normal` may have been
// written even when the result is false, so callers must read the outputs only after true.
bool ray_into(const Rounded& m, Vector2 p, Vector2 d, float& t, Vector2& normal) {
    Vector2 outward;
    if (core_distance(m, p, outward) - m.radius < 0.0f) return false;
    if (m.radius > 0.0f) return ray_rounded(m, p, d, t, normal);
    if (m.count >= 3) return ray_polygon(m, p, d, t, normal);
    if (m.count == 2) return ray_thin_segment(m.v[0], m.v[1], p, d, t, normal);
    return false;
}

// Touching ranges count as separated, which keeps overlaps() false for shapes that only touch.
bool separated_on(const ConvexShape& a, const ConvexShape& b, Vector2 axis) {
    float alo, ahi, blo, bhi;
    a.project(axis, alo, ahi);
    b.project(axis, blo, bhi);
    return ahi <= blo || bhi <= alo;
}

bool separated_by_edges(const ConvexShape& s, const ConvexShape& a, const ConvexShape& b) {
    // One axis serves both sides of a segment; a single point has no edge to offer.
    const int edges = s.count == 2 ? 1 : (s.count >= 3 ? s.count : 0);
    for (int i = 0; i < edges; ++i) {
        if (separated_on(a, b, edge_normal(s.v[i], s.v[(i + 1) % s.count]))) return true;
    }
    return false;
}

bool point_box_overlap(const ConvexShape& c, const ConvexShape& box) {
    const Vector2 p = c.v[0];
    const Vector2 lo = box.v[0], hi = box.v[2];
    // Needed for a radius of 0, where the distance test below compares 0 < 0 and would miss a
    // point inside.
    if (p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y) return true;
    const Vector2 q{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
    return p.distance_squared_to(q) < c.radius * c.radius;
}

}  // namespace

bool overlaps(const ConvexShape& a, const ConvexShape& b) {
    if (!a.aabb.intersects(b.aabb)) return false;
    if (a.is_box && b.is_box) return true;  // the bounds are the boxes
    if (a.count == 1 && b.count == 1) {
        const float r = a.radius + b.radius;
        return a.v[0].distance_squared_to(b.v[0]) < r * r;
    }
    if (a.count == 1 && b.is_box) return point_box_overlap(a, b);
    if (b.count == 1 && a.is_box) return point_box_overlap(b, a);
    if (separated_by_edges(a, a, b) || separated_by_edges(b, a, b)) return false;
    // Rounded corners can be apart along a line that is no edge normal, so directions between
    // vertex pairs are tried too.
    if (a.radius + b.radius > 0.0f) {
        for (int i = 0; i < a.count; ++i) {
            for (int j = 0; j < b.count; ++j) {
                const Vector2 axis = a.v[i] - b.v[j];
                if (axis.length_squared() <= TINY) continue;
                if (separated_on(a, b, axis.normalized())) return false;
            }
        }
    }
    return true;
}

Separation separation(const ConvexShape& a, const ConvexShape& b) {
    const Rounded m = difference(a, b);
    Vector2 outward;
    const float d = core_distance(m, Vector2{}, outward) - m.radius;
    // `outward` is how the origin leaves the difference; a has to move the opposite way.
    return {d, -outward};
}

bool cast(const ConvexShape& a, Vector2 motion, const ConvexShape& b, float& t, Vector2& normal) {
    const Rounded m = difference(a, b);
    Vector2 outward;
    // With the boxes from the example in difference() and motion (6, 0), the ray runs along (-6,
    // 0), meets x = -3 at t = 0.5, and the normal becomes (-1, 0).
    if (!ray_into(m, Vector2{}, -motion, t, outward)) return false;
    normal = -outward;
    return true;
}

bool ray(const ConvexShape& s, Vector2 from, Vector2 to, float& t, Vector2& normal) {
    return ray_into(from_shape(s), from, to - from, t, normal);
}

bool contains(const ConvexShape& s, Vector2 p) {
    Vector2 outward;
    // The strict comparison leaves out the border, so a point or segment without a radius contains
    // nothing.
    return core_distance(from_shape(s), p, outward) - s.radius < 0.0f;
}

}  // namespace tarvik::narrowphase
