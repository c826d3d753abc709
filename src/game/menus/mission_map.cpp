/*
 * Keeps nodes and their anchors in two lists that share one index, and trails as pairs of such
 * indices. Layout turns the anchors into pixel positions and rebuilds the torn outline; it runs
 * when the map is resized and, deferred, after nodes are placed. Drawing needs that outline and
 * stops without it, then paints shadow, paper, decoration, trails and border in that order. The
 * random shapes come from tear_seed, so they repeat from one draw to the next.
 */
#include "game/menus/mission_map.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

namespace {
constexpr float FACE_INSET = 5.0f;
constexpr Vector2 SHADOW_OFFSET{3.0f, 3.0f};
constexpr Color SHADOW{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color RIVER{0.25f, 0.4f, 0.45f, 0.35f};
constexpr float COMPASS_SIZE = 16.0f;
constexpr float COMPASS_MARGIN = 30.0f;

Vector2 rounded(Vector2 v) {
    return {std::round(v.x), std::round(v.y)};
}
Color faded(Color c, float alpha) {
    c.a = alpha;
    return c;
}
}  // namespace

MissionMap::MissionMap() {
    set_mouse_filter(MOUSE_FILTER_PASS);
}

void MissionMap::bind(ClassBuilder<MissionMap>& b) {
    b.property("paper", &MissionMap::paper)
        .property("paper_dark", &MissionMap::paper_dark)
        .property("ink", &MissionMap::ink)
        .property("ink_faint", &MissionMap::ink_faint)
        .property("trail_color", &MissionMap::trail_color)
        .property("trail_locked", &MissionMap::trail_locked)
        .property("mark_color", &MissionMap::mark_color)
        .property("trail_step", &MissionMap::trail_step)
        .property("trail_bow", &MissionMap::trail_bow)
        .property("tear_depth", &MissionMap::tear_depth)
        .property("tear_seed", &MissionMap::tear_seed);
}

void MissionMap::_ready() {
    resized.connect([this] { _layout(); }, this);
}

// Nodes are hidden first because queue_free leaves them alive for the rest of the frame, where
// they would show beside their replacements. Indices handed out earlier are void afterwards; the
// outline stays, so the empty sheet still draws.
void MissionMap::clear() {
    for (const Ref<Control>& ref : _nodes) {
        if (Control* n = ref.get()) {
            n->hide();
            n->queue_free();
        }
    }
    _nodes.clear();
    _anchors.clear();
    _links.clear();
}

int MissionMap::place(std::unique_ptr<Control> node, Vector2 normalized) {
    _nodes.emplace_back(add_child(std::move(node)));
    _anchors.push_back(normalized);
    // Many nodes placed in a row share one deferred layout. It reads the lists when it runs, so it
    // also covers nodes placed after it was queued and copes with a clear() in between.
    if (!_layout_queued && graph() != nullptr) {
        _layout_queued = true;
        graph()->call_deferred(
            [this] {
                _layout_queued = false;
                _layout();
            },
            this);
    }
    return static_cast<int>(_nodes.size()) - 1;
}

// The indices are stored unchecked; _draw_trail skips a link whose ends are not placed, so links
// may be added before their nodes.
void MissionMap::link(int from_index, int to_index, bool open) {
    _links.push_back({from_index, to_index, open});
}

Control* MissionMap::node(int index) const {
    if (index < 0 || index >= node_count()) return nullptr;
    return _nodes[static_cast<size_t>(index)].get();
}

void MissionMap::_layout() {
    const Vector2 s = size();
    for (size_t i = 0; i < _nodes.size(); ++i) {
        Control* n = _nodes[i].get();
        // The slot of a node that is gone stays in the list, which keeps the later indices in step
        // with the anchors and links.
        if (n == nullptr) continue;
        const Vector2 own = n->combined_minimum_size();
        n->set_size(own);
        // On a 400 by 200 map, a 40 by 20 node anchored at (0.25, 0.5) has its centre at (100,
        // 100) and its corner at (80, 90).
        n->set_position(rounded(_anchors[i] * s - own * 0.5f));
    }
    _rebuild_outline();
}

void MissionMap::_rebuild_outline() {
    _outline.clear();
    const Vector2 s = size();
    if (s.x <= 0.0f || s.y <= 0.0f) return;
    Rng rng(static_cast<uint64_t>(tear_seed));
    struct Edge {
        Vector2 from, to, inward;
    };
    const Edge sides[] = {
        {{0, 0}, {s.x, 0}, {0, 1}},
        {{s.x, 0}, {s.x, s.y}, {-1, 0}},
        {{s.x, s.y}, {0, s.y}, {0, -1}},
        {{0, s.y}, {0, 0}, {1, 0}},
    };
    for (const Edge& side : sides) {
        const float length = (side.to - side.from).length();
        const int n = std::max(static_cast<int>(length / 10.0f), 1);
        // The sides run round the sheet from the top left, and k stops short of n because the end
        // of one side is the start of the next. A side of 200 px gets 20 points, 10 px apart, each
        // pushed inward by 1 px to tear_depth + 1 px.
        for (int k = 0; k < n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const float depth = rng.randf_range(0.0f, tear_depth) + 1.0f;
            _outline.push_back(
                rounded(side.from + (side.to - side.from) * t + side.inward * depth));
        }
    }
}

Vector2 MissionMap::_centre_of(int index) {
    return rounded(_anchors[static_cast<size_t>(index)] * size());
}

void MissionMap::_draw_control(Canvas& canvas) {
    const Vector2 s = size();
    if (s.x <= 0.0f || _outline.empty()) return;
    std::vector<Vector2> points = _outline;
    for (Vector2& p : points) p += SHADOW_OFFSET;
    canvas.draw_colored_polygon(points, SHADOW);
    canvas.draw_colored_polygon(_outline, paper_dark);
    const Vector2 centre = s * 0.5f;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 to_centre = centre - _outline[i];
        const float d = to_centre.length();
        // Pulling each point 5 px towards the centre leaves a rim of paper_dark around the face.
        // The test keeps a point lying on the centre from dividing by zero.
        points[i] = d > 0.0f ? _outline[i] + to_centre * (FACE_INSET / d) : _outline[i];
    }
    canvas.draw_colored_polygon(points, paper);
    _draw_contours(canvas, s);
    _draw_compass(canvas, s);
    for (const Link& l : _links) _draw_trail(canvas, l);
    points = _outline;
    points.push_back(_outline.front());
    canvas.draw_polyline(points, ink, 1.0f);
}

void MissionMap::_draw_contours(Canvas& canvas, Vector2 s) const {
    // A fresh generator for each draw gives the same hills every time; one kept between draws
    // would make them jump.
    Rng rng(static_cast<uint64_t>(tear_seed + 5));
    constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
    for (int b = 0; b < 4; ++b) {
        const Vector2 c{rng.randf_range(0.15f * s.x, 0.85f * s.x),
                        rng.randf_range(0.2f * s.y, 0.8f * s.y)};
        const float r = rng.randf_range(18.0f, 34.0f);
        for (int ring = 0; ring < 3; ++ring) {
            std::vector<Vector2> loop;
            for (int k = 0; k <= 18; ++k) {
                const float a = TAU * static_cast<float>(k) / 18.0f;
                const float wobble = 1.0f + 0.18f * std::sin(3.0f * a + static_cast<float>(b));
                // The rings shrink by 7 px, and the smallest start of 18 still leaves 4 px for the
                // third, so the radius stays positive. The wobble varies it by 18 percent in three
                // lobes.
                const float radius = (r - 7.0f * static_cast<float>(ring)) * wobble;
                loop.push_back(rounded(c + Vector2(std::cos(a), 0.6f * std::sin(a)) * radius));
            }
            canvas.draw_polyline(loop, ink_faint, 1.0f);
        }
    }
    std::vector<Vector2> river;
    for (int k = 0; k <= 24; ++k) {
        const float t = static_cast<float>(k) / 24.0f;
        river.push_back(rounded({t * s.x, s.y * (0.86f - 0.1f * std::sin(5.0f * t))}));
    }
    canvas.draw_polyline(river, RIVER, 2.0f);
}

void MissionMap::_draw_compass(Canvas& canvas, Vector2 s) const {
    const Vector2 c{s.x - COMPASS_MARGIN, s.y - COMPASS_MARGIN};
    const float r = COMPASS_SIZE;
    std::vector<Vector2> ring;
    for (int k = 0; k < 20; ++k) {
        // Dividing by 19 puts the last of the 20 points back on the first, which closes the ring.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 19.0f;
        ring.push_back(c + Vector2(std::cos(a), std::sin(a)) * (0.7f * r));
    }
    canvas.draw_polyline(ring, ink_faint, 1.0f);
    const Vector2 star[] = {{0, -r}, {3, -3}, {r, 0}, {3, 3}, {0, r}, {-3, 3}, {-r, 0}, {-3, -3}};
    std::vector<Vector2> points;
    for (const Vector2& p : star) points.push_back(c + p);
    canvas.draw_colored_polygon(points, faded(ink, 0.45f));
    const Vector2 north[] = {c + Vector2(0, -r), c + Vector2(3, -3), c, c + Vector2(-3, -3)};
    canvas.draw_colored_polygon(north, faded(mark_color, 0.8f));
}

void MissionMap::_draw_trail(Canvas& canvas, const Link& l) {
    if (l.from < 0 || l.to < 0 || l.from >= node_count() || l.to >= node_count()) return;
    const Vector2 a = _centre_of(l.from);
    const Vector2 b = _centre_of(l.to);
    const float distance = (b - a).length();
    if (distance <= 0.0f) return;
    const Vector2 dir = (b - a) / distance;
    const Vector2 normal{dir.y, -dir.x};
    // Control point of a quadratic curve; the curve itself reaches half its offset. From (0, 0) to
    // (100, 0) with a bow of 0.18 it lies at (50, -18) and the trail passes through (50, -9).
    // Swapping the two ends bends the trail to the other side.
    const Vector2 control = (a + b) * 0.5f + normal * distance * trail_bow;
    // A distance of 100 with a step of 6 gives 19 parts and so 18 dots, as both ends, under the
    // nodes' centres, are left out. The lower limits prevent a division by zero and leave at least
    // one dot.
    const int dots = std::max(static_cast<int>(distance * 1.15f / std::max(trail_step, 1.0f)), 2);
    const Color color = l.open ? trail_color : trail_locked;
    for (int k = 1; k < dots; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(dots);
        const Vector2 p =
            (a + (control - a) * t) + ((control + (b - control) * t) - (a + (control - a) * t)) * t;
        canvas.draw_rect(Rect2(rounded(p) - Vector2(1.0f, 1.0f), {2.0f, 2.0f}), color);
    }
}

}  // namespace tarvik
