#include "engine/platform/view_layout.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(ViewLayout, ViewFollowsTheWindowAndScalesByWholeFactors) {
    struct Case {
        int window_w, window_h;
        ViewLayout expected;
    };
    const Case cases[] = {
        {480, 270, {480, 270, 1.0f, 0, 0, 480, 270}},
        {1920, 1080, {480, 270, 4.0f, 0, 0, 1920, 1080}},
        // Wider than 16:9: the view widens, the height stays 270.
        {2560, 1080, {640, 270, 4.0f, 0, 0, 2560, 1080}},
        // Narrower than 16:9 (16:10): the view stays 480 wide, bars above and below.
        {1920, 1200, {480, 270, 4.0f, 0, 60, 1920, 1080}},
        // Between whole factors: the largest whole one, centred.
        {1366, 768, {480, 270, 2.0f, 203, 114, 960, 540}},
        // Smaller than the view: shrunk by a fraction rather than cut.
        {240, 135, {480, 270, 0.5f, 0, 0, 240, 135}},
        // Degenerate sizes do not divide by zero.
        {0, 0, {480, 270, 1.0f / 480.0f, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window_w << "x" << c.window_h);
        const ViewLayout layout = ViewLayout::for_window(c.window_w, c.window_h);
        EXPECT_EQ(layout.view_width, c.expected.view_width);
        EXPECT_EQ(layout.view_height, c.expected.view_height);
        EXPECT_FLOAT_EQ(layout.scale, c.expected.scale);
        EXPECT_EQ(layout.dest_x, c.expected.dest_x);
        EXPECT_EQ(layout.dest_y, c.expected.dest_y);
        EXPECT_EQ(layout.dest_width, c.expected.dest_width);
        EXPECT_EQ(layout.dest_height, c.expected.dest_height);
    }
}

TEST(ViewLayout, WindowPositionsMapIntoTheView) {
    const ViewLayout layout = ViewLayout::for_window(1366, 768);
    EXPECT_EQ(layout.window_to_view({203.0f, 114.0f}), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(layout.window_to_view({203.0f + 960.0f, 114.0f + 540.0f}), (Vector2{480.0f, 270.0f}));
    EXPECT_LT(layout.window_to_view({0.0f, 0.0f}).x, 0.0f);  // on the bar
}

}  // namespace
}  // namespace tarvik
