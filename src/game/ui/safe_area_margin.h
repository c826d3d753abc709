// SafeAreaMargin: a margin container over its whole parent whose margins keep its content
// inside the display's safe area (notches, rounded corners), plus a base margin on every side.
// Every page and overlay puts its content in one.
#pragma once

#include "engine/object/object.h"
#include "engine/ui/margin_container.h"

namespace tarvik {

class SafeAreaMargin : public MarginContainer {
    TARVIK_CLASS(SafeAreaMargin, MarginContainer)

public:
    SafeAreaMargin();
    static void bind(ClassBuilder<SafeAreaMargin>& b);

    /// Whole pixels added to each side's inset.
    int base_margin = 8;

    /// Sets the four margins from the insets now.
    void update_margins();

protected:
    void _ready() override;
};

}  // namespace tarvik
