// PanelContainer: the theme's "panel" box, with its children filling the box's content area.
#pragma once

#include "engine/ui/container.h"

namespace tarvik {

class PanelContainer : public Container {
    TARVIK_CLASS(PanelContainer, Container)

public:
    PanelContainer();

    Vector2 _minimum_size() override;
    void _sort_children() override;
    void _draw_control(Canvas& canvas) override;
};

}  // namespace tarvik
