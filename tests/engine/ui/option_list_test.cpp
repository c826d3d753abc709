// The option list's popup driven by keyboard and gamepad, and by pointer and finger.
#include "engine/ui/option_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/option_popup.h"
#include "widget_test_events.h"

namespace tarvik {
namespace {

using namespace ui_test;

// A press without a release; the list and its popup act on the press alone.
InputEvent pad(GamepadButton b) {
    GamepadButtonEvent e;
    e.button = b;
    e.pressed = true;
    return e;
}

// The list starts focused, so the first key or button already reaches it. Items are numbered from
// 0 in the order they are added, and those numbers are what the signal records in chosen.
struct OptionListTest : testing::Test {
    void SetUp() override {
        DefaultInputMap::install(input);
        GuiRouter::of(graph).attach(input);
        list = graph.root()->add_new_child<OptionList>();
        list->set_position({20, 20});
        list->set_size({80, 18});
        list->set_auto_translate(false);
        for (const char* name : {"System", "Français", "English"}) list->add_item(name);
        list->item_selected.connect([this](int i) { chosen.push_back(i); });
        list->grab_focus();
    }
    void send(InputEvent e) {
        // Works on a copy, so the events stored in the case tables stay unmarked.
        input.parse_event(e);
        graph.step_physics(1);  // closed popups are freed at the end of the frame
    }
    Input input;
    SceneGraph graph;
    OptionList* list = nullptr;
    std::vector<int> chosen;
};

TEST_F(OptionListTest, KeyboardAndGamepadOpenMoveChooseAndCancel) {
    struct Case {
        const char* name;
        std::vector<InputEvent> events;
        std::vector<int> chosen;
        int selected;
    };
    // Each case starts with entry 0 selected, and the popup opens with the highlight there. Two
    // DOWN presses bring it to 2, and a third leaves it at 2 without wrapping round to 0.
    const Case cases[] = {
        {"accept opens, down twice, accept chooses",
         {key(Key::ENTER), key(Key::DOWN), key(Key::DOWN), key(Key::ENTER)},
         {2},
         2},
        {"the highlight stops at the last entry",
         {key(Key::ENTER), key(Key::DOWN), key(Key::DOWN), key(Key::DOWN), key(Key::ENTER)},
         {2},
         2},
        {"cancel closes without a choice",
         {key(Key::ENTER), key(Key::UP), key(Key::ESCAPE)},
         {},
         0},
        {"gamepad face buttons and pad",
         {pad(GamepadButton::SOUTH), pad(GamepadButton::DPAD_DOWN), pad(GamepadButton::SOUTH)},
         {1},
         1},
        {"choosing the current entry still reports it", {key(Key::ENTER), key(Key::ENTER)}, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->select(0);
        // Cleared after select, so only what the events themselves cause is counted.
        chosen.clear();
        for (const InputEvent& e : c.events) send(e);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(list->selected(), c.selected);
        // Also what the next case relies on: the popup closed and the focus on the list, ready for
        // the opening press.
        EXPECT_FALSE(list->is_popup_open());
        EXPECT_TRUE(list->has_focus());  // back on the list after closing
    }
}

TEST_F(OptionListTest, WhileOpenNavigationStaysInThePopup) {
    send(key(Key::ENTER));
    ASSERT_TRUE(list->is_popup_open());
    EXPECT_TRUE(list->popup()->has_focus());
    InputEvent tab = key(Key::TAB);
    // Parsed without send, so that the handled mark can be read from the event.
    input.parse_event(tab);
    EXPECT_TRUE(tab.is_handled());
    EXPECT_TRUE(list->popup()->has_focus());
}

TEST_F(OptionListTest, PointerAndFingerChooseAndAPressOutsideCloses) {
    // The list covers 20..100 by 20..38, so this point is inside it.
    send(mouse({30, 25}, true));
    send(mouse({30, 25}, false));
    ASSERT_TRUE(list->is_popup_open());
    OptionPopup* popup = list->popup();
    const Rect2 r = popup->screen_rect();
    const float row = popup->item_height();
    // Two whole rows and a half put the point midway down the third row, which is entry 2. The
    // place is worked out before the choice, because the popup is closed and freed by it and its
    // pointer must not be used afterwards.
    const Vector2 third{r.position.x + 10, r.position.y + 2 + row * 2.5f};
    send(touch(third, true));
    send(touch(third, false));
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(list->is_popup_open());

    // The keyboard can open the popup again because closing gave the focus back to the list.
    send(key(Key::ENTER));
    ASSERT_TRUE(list->is_popup_open());
    InputEvent outside = mouse({400, 250}, true);
    // No frame is stepped here, so the popup must count as closed at once, before it is freed.
    input.parse_event(outside);
    EXPECT_TRUE(outside.is_handled());  // the press closes the popup and goes no further
    EXPECT_FALSE(list->is_popup_open());
    // Still the one earlier choice: closing by a press outside reports nothing.
    EXPECT_EQ(chosen, std::vector<int>{2});
}

}  // namespace
}  // namespace tarvik
