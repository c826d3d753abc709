// FrameBands: darkens the strips of a wide screen outside the shared camera frame. In a co-op
// room the frame is as wide as the narrowest player's view, so a wider view sees more of the
// level than the partner does; the bands mark what lies beyond the shared frame. Without a
// camera frame, or with one as wide as the view, the bands have no width.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/ui/control.h"

namespace tarvik {

class FrameBands : public Control {
    TARVIK_CLASS(FrameBands, Control)

public:
    FrameBands();
    static void bind(ClassBuilder<FrameBands>& b);

    Color band_color{0.0f, 0.0f, 0.0f, 0.6f};
    Color edge_color{0.95f, 0.91f, 0.81f, 0.25f};

    /// Whole pixels of the left and right bands, as of the last frame.
    int left_width() const { return _left; }
    int right_width() const { return _right; }

    /// Measures the bands against the frame's rectangle on screen now.
    void update_widths();

protected:
    void _ready() override;
    void _process(double delta) override;
    void _draw_control(Canvas& canvas) override;

private:
    int _left = 0;
    int _right = 0;
};

}  // namespace tarvik
