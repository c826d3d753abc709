/*
 * Gives each child its minimum size, centred on its own, so several children overlap.
 */
#include "engine/ui/center_container.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

Vector2 CenterContainer::_minimum_size() {
    Vector2 most;
    for (Control* c : _sorted_children()) {
        const Vector2 m = c->combined_minimum_size();
        most = {std::max(most.x, m.x), std::max(most.y, m.y)};
    }
    return most;
}

void CenterContainer::_sort_children() {
    const Vector2 own = size();
    for (Control* c : _sorted_children()) {
        const Vector2 m = c->combined_minimum_size();
        // Floored to whole pixels: 20 in 101 starts at 40. A child larger than the container gets
        // a negative start.
        const Vector2 at{std::floor((own.x - m.x) / 2), std::floor((own.y - m.y) / 2)};
        c->_set_layout_rect({at, m});
    }
}

}  // namespace tarvik
