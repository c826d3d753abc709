/*
 * Derives the four margins from the safe-area insets on entering the tree and again at each
 * resize; where the insets are 0, base_margin alone remains.
 */
#include "game/ui/safe_area_margin.h"

#include <cmath>

#include "game/ui/safe_area.h"

namespace tarvik {

SafeAreaMargin::SafeAreaMargin() {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void SafeAreaMargin::bind(ClassBuilder<SafeAreaMargin>& b) {
    b.property("base_margin", &SafeAreaMargin::base_margin);
}

void SafeAreaMargin::_ready() {
    update_margins();
    // The view's size reaches a full-rect control as its own resize.
    resized.connect([this] { update_margins(); }, this);
}

void SafeAreaMargin::update_margins() {
    const SafeAreaInsets insets = SafeArea::insets(this);
    // Fractions are dropped to give whole pixels: an inset of 10.7 with base 8 makes 18.
    const auto side = [this](float inset) {
        return base_margin + static_cast<int>(std::floor(inset));
    };
    set_margins(side(insets.left), side(insets.top), side(insets.right), side(insets.bottom));
}

}  // namespace tarvik
