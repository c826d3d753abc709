// FocusSearch: where the focus goes when no neighbour is set: the nearest focusable control in
// the pressed direction by screen rectangles, or the next one in tree order for Tab.
#pragma once

#include <vector>

#include "engine/ui/control.h"

namespace tarvik {

class FocusSearch {
public:
    /// The candidate beyond `from` in `direction` with the smallest gap along it, preferring
    /// controls that share `from`'s row (or column); ties go to the nearer centre, then to tree
    /// order. Null when nothing lies that way.
    static Control* nearest(const std::vector<Control*>& candidates, Control* from,
                            Control::FocusDirection direction);
    /// The candidate after (or before) `from` in the list, wrapping around.
    static Control* in_tree_order(const std::vector<Control*>& candidates, Control* from,
                                  bool forward);
};

}  // namespace tarvik
