// Container: a control that places its children itself, ignoring their anchors. Hidden
// children and nodes that are not controls take no room.
#pragma once

#include <vector>

#include "engine/ui/control.h"

namespace tarvik {

class Container : public Control {
    TARVIK_CLASS(Container, Control)

public:
    Container();

    /// Places `child` in `rect` by its size flags: filling it, or at its minimum size at the
    /// start, centre or end. Edges land on whole pixels.
    static void fit_child_in_rect(Control* child, const Rect2& rect);

    bool _is_container() const override { return true; }

protected:
    /// The visible control children, in order.
    std::vector<Control*> _sorted_children() const;
};

}  // namespace tarvik
