/*
 * Looks up the "panel" box at each draw and stores none itself.
 */
#include "engine/ui/panel.h"

namespace tarvik {

void Panel::_draw_control(Canvas& canvas) {
    theme_stylebox("panel")->draw(canvas, {{}, size()});
}

}  // namespace tarvik
