/*
 * Supplies the steps a container's sort can share: choosing the children that take room, and
 * fitting a child into its slot axis by axis before storing the result as its layout rectangle.
 */
#include "engine/ui/container.h"

#include <cmath>

namespace tarvik {

namespace {

/// One axis of fit_child_in_rect: begin and extent inside [begin, begin + room).
void fit_axis(int flags, float min, float begin, float room, float& out_begin, float& out_size) {
    if ((flags & Control::SIZE_FILL) != 0) {
        out_begin = begin;
        out_size = room;
        return;
    }
    // A child larger than its slot is cut to it. Centring 40 in a room of 101 begins at floor(61 /
    // 2) = 30.
    out_size = std::min(min, room);
    if ((flags & Control::SIZE_SHRINK_CENTER) != 0) {
        out_begin = begin + std::floor((room - out_size) / 2);
    } else if ((flags & Control::SIZE_SHRINK_END) != 0) {
        out_begin = begin + room - out_size;
    } else {
        out_begin = begin;
    }
}

}  // namespace

Container::Container() {
    set_mouse_filter(MOUSE_FILTER_PASS);
}

void Container::fit_child_in_rect(Control* child, const Rect2& rect) {
    const Vector2 min = child->combined_minimum_size();
    Vector2 pos, size;
    fit_axis(child->h_size_flags(), min.x, rect.position.x, rect.size.x, pos.x, size.x);
    fit_axis(child->v_size_flags(), min.y, rect.position.y, rect.size.y, pos.y, size.y);
    // Edges are rounded, not the size, so neighbouring slots still meet: 10.4 to 30.8 becomes 10
    // to 31.
    const Vector2 begin{std::round(pos.x), std::round(pos.y)};
    const Vector2 end{std::round(pos.x + size.x), std::round(pos.y + size.y)};
    child->_set_layout_rect({begin, end - begin});
}

std::vector<Control*> Container::_sorted_children() const {
    std::vector<Control*> out;
    for (size_t i = 0; i < child_count(); ++i) {
        auto* c = dynamic_cast<Control*>(child(i));
        if (c != nullptr && c->is_visible() && !c->is_layout_free()) out.push_back(c);
    }
    return out;
}

}  // namespace tarvik
