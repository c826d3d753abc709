/*
 * Places children one after another along one axis, in cells that span the other. Both layout
 * methods start from the children's combined minimum sizes and the separation constant, so the
 * size asked for is the one at which the minimums just fit. Sorting collects the minimum lengths,
 * then either stretches the expanding children or shifts the whole run by the alignment, and last
 * hands out the cells. The setters only queue a layout.
 */
#include "engine/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

BoxContainer::BoxContainer(bool vertical) : _vertical(vertical) {}

void BoxContainer::bind(ClassBuilder<BoxContainer>& b) {
    b.property("vertical", &BoxContainer::is_vertical, &BoxContainer::set_vertical)
        .property("alignment", &BoxContainer::alignment, &BoxContainer::set_alignment);
}

void BoxContainer::set_vertical(bool vertical) {
    _vertical = vertical;
    queue_layout();
}

void BoxContainer::set_alignment(int alignment) {
    // Out-of-range values go to the nearest end: 7 becomes ALIGNMENT_END, -1 ALIGNMENT_BEGIN.
    _alignment =
        std::clamp(alignment, static_cast<int>(ALIGNMENT_BEGIN), static_cast<int>(ALIGNMENT_END));
    queue_layout();
}

Vector2 BoxContainer::_minimum_size() {
    const std::vector<Control*> children = _sorted_children();
    const float sep = static_cast<float>(theme_constant("separation"));
    float along = 0.0f, across = 0.0f;
    for (Control* c : children) {
        const Vector2 m = c->combined_minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
    }
    // Gaps lie only between children: lengths 20, 30 and 10 with separation 4 give 60 + 8 = 68.
    // Without the empty check, size() - 1 would wrap round.
    if (!children.empty()) along += sep * static_cast<float>(children.size() - 1);
    return _vertical ? Vector2{across, along} : Vector2{along, across};
}

void BoxContainer::_share_among_expanding(const std::vector<Control*>& children,
                                          std::vector<float>& lengths, float room) const {
    // Expanding children split the room by their ratios, so that equal ratios give equal
    // sizes whatever their contents; one whose share would be below its minimum keeps its
    // minimum, and the others split what is left again.
    std::vector<bool> fixed;
    float available = room;
    for (size_t i = 0; i < children.size(); ++i) {
        const int flags = _vertical ? children[i]->v_size_flags() : children[i]->h_size_flags();
        fixed.push_back((flags & SIZE_EXPAND) == 0);
        if (fixed.back()) available -= lengths[i];
    }
    for (bool refit = true; refit;) {
        refit = false;
        float ratios = 0.0f;
        for (size_t i = 0; i < children.size(); ++i) {
            if (!fixed[i]) ratios += children[i]->stretch_ratio();
        }
        // With no child left to stretch, or only zero ratios, the minimums in lengths stand and
        // the division below is not reached.
        if (ratios <= 0.0f) return;
        for (size_t i = 0; i < children.size(); ++i) {
            if (fixed[i]) continue;
            const float share = available * children[i]->stretch_ratio() / ratios;
            if (share < lengths[i]) {
                fixed[i] = true;
                available -= lengths[i];
                refit = true;
            }
        }
        // Final lengths wait for a pass that pins no child, because the test above compares
        // against minimums. A repeat has pinned at least one more child, so the loop ends.
        if (refit) continue;
        for (size_t i = 0; i < children.size(); ++i) {
            if (!fixed[i]) lengths[i] = available * children[i]->stretch_ratio() / ratios;
        }
    }
}

void BoxContainer::_sort_children() {
    const std::vector<Control*> children = _sorted_children();
    if (children.empty()) return;
    const Vector2 own = size();
    const float room = _vertical ? own.y : own.x;
    const float across = _vertical ? own.x : own.y;
    const float sep = static_cast<float>(theme_constant("separation"));
    std::vector<float> lengths;
    float used = sep * static_cast<float>(children.size() - 1);
    float ratios = 0.0f;
    for (Control* c : children) {
        const Vector2 m = c->combined_minimum_size();
        lengths.push_back(_vertical ? m.y : m.x);
        used += lengths.back();
        const int flags = _vertical ? c->v_size_flags() : c->h_size_flags();
        if ((flags & SIZE_EXPAND) != 0) ratios += c->stretch_ratio();
    }
    // Clamped at 0, so children too long for the box start at its beginning and run past the end.
    const float extra = std::max(0.0f, room - used);
    float start = 0.0f;
    if (ratios > 0.0f) {
        // Only the gaps come off here; the callee itself subtracts the minimums of children that
        // do not expand.
        _share_among_expanding(children, lengths,
                               room - sep * static_cast<float>(children.size() - 1));
    } else if (_alignment == ALIGNMENT_CENTER) {
        start = std::floor(extra / 2);
    } else if (_alignment == ALIGNMENT_END) {
        start = extra;
    }
    float pos = start;
    for (size_t i = 0; i < children.size(); ++i) {
        // Whole-pixel edges, so rounding never opens or closes a gap between neighbours.
        const float begin = std::round(pos), end = std::round(pos + lengths[i]);
        const Rect2 cell = _vertical ? Rect2{0.0f, begin, across, end - begin}
                                     : Rect2{begin, 0.0f, end - begin, across};
        fit_child_in_rect(children[i], cell);
        // pos keeps its fraction so rounding errors do not add up: three lengths of 33.33 without
        // separation give edges 33, 67 and 100.
        pos += lengths[i] + sep;
    }
}

}  // namespace tarvik
