// Controls set up by name, as scene files do: anchors, offsets, the pointer and focus modes, and
// a turn around the pivot that drawing and hit-testing both follow.
#include <gtest/gtest.h>

#include "engine/core/math.h"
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

TEST(ControlProperties, ARotationTurnsTheControlAroundItsPivot) {
    Control parent;
    parent.set_size({200, 100});
    auto* c = parent.add_new_child<Control>();
    c->set_position({50, 20});
    c->set_size({40, 10});
    c->set_pivot_offset({20, 5});
    EXPECT_TRUE(c->set("rotation", Variant(math::PI / 2.0)));
    EXPECT_FLOAT_EQ(c->rotation(), math::PI / 2.0f);
    EXPECT_EQ(c->rect(), Rect2(50, 20, 40, 10)) << "the layout places the unturned rectangle";

    // A quarter turn clockwise about the centre (70, 25): the left end of the bar points up.
    const Transform2D xf = c->control_transform();
    const auto expect_near = [](Vector2 got, Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4) << "x";
        EXPECT_NEAR(got.y, want.y, 1e-4) << "y";
    };
    expect_near(xf.xform({20, 5}), {70, 25});
    expect_near(xf.xform({0, 5}), {70, 5});
    expect_near(xf.xform({40, 5}), {70, 45});
    expect_near(xf.xform({20, 0}), {75, 25});

    // Scale first, then the turn; no turn leaves the plain scale.
    c->set_scale({2, 1});
    expect_near(c->control_transform().xform({0, 5}), {70, -15});
    c->set_rotation(0.0f);
    EXPECT_EQ(c->control_transform().xform({0, 5}), Vector2(30, 25));
}

}  // namespace
}  // namespace tarvik
