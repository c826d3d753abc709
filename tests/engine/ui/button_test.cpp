// Buttons pressed by pointer, finger and ui_accept; toggle buttons and exclusive groups; the
// silent refresh that emits nothing.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button_group.h"
#include "engine/ui/check_button.h"
#include "engine/ui/gui_router.h"
#include "widget_test_events.h"

namespace tarvik {
namespace {

using namespace ui_test;

// Buttons are driven through the full input path: events passed to send() go into the Input, and
// the router attached in SetUp() hands them to the control under the pointer or to the focused
// one. Buttons made by add() write a line to one shared log whenever they emit, so comparing the
// log checks which signals came and in what order. Tests with several stages clear the log between
// them. The input is declared before the graph and is therefore destroyed after it.
struct Buttons : testing::Test {
    void SetUp() override {
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
    }
    Button* add(Vector2 at, std::string name) {
        auto* b = graph.root()->add_new_child<Button>(name);
        b->set_position(at);
        // With this size a button placed at {10, 10} spans x 10 to 50 and y 10 to 30, so {20, 20}
        // hits it and {200, 200} misses.
        b->set_size({40, 20});
        // The name is captured by value because the parameter is gone by the time a signal fires.
        b->pressed.connect([this, name] { log.push_back("pressed " + name); });
        b->toggled.connect(
            [this, name](bool on) { log.push_back(std::string(on ? "on " : "off ") + name); });
        return b;
    }
    void send(InputEvent e) { input.parse_event(e); }

    Input input;
    SceneGraph graph;
    std::vector<std::string> log;
};

TEST_F(Buttons, PressOnReleaseInsideByMouseFingerOrAccept) {
    Button* b = add({10, 10}, "A");
    send(mouse({20, 20}, true));
    EXPECT_TRUE(b->is_drawn_pressed());
    EXPECT_TRUE(log.empty());  // not before the release
    send(mouse({20, 20}, false));
    EXPECT_EQ(log, std::vector<std::string>{"pressed A"});
    EXPECT_TRUE(b->has_focus());  // a click focuses

    log.clear();
    send(mouse({20, 20}, true));
    send(mouse({200, 200}, false));  // released elsewhere: no press
    EXPECT_TRUE(log.empty());

    send(touch({15, 15}, true));
    send(touch({15, 15}, false));
    // The accept key carries no position; it reaches A because A still holds the focus it took
    // earlier.
    send(key(Key::ENTER));
    send(key(Key::ENTER, false));
    EXPECT_EQ(log, (std::vector<std::string>{"pressed A", "pressed A"}));

    log.clear();
    b->set_disabled(true);
    send(mouse({20, 20}, true));
    send(mouse({20, 20}, false));
    send(key(Key::ENTER));
    EXPECT_TRUE(log.empty());
}

TEST_F(Buttons, HoverFollowsTheMouseAndPicksTheHoverBox) {
    Button* a = add({0, 0}, "A");
    Button* b = add({50, 0}, "B");
    std::vector<std::string> hover;
    a->mouse_entered.connect([&hover] { hover.push_back("enter A"); });
    a->mouse_exited.connect([&hover] { hover.push_back("exit A"); });
    MouseMotionEvent motion;
    motion.position = {10, 10};
    send(motion);
    EXPECT_TRUE(a->is_hovered());
    // The pointer goes straight from A (x 0 to 40) to B (x 50 to 90) with no stop in the gap, and
    // A must still get its exit.
    motion.position = {60, 10};
    send(motion);
    EXPECT_FALSE(a->is_hovered());
    EXPECT_TRUE(b->is_hovered());
    EXPECT_EQ(hover, (std::vector<std::string>{"enter A", "exit A"}));
}

TEST_F(Buttons, ExclusiveGroupKeepsOneDown) {
    auto group = std::make_shared<ButtonGroup>();
    Button* left = add({0, 0}, "L");
    Button* right = add({50, 0}, "R");
    left->set_button_group(group);
    right->set_button_group(group);
    // Joining a group turns toggle mode on; nothing here sets it directly.
    EXPECT_TRUE(left->is_toggle_mode());

    left->press();
    right->press();
    left->press();
    left->press();  // already down: stays down, nothing happens
    // The button that gives way emits its "off" before the new one's "on", and it emits no
    // "pressed". The fourth press adds no line.
    EXPECT_EQ(log, (std::vector<std::string>{"on L", "pressed L", "off L", "on R", "pressed R",
                                             "off R", "on L", "pressed L"}));
    EXPECT_EQ(group->pressed_button(), left);

    log.clear();
    // The silent setter still keeps the group exclusive: it releases the left button and moves the
    // group's record to the right one, all without a signal.
    right->set_pressed_no_signal(true);  // a refresh from stored state
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(left->is_pressed());
    EXPECT_EQ(group->pressed_button(), right);

    // With this set, pressing the button that is down releases it, so the group may end with none
    // pressed.
    group->allow_unpress = true;
    right->press();
    EXPECT_EQ(group->pressed_button(), nullptr);
}

TEST_F(Buttons, FreedMemberLeavesItsGroup) {
    auto group = std::make_shared<ButtonGroup>();
    Button* a = add({0, 0}, "A");
    Button* b = add({50, 0}, "B");
    a->set_button_group(group);
    b->set_button_group(group);
    graph.root()->remove_child(b);  // freed here
    // The group lists raw pointers, so a freed button left in the list would dangle at the next
    // press.
    EXPECT_EQ(group->buttons(), std::vector<Button*>{a});
    a->press();
    EXPECT_EQ(group->pressed_button(), a);
}

TEST_F(Buttons, CheckButtonTogglesAndAsksRoomForItsBox) {
    auto* check = graph.root()->add_new_child<CheckButton>("UI_OPT");
    std::vector<bool> states;
    check->toggled.connect([&states](bool on) { states.push_back(on); });
    check->press();
    check->press();
    check->set_pressed_no_signal(true);
    // Two presses give on, then off. The silent set that follows turns the button on without a
    // third entry.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->is_pressed());
    // The same text is measured in a plain button, so the extra width can only come from the check
    // box.
    Button plain("UI_OPT");
    EXPECT_GT(check->combined_minimum_size().x, plain.combined_minimum_size().x);
}

}  // namespace
}  // namespace tarvik
