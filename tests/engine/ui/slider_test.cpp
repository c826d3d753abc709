// Slider values: snapping to steps inside the range, keyboard steps, the pointer, and the
// silent set that a refresh uses.
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/gui_router.h"
#include "widget_test_events.h"

namespace tarvik {
namespace {

using namespace ui_test;

TEST(SliderSteps, ValuesSnapToTheNearestStepInsideTheRange) {
    struct Case {
        double min, max, step, set, expected;
    };
    // Steps count from the minimum. With a step of 0.05, 0.47 is 9.4 steps and goes to 0.45, while
    // 0.48 is 9.6 steps and goes to 0.5. For 0..10 by 3 the maximum is not on a step, so even 10
    // gives 9. A step of 0 means no snapping, and 0.0 / 0.0, which is not a number, ends at the
    // minimum.
    const Case cases[] = {
        {0, 1, 0.05, 0.45, 0.45},   {0, 1, 0.05, 0.47, 0.45},   {0, 1, 0.05, 0.48, 0.5},
        {0, 1, 0.05, -3, 0},        {0, 1, 0.05, 7, 1},         {0.6, 1.6, 0.1, 1.0, 1.0},
        {0.6, 1.6, 0.1, 1.64, 1.6}, {0.6, 1.6, 0.1, 0.61, 0.6}, {0, 10, 3, 9.9, 9},
        {0, 10, 3, 10, 9},          {0, 1, 0, 0.123, 0.123},    {0, 1, 0.5, 0.0 / 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Slider slider;
        slider.set_range(c.min, c.max, c.step);
        slider.set_value_no_signal(c.set);
        // Compared with a tolerance, since most multiples of 0.05 have no exact binary value.
        EXPECT_NEAR(slider.value(), c.expected, 1e-9);
    }
}

struct SliderInput : testing::Test {
    void SetUp() override {
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
        slider = graph.root()->add_new_child<Slider>();
        slider->set_position({10, 10});
        slider->set_size({100, 16});
        slider->set_range(0, 1, 0.05);
        slider->value_changed.connect([this](double v) { changes.push_back(v); });
    }
    void send(InputEvent e) { input.parse_event(e); }
    Input input;
    SceneGraph graph;
    Slider* slider = nullptr;
    std::vector<double> changes;
};

TEST_F(SliderInput, KeysStepAndStopAtTheEnds) {
    // Two steps below the end, so the third RIGHT press is the one that finds no room.
    slider->set_value_no_signal(0.9);
    EXPECT_TRUE(changes.empty());
    slider->grab_focus();
    struct Case {
        InputEvent event;
        double expected;
        bool handled;
    };
    // Run in order on one slider: each case starts from the value the one before it left.
    const Case cases[] = {
        {key(Key::RIGHT), 0.95, true},
        {key(Key::RIGHT, true, true), 1.0, true},  // held-key repeats step too
        {key(Key::RIGHT), 1.0, true},              // at the end: no change, still consumed
        {key(Key::LEFT), 0.95, true},
        {key(Key::DOWN), 0.95, true},  // moves the focus, not the value
    };
    for (const Case& c : cases) {
        InputEvent e = c.event;
        input.parse_event(e);
        EXPECT_NEAR(slider->value(), c.expected, 1e-9);
        EXPECT_EQ(e.is_handled(), c.handled);
    }
    // The three are 0.95, 1.0 and 0.95; RIGHT at the end and DOWN add none. The ASSERT also guards
    // the index below.
    ASSERT_EQ(changes.size(), 3u);  // one signal per change
    EXPECT_NEAR(changes[1], 1.0, 1e-9);
}

TEST_F(SliderInput, PointerSetsAndDragsTheValue) {
    // The slider starts at x 10 and is 100 wide, so 25 pixels in is a quarter of the range.
    send(mouse({10 + 25, 15}, true));
    EXPECT_NEAR(slider->value(), 0.25, 1e-9);
    MouseMotionEvent motion;
    motion.position = {10 + 200, 15};  // dragged past the end, still held
    send(motion);
    EXPECT_NEAR(slider->value(), 1.0, 1e-9);
    // Let go well beyond the slider's right edge at 110, and the drag must still end.
    send(mouse({10 + 200, 15}, false));
    // Would give 0.5 if the slider were still being dragged.
    motion.position = {10 + 50, 15};  // released: moving no longer drags
    send(motion);
    EXPECT_NEAR(slider->value(), 1.0, 1e-9);
}

}  // namespace
}  // namespace tarvik
