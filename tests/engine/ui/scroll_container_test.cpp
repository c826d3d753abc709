// The scroll area: its offset stays within the content, and the wheel, a dragging finger and
// the focus moving to a hidden descendant scroll it.
#include "engine/ui/scroll_container.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/v_box_container.h"
#include "widget_test_events.h"

namespace tarvik {
namespace {

using namespace ui_test;

struct ScrollTest : testing::Test {
    void SetUp() override {
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
        scroll = graph.root()->add_new_child<ScrollContainer>();
        scroll->set_position({0, 0});
        scroll->set_size({100, 50});
        auto* column = scroll->add_new_child<VBoxContainer>();
        column->set_separation(0);
        for (int i = 0; i < 10; ++i) {
            auto* b = column->add_new_child<Button>();
            b->set_custom_minimum_size({0, 20});
            rows.push_back(b);
        }
    }
    void send(InputEvent e) { input.parse_event(e); }
    Input input;
    SceneGraph graph;
    ScrollContainer* scroll = nullptr;
    std::vector<Button*> rows;
};

TEST_F(ScrollTest, OffsetIsClampedToTheContent) {
    EXPECT_EQ(scroll->max_scroll(), 150.0f);
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{40, 40}, {-10, 0}, {500, 150}, {12.4f, 12}};
    for (const Case& c : cases) {
        scroll->set_scroll_vertical(c.set);
        EXPECT_EQ(scroll->scroll_vertical(), c.expected);
        EXPECT_EQ(rows[0]->screen_rect().position.y, -c.expected);
    }
    EXPECT_EQ(rows[0]->size().x, 100.0f);  // the content is as wide as the area
}

TEST_F(ScrollTest, WheelOverAButtonAndFingerDragScroll) {
    send(mouse({10, 10}, true, MouseButton::WHEEL_DOWN));
    EXPECT_EQ(scroll->scroll_vertical(), scroll->wheel_step);
    send(mouse({10, 10}, true, MouseButton::WHEEL_UP));
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);
    std::vector<int> pressed;
    rows[0]->pressed.connect([&pressed] { pressed.push_back(0); });
    send(touch({10, 10}, true, 1));
    send(drag({10, 5}, {0, -5}, 1));
    send(drag({10, 5}, {0, -25}, 1));
    EXPECT_EQ(scroll->scroll_vertical(), 30.0f);
    send(touch({10, 5}, false, 1));
    EXPECT_TRUE(pressed.empty());  // a drag that scrolled presses nothing
    EXPECT_FALSE(rows[0]->is_drawn_pressed());
}

TEST_F(ScrollTest, FocusMovingOutOfViewScrollsItIn) {
    rows[1]->grab_focus();
    EXPECT_EQ(scroll->scroll_vertical(), 0.0f);  // already visible
    rows[5]->grab_focus();
    EXPECT_EQ(scroll->scroll_vertical(), 70.0f);  // its bottom at the area's bottom
    rows[2]->grab_focus();
    EXPECT_EQ(scroll->scroll_vertical(), 40.0f);  // its top at the area's top
    scroll->follow_focus = false;
    rows[9]->grab_focus();
    EXPECT_EQ(scroll->scroll_vertical(), 40.0f);
}

TEST_F(ScrollTest, ClickOnARowScrolledOutOfTheAreaMissesIt) {
    scroll->set_scroll_vertical(20);
    std::vector<int> pressed;
    rows[0]->pressed.connect([&pressed] { pressed.push_back(0); });
    // Row 0 now spans y -20..0, outside the clipped area: a click above the area hits nothing.
    send(mouse({10, -5}, true));
    send(mouse({10, -5}, false));
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
}  // namespace tarvik
