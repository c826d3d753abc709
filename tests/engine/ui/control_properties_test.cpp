// Controls set up by name, as scene files do: anchors, offsets and the pointer and focus modes.
#include <gtest/gtest.h>

#include "engine/ui/control.h"

namespace tarvik {
namespace {

TEST(ControlProperties, AnchorsOffsetsAndModesBySceneName) {
    Control parent;
    parent.set_size({200, 100});
    auto* c = parent.add_new_child<Control>();
    EXPECT_TRUE(c->set("anchor_left", Variant(0.5)));
    EXPECT_TRUE(c->set("anchor_right", Variant(1.0)));
    EXPECT_TRUE(c->set("offset_top", Variant(10.0)));
    EXPECT_TRUE(c->set("offset_bottom", Variant(30.0)));
    EXPECT_TRUE(c->set("offset_right", Variant(-5.0)));
    EXPECT_EQ(c->rect(), Rect2(100, 10, 95, 20));
    EXPECT_TRUE(c->set("mouse_filter", Variant(2)));
    EXPECT_EQ(c->mouse_filter(), Control::MOUSE_FILTER_IGNORE);
    EXPECT_TRUE(c->set("focus_mode", Variant(99)));  // out of range: the nearest mode
    EXPECT_EQ(c->focus_mode(), Control::FOCUS_ALL);
}

}  // namespace
}  // namespace tarvik
