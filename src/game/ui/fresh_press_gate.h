// FreshPressGate: what a screen that opens in the middle of play puts before its controls, so
// that only a press begun after it opened acts on it. A key held down since before keeps sending
// repeats, and a stick held over keeps sending small moves past its dead zone; both would move
// the focus of a screen the player has not seen yet. The gate learns what is held from every
// event, open or not, and while open holds back the repeats of keys not pressed since it opened
// and the moves of a stick not let go of since. Releases always pass.
#pragma once

#include <map>
#include <set>
#include <utility>

#include "engine/input/input.h"
#include "engine/input/input_event.h"

namespace tarvik {

class FreshPressGate {
public:
    /// A stick pushed further than this is held: the interface actions' dead zone.
    static constexpr float STICK_HELD = Input::DEFAULT_DEAD_ZONE;

    /// From now on, what was held before counts as stale until it is let go of.
    void open();
    void close() { _open = false; }

    /// Follows the event; true when it comes from something held since before the gate opened
    /// and must not reach the screen.
    bool holds_back(const InputEvent& event);

private:
    /// A stick's axis on a pad, pushed to one side (-1 or 1).
    using StickSide = std::pair<std::pair<int, int>, int>;

    bool _key(const KeyEvent& key);
    bool _axis(const GamepadAxisEvent& axis);

    bool _open = false;
    /// Keys that went down while open: their repeats are the player's, on this screen.
    std::set<int> _fresh_keys;
    /// The last value of every stick axis seen, by pad and axis.
    std::map<std::pair<int, int>, float> _axes;
    /// Sticks held to a side since before the gate opened.
    std::set<StickSide> _stale_sticks;
};

}  // namespace tarvik
