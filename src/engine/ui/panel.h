// Panel: a control that draws the theme's "panel" box over its rectangle; it places nothing.
#pragma once

#include "engine/ui/control.h"

namespace tarvik {

class Panel : public Control {
    TARVIK_CLASS(Panel, Control)

public:
    void _draw_control(Canvas& canvas) override;
};

}  // namespace tarvik
