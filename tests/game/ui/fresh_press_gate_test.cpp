// The gate of a screen opening in the middle of play, fed one event after another: what it
// holds back is only what the player held down before it opened.
#include "game/ui/fresh_press_gate.h"

#include <gtest/gtest.h>

#include <vector>

#include "../../engine/ui/widget_test_events.h"

namespace tarvik {
namespace {

// The device number tells pads apart: the default 0 is the first pad, and the stick test passes 1
// for a second one.
InputEvent stick(float value, int device = 0) {
    GamepadAxisEvent e;
    e.device = device;
    e.axis = GamepadAxis::LEFT_X;
    e.value = value;
    return e;
}

struct Step {
    const char* what;
    InputEvent event;
    bool held_back;
};

// Runs the steps in order on one gate, whose answers depend on the events it was fed before, so
// reordering steps changes what is expected. A mismatch is reported with its `what` and the run
// goes on.
void play(FreshPressGate& gate, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        EXPECT_EQ(gate.holds_back(step.event), step.held_back) << step.what;
    }
}

TEST(FreshPressGate, HoldsBackOnlyRepeatsOfKeysHeldSinceBeforeItOpened) {
    FreshPressGate gate;
    play(gate, {{"right goes down in play", ui_test::key(Key::RIGHT), false},
                {"its repeats in play", ui_test::key(Key::RIGHT, true, true), false}});
    gate.open();
    // UP has no press on record, so its repeat alone counts as a key held since before the
    // opening. Letting RIGHT go passes and ends its hold, which is why its next repeats pass too.
    play(gate,
         {
             {"right still repeating", ui_test::key(Key::RIGHT, true, true), true},
             {"down pressed on the screen", ui_test::key(Key::DOWN), false},
             {"its repeats", ui_test::key(Key::DOWN, true, true), false},
             {"a repeat of a key never seen going down", ui_test::key(Key::UP, true, true), true},
             {"right let go", ui_test::key(Key::RIGHT, false), false},
             {"right pressed again", ui_test::key(Key::RIGHT), false},
             {"and repeating", ui_test::key(Key::RIGHT, true, true), false},
         });
    // The same UP repeat was held back while the gate was open, and UP was not released since.
    gate.close();
    play(gate, {{"closed, nothing is held back", ui_test::key(Key::UP, true, true), false}});
}

TEST(FreshPressGate, HoldsBackAStickHeldOverUntilItComesBackOrSwings) {
    FreshPressGate gate;
    play(gate, {{"pushed right in play", stick(0.9f), false},
                {"the other pad at rest", stick(0.1f, 1), false}});
    gate.open();
    // From 0.93 to -0.8 no middle value is fed: the change of side alone ends the hold, so 0.9
    // then passes.
    play(gate, {
                   {"still held right", stick(0.93f), true},
                   {"the other pad pushed now", stick(0.8f, 1), false},
                   {"swung left", stick(-0.8f), false},
                   {"back to the right: a new push", stick(0.9f), false},
               });
    // No close() comes first; the 0.9 just let through now counts as held over, until 0.2 ends it.
    gate.open();  // opened again while that push is held
    play(gate, {{"held from before this opening", stick(0.95f), true},
                {"back in the middle", stick(0.2f), false},
                {"pushed again", stick(0.9f), false}});
}

}  // namespace
}  // namespace tarvik
