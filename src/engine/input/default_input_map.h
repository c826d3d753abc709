// DefaultInputMap: the actions the game reads and their default bindings on the keyboard
// (arrows or WASD to move, with the action keys near each hand) and on a standard gamepad.
#pragma once

#include "engine/input/input_fwd.h"

namespace tarvik {

class DefaultInputMap {
public:
    /// Dead zone of the movement actions, which a stick drives.
    static constexpr float MOVE_DEAD_ZONE = 0.25f;

    /// Adds every action missing from `input` with its default bindings; actions already
    /// there keep theirs.
    static void install(Input& input);
};

}  // namespace tarvik
