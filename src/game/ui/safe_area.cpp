#include "game/ui/safe_area.h"

#include <cmath>

namespace tarvik {

SafeArea::SafeArea() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void SafeArea::bind(ClassBuilder<SafeArea>& b) {
    b.property("margin", &SafeArea::margin).property("debug_insets", &SafeArea::debug_insets);
}

SafeAreaInsets SafeArea::insets(const Node* /*context*/) {
    if (!Platform::is_mobile()) return {};
    // The platform reports them in view pixels already; a negative one means nothing.
    SafeAreaInsets insets = Platform::safe_area_insets();
    insets.left = std::fmax(insets.left, 0.0f);
    insets.top = std::fmax(insets.top, 0.0f);
    insets.right = std::fmax(insets.right, 0.0f);
    insets.bottom = std::fmax(insets.bottom, 0.0f);
    return insets;
}

void SafeArea::_ready() {
    update_rect();
    // A window resized or a device turned reaches this full-rect control as its own resize,
    // and a turn moves the insets to other edges: they are read again each time.
    resized.connect([this] { update_rect(); }, this);
}

void SafeArea::update_rect() {
    const SafeAreaInsets real = insets(this);
    // Rect2 carries the four debug insets as (left, top) and (right, bottom).
    const float left = std::ceil(real.left + debug_insets.position.x + margin);
    const float top = std::ceil(real.top + debug_insets.position.y + margin);
    const float right = std::ceil(real.right + debug_insets.size.x + margin);
    const float bottom = std::ceil(real.bottom + debug_insets.size.y + margin);
    set_anchors_preset(PRESET_FULL_RECT);
    set_offset(SIDE_LEFT, left);
    set_offset(SIDE_TOP, top);
    set_offset(SIDE_RIGHT, -right);
    set_offset(SIDE_BOTTOM, -bottom);
}

}  // namespace tarvik
