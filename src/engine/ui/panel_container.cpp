/*
 * Asks for the largest child minimum plus the box's margins, then takes the same margins off when
 * placing children, which all share one rectangle.
 */
#include "engine/ui/panel_container.h"

#include <algorithm>

namespace tarvik {

PanelContainer::PanelContainer() {
    set_mouse_filter(MOUSE_FILTER_STOP);
}

Vector2 PanelContainer::_minimum_size() {
    Vector2 most;
    for (Control* c : _sorted_children()) {
        const Vector2 m = c->combined_minimum_size();
        // Children overlap, so each axis takes its maximum: 30x10 and 20x40 need 30x40.
        most = {std::max(most.x, m.x), std::max(most.y, m.y)};
    }
    return most + theme_stylebox("panel")->minimum_size();
}

void PanelContainer::_sort_children() {
    const Rect2 inner = theme_stylebox("panel")->content_rect({{}, size()});
    for (Control* c : _sorted_children()) fit_child_in_rect(c, inner);
}

void PanelContainer::_draw_control(Canvas& canvas) {
    theme_stylebox("panel")->draw(canvas, {{}, size()});
}

}  // namespace tarvik
