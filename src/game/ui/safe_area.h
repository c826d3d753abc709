// SafeArea: the display's safe-area insets in view pixels and, as a node, a control that keeps
// its own rectangle inside them, again whenever the view changes size. A scene places one as the
// container of whatever must stay clear of notches; `debug_insets` lets a notched layout be tried
// on any device.
#pragma once

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/platform/platform.h"
#include "engine/ui/control.h"

namespace tarvik {

class SafeArea : public Control {
    TARVIK_CLASS(SafeArea, Control)

public:
    SafeArea();
    static void bind(ClassBuilder<SafeArea>& b);

    /// Pixels added to each inset.
    float margin = 4.0f;
    /// Extra insets (left, top, right, bottom) added to the real ones.
    Rect2 debug_insets;

    /// The insets (left, top, right, bottom) in view pixels; all 0 except on mobile builds.
    static SafeAreaInsets insets(const Node* context);

    /// Moves each edge inward by the ceiling of its inset, debug inset and margin.
    void update_rect();

protected:
    void _ready() override;
};

}  // namespace tarvik
