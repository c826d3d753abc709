// InputListener: what a node implements to see input events outside the GUI: first, before any
// control (touch controls, debug shortcuts), and last, once no control consumed the event
// (back buttons, the pause key). Marking an event handled stops it there.
#pragma once

#include "engine/input/input_event.h"

namespace tarvik {

class InputListener {
public:
    virtual ~InputListener() = default;
    /// Every event, before the GUI.
    virtual void _input(InputEvent& /*event*/) {}
    /// Events that neither the first stage nor any control consumed.
    virtual void _unhandled_input(InputEvent& /*event*/) {}
};

}  // namespace tarvik
