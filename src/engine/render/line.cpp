/*
 * Draws its points as one polyline in a single canvas call, using the field values current at that
 * moment.
 */
#include "engine/render/line.h"

namespace tarvik {

Line::Line() = default;

void Line::bind(ClassBuilder<Line>& b) {
    b.property("points", &Line::points)
        .property("width", &Line::width)
        .property("color", &Line::color)
        .property("closed", &Line::closed);
}

void Line::_draw(Canvas& canvas) {
    canvas.draw_polyline(points, color, width, closed);
}

}  // namespace tarvik
