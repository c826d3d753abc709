// MarginContainer: its children fill it less the theme constants margin_left, margin_top,
// margin_right and margin_bottom.
#pragma once

#include "engine/ui/container.h"

namespace tarvik {

class MarginContainer : public Container {
    TARVIK_CLASS(MarginContainer, Container)

public:
    /// Shorthand for the four margin constant overrides.
    void set_margins(int left, int top, int right, int bottom);
    void set_margin_all(int pixels) { set_margins(pixels, pixels, pixels, pixels); }

    Vector2 _minimum_size() override;
    void _sort_children() override;

private:
    Rect2 _inner();
};

}  // namespace tarvik
