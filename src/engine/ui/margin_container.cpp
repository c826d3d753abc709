/*
 * Margins live as theme constants, which _minimum_size adds around the largest child and _inner
 * takes off the container's size to get the rectangle that _sort_children gives to its children.
 */
#include "engine/ui/margin_container.h"

#include <algorithm>

namespace tarvik {

void MarginContainer::set_margins(int left, int top, int right, int bottom) {
    add_theme_constant_override("margin_left", left);
    add_theme_constant_override("margin_top", top);
    add_theme_constant_override("margin_right", right);
    add_theme_constant_override("margin_bottom", bottom);
}

Rect2 MarginContainer::_inner() {
    const float l = static_cast<float>(theme_constant("margin_left"));
    const float t = static_cast<float>(theme_constant("margin_top"));
    const float r = static_cast<float>(theme_constant("margin_right"));
    const float b = static_cast<float>(theme_constant("margin_bottom"));
    const Vector2 own = size();
    // A size of 100 by 50 with margins of 10 at the sides and 5 above and below leaves 80 by 40 at
    // (10, 5). Margins larger than the container give a size of 0, not a negative one.
    return {{l, t}, {std::max(0.0f, own.x - l - r), std::max(0.0f, own.y - t - b)}};
}

Vector2 MarginContainer::_minimum_size() {
    Vector2 most;
    for (Control* c : _sorted_children()) {
        const Vector2 m = c->combined_minimum_size();
        // Children share one rectangle, so each axis takes its own maximum: 40x10 and 20x30 need
        // 40x30.
        most = {std::max(most.x, m.x), std::max(most.y, m.y)};
    }
    return most +
           Vector2{
               static_cast<float>(theme_constant("margin_left") + theme_constant("margin_right")),
               static_cast<float>(theme_constant("margin_top") + theme_constant("margin_bottom"))};
}

void MarginContainer::_sort_children() {
    const Rect2 inner = _inner();
    for (Control* c : _sorted_children()) fit_child_in_rect(c, inner);
}

}  // namespace tarvik
