#include "engine/ui/focus_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvik {

namespace {

// A control on another row counts as this much farther per pixel of sideways gap, and after
// every control that shares the row: moving right along a row skips a gap in it rather than
// dropping to the next row.
constexpr float SIDEWAYS_WEIGHT = 2.0f;
constexpr float OFF_ROW_PENALTY = 1.0e6f;
constexpr float BEYOND_EPSILON = 0.5f;

/// The part of the other axis separating two spans; 0 when they overlap.
float span_gap(float a0, float a1, float b0, float b1) {
    if (b1 <= a0) return a0 - b1;
    if (a1 <= b0) return b0 - a1;
    return 0.0f;
}

Vector2 centre(const Rect2& r) {
    return r.position + r.size * 0.5f;
}

}  // namespace

Control* FocusSearch::nearest(const std::vector<Control*>& candidates, Control* from,
                              Control::FocusDirection direction) {
    const Rect2 f = from->screen_rect();
    const bool horizontal = direction == Control::FOCUS_LEFT || direction == Control::FOCUS_RIGHT;
    const float sign =
        (direction == Control::FOCUS_RIGHT || direction == Control::FOCUS_BOTTOM) ? 1.0f : -1.0f;
    Control* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    float best_distance = best_score;
    for (Control* c : candidates) {
        if (c == from) continue;
        const Rect2 r = c->screen_rect();
        const Vector2 d = centre(r) - centre(f);
        const float along = horizontal ? d.x : d.y;
        if (along * sign <= BEYOND_EPSILON) continue;
        float gap = horizontal ? (sign > 0 ? r.position.x - f.end().x : f.position.x - r.end().x)
                               : (sign > 0 ? r.position.y - f.end().y : f.position.y - r.end().y);
        gap = std::max(0.0f, gap);
        const float sideways = horizontal
                                   ? span_gap(f.position.y, f.end().y, r.position.y, r.end().y)
                                   : span_gap(f.position.x, f.end().x, r.position.x, r.end().x);
        const float score =
            gap + sideways * SIDEWAYS_WEIGHT + (sideways > 0.0f ? OFF_ROW_PENALTY : 0.0f);
        const float distance = d.length();
        if (score < best_score || (score == best_score && distance < best_distance)) {
            best = c;
            best_score = score;
            best_distance = distance;
        }
    }
    return best;
}

Control* FocusSearch::in_tree_order(const std::vector<Control*>& candidates, Control* from,
                                    bool forward) {
    if (candidates.empty()) return nullptr;
    const auto it = std::find(candidates.begin(), candidates.end(), from);
    if (it == candidates.end()) return forward ? candidates.front() : candidates.back();
    const size_t n = candidates.size();
    const size_t at = static_cast<size_t>(it - candidates.begin());
    Control* next = candidates[forward ? (at + 1) % n : (at + n - 1) % n];
    return next == from ? nullptr : next;
}

}  // namespace tarvik
