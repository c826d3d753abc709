// Focus moving across a 3 x 3 grid of buttons by arrow keys, the gamepad's pad and stick, and
// Tab, with set neighbours taking precedence over the geometric search.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui_router.h"

namespace tarvik {
namespace {

// Press events for keys, pad buttons and stick axes are sent to a grid of nine buttons, and
// focused() reports as an index where the focus ended up. The indexes run row by row, so a step to
// the right adds 1 and a step down adds 3. Tests first give a button the focus with grab_focus(),
// because without a focused control a direction key moves nothing and is left unhandled. The
// events go through the installed default map and the attached router, so the bindings are tested
// along with the search.
InputEvent key(Key k, uint8_t modifiers = MODIFIER_NONE) {
    KeyEvent e;
    e.physical = k;
    e.key = k;
    e.modifiers = modifiers;
    e.pressed = true;
    return e;
}

InputEvent pad(GamepadButton b) {
    GamepadButtonEvent e;
    e.button = b;
    e.pressed = true;
    return e;
}

// A positive LEFT_Y means down and a negative LEFT_X means left.
InputEvent stick(GamepadAxis axis, float value) {
    GamepadAxisEvent e;
    e.axis = axis;
    e.value = value;
    return e;
}

struct FocusGrid : testing::Test {
    void SetUp() override {
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
        auto* grid = graph.root()->add_new_child<GridContainer>();
        grid->set_columns(3);
        grid->set_separation(4, 4);
        for (int i = 0; i < 9; ++i) {
            auto* b = grid->add_new_child<Button>();
            b->set_name("B" + std::to_string(i));
            // The same minimum for all nine buttons keeps the rows and columns regular, so the
            // nearest neighbour in a direction is never in doubt.
            b->set_custom_minimum_size({30, 16});
            buttons.push_back(b);
        }
    }
    /// The index of the focused button, -1 for none.
    int focused() const {
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->has_focus()) return static_cast<int>(i);
        }
        return -1;
    }
    // The event is taken by value, so the handled mark is set on this copy. A test that wants to
    // read is_handled() has to call parse_event() on its own event.
    void send(InputEvent event) { input.parse_event(event); }

    Input input;
    SceneGraph graph;
    std::vector<Button*> buttons;
};

TEST_F(FocusGrid, KeysPadAndStickMoveToTheNeighbourInTheirDirection) {
    struct Case {
        const char* name;
        int from;
        InputEvent event;
        int expected;
    };
    // Directions stop at the edges, while Tab follows the tree order and wraps: right from 2 stays
    // at 2, but Tab from 2 goes on to 3 in the next row.
    const Case cases[] = {
        {"right key", 0, key(Key::RIGHT), 1},
        {"down key", 0, key(Key::DOWN), 3},
        {"left key from the middle", 4, key(Key::LEFT), 3},
        {"up key from the middle", 4, key(Key::UP), 1},
        {"right at the right edge stays", 2, key(Key::RIGHT), 2},
        {"up at the top stays", 1, key(Key::UP), 1},
        {"down at the bottom stays", 7, key(Key::DOWN), 7},
        {"pad right", 3, pad(GamepadButton::DPAD_RIGHT), 4},
        {"pad down", 5, pad(GamepadButton::DPAD_DOWN), 8},
        {"pad left", 8, pad(GamepadButton::DPAD_LEFT), 7},
        {"pad up", 6, pad(GamepadButton::DPAD_UP), 3},
        {"stick down", 1, stick(GamepadAxis::LEFT_Y, 0.9f), 4},
        {"stick left", 1, stick(GamepadAxis::LEFT_X, -0.9f), 0},
        {"tab goes on in tree order", 2, key(Key::TAB), 3},
        {"tab wraps around", 8, key(Key::TAB), 0},
        {"shift tab goes back", 0, key(Key::TAB, MODIFIER_SHIFT), 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sticks back to rest, so that each push is a fresh press.
        send(stick(GamepadAxis::LEFT_X, 0.0f));
        send(stick(GamepadAxis::LEFT_Y, 0.0f));
        // An assertion rather than an expectation, since a failed start would make the index
        // checked below meaningless.
        ASSERT_TRUE(buttons[c.from]->grab_focus());
        InputEvent e = c.event;
        send(e);
        EXPECT_EQ(focused(), c.expected);
    }
}

TEST_F(FocusGrid, SetNeighbourWinsOverTheGeometricSearch) {
    // The search alone would move from 0 to 1; the set neighbour sends the focus across the grid
    // to 8.
    buttons[0]->set_focus_neighbor(Control::FOCUS_RIGHT, buttons[8]);
    buttons[0]->grab_focus();
    send(key(Key::RIGHT));
    EXPECT_EQ(focused(), 8);
    // Controls that take no keyboard focus are skipped by the search.
    buttons[7]->set_focus_mode(Control::FOCUS_NONE);
    buttons[5]->set_focus_mode(Control::FOCUS_CLICK);
    send(key(Key::LEFT));
    // From 8 the search to the left passes over 7 and lands on 6. Further down, the way from 2 to
    // 8 passes over 5 in the same manner.
    EXPECT_EQ(focused(), 6);
    buttons[2]->grab_focus();
    send(key(Key::DOWN));
    EXPECT_EQ(focused(), 8);
}

TEST_F(FocusGrid, FocusSignalsComeInOrderAndHidingDropsTheFocus) {
    std::vector<std::string> log;
    for (Button* b : buttons) {
        b->focus_entered.connect([&log, b] { log.push_back("in " + b->name()); });
        b->focus_exited.connect([&log, b] { log.push_back("out " + b->name()); });
    }
    buttons[0]->grab_focus();
    send(key(Key::RIGHT));
    // The old button's exit comes before the new one's entry, so at no point do two buttons count
    // as focused.
    EXPECT_EQ(log, (std::vector<std::string>{"in B0", "out B0", "in B1"}));
    buttons[1]->hide();
    // Hiding the focused button drops the focus altogether; it is not passed on to a neighbour.
    EXPECT_EQ(focused(), -1);
    EXPECT_EQ(log.back(), "out B1");
    // A hidden control cannot take the focus.
    EXPECT_FALSE(buttons[1]->grab_focus());
}

TEST_F(FocusGrid, NavigationWithoutFocusLeavesTheEventToTheGame) {
    InputEvent e = key(Key::DOWN);
    input.parse_event(e);
    EXPECT_FALSE(e.is_handled());
    buttons[4]->grab_focus();
    InputEvent again = key(Key::DOWN);
    input.parse_event(again);
    // With button 4 focused there is a neighbour below to move to, so the router consumes the same
    // key it left alone before.
    EXPECT_TRUE(again.is_handled());
}

}  // namespace
}  // namespace tarvik
