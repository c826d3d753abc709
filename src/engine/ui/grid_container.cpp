/*
 * Arranges child controls in rows and columns whose sizes come from the children's minimum sizes.
 * Both the minimum size and the placement start from the same track measurement, so they agree on
 * the number of rows and columns. The minimum size adds the tracks and gaps up, while placement
 * first hands spare room to the expanding tracks and then rounds the cell edges. Separations are
 * read from the theme on each pass, so a changed override takes effect at the next layout.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tarvik {

namespace {

/// Spreads `extra` over the marked tracks; returns the tracks' start positions.
std::vector<float> place_tracks(std::vector<float>& lengths, const std::vector<bool>& expand,
                                float room, float sep) {
    // Gaps lie between tracks, so n tracks have n - 1; the empty case is handled apart because 0 -
    // 1 would wrap around in size_t.
    float used = std::accumulate(lengths.begin(), lengths.end(), 0.0f) +
                 sep * static_cast<float>(lengths.empty() ? 0 : lengths.size() - 1);
    const auto expanding = static_cast<float>(std::count(expand.begin(), expand.end(), true));
    // Lengths 20 and 30 with sep 4 use 54; in a room of 100, one expanding track gains 46, and two
    // would gain 23 each. Without spare room the tracks keep their minimum and may run past the
    // container. `lengths` is changed in place, and the caller reads the grown values afterwards.
    if (expanding > 0 && room > used) {
        const float share = (room - used) / expanding;
        for (size_t i = 0; i < lengths.size(); ++i) {
            if (expand[i]) lengths[i] += share;
        }
    }
    std::vector<float> starts;
    float pos = 0.0f;
    for (const float length : lengths) {
        starts.push_back(pos);
        pos += length + sep;
    }
    return starts;
}

}  // namespace

void GridContainer::bind(ClassBuilder<GridContainer>& b) {
    b.property("columns", &GridContainer::columns, &GridContainer::set_columns);
}

void GridContainer::set_columns(int columns) {
    // A column count of 0 or less would break the division and modulo that place children in
    // cells.
    _columns = std::max(1, columns);
    queue_layout();
}

void GridContainer::set_separation(int h, int v) {
    add_theme_constant_override("h_separation", h);
    add_theme_constant_override("v_separation", v);
}

GridContainer::Tracks GridContainer::_tracks(const std::vector<Control*>& children) {
    Tracks t;
    // Capped at the number of children so that unused columns add no gaps: 2 children with 5
    // columns make 2 tracks. Without children both counts are 0, and the loop with its modulo
    // never runs.
    const auto cols =
        static_cast<size_t>(std::min<int>(_columns, static_cast<int>(children.size())));
    // Rounds up, so a partly filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const size_t rows = cols == 0 ? 0 : (children.size() + cols - 1) / cols;
    t.widths.assign(cols, 0.0f);
    t.heights.assign(rows, 0.0f);
    t.expand_columns.assign(cols, false);
    t.expand_rows.assign(rows, false);
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t col = i % cols, row = i / cols;
        const Vector2 m = children[i]->combined_minimum_size();
        t.widths[col] = std::max(t.widths[col], m.x);
        t.heights[row] = std::max(t.heights[row], m.y);
        // One expanding child is enough to make its whole column expand.
        if ((children[i]->h_size_flags() & SIZE_EXPAND) != 0) t.expand_columns[col] = true;
        if ((children[i]->v_size_flags() & SIZE_EXPAND) != 0) t.expand_rows[row] = true;
    }
    return t;
}

Vector2 GridContainer::_minimum_size() {
    const std::vector<Control*> children = _sorted_children();
    const Tracks t = _tracks(children);
    const auto sum = [](const std::vector<float>& v, float sep) {
        return std::accumulate(v.begin(), v.end(), 0.0f) +
               sep * static_cast<float>(v.empty() ? 0 : v.size() - 1);
    };
    return {sum(t.widths, static_cast<float>(theme_constant("h_separation"))),
            sum(t.heights, static_cast<float>(theme_constant("v_separation")))};
}

void GridContainer::_sort_children() {
    const std::vector<Control*> children = _sorted_children();
    if (children.empty()) return;
    Tracks t = _tracks(children);
    const Vector2 own = size();
    const std::vector<float> xs = place_tracks(t.widths, t.expand_columns, own.x,
                                               static_cast<float>(theme_constant("h_separation")));
    const std::vector<float> ys = place_tracks(t.heights, t.expand_rows, own.y,
                                               static_cast<float>(theme_constant("v_separation")));
    const size_t cols = t.widths.size();
    for (size_t i = 0; i < children.size(); ++i) {
        const size_t col = i % cols, row = i / cols;
        // Both edges are rounded rather than the width, so neighbours without separation meet
        // exactly. Three columns of 33.33 have edges at 0, 33, 67 and 100, hence widths 33, 34 and
        // 33.
        const float x0 = std::round(xs[col]), x1 = std::round(xs[col] + t.widths[col]);
        const float y0 = std::round(ys[row]), y1 = std::round(ys[row] + t.heights[row]);
        fit_child_in_rect(children[i], {x0, y0, x1 - x0, y1 - y0});
    }
}

}  // namespace tarvik
