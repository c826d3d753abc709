// UiDump: a one-line account of what a graph's user interface shows, for tests that watch a
// running program from outside (the browser test reads it from the page's console). Each
// visible control that says something is listed in tree order, with the focused one marked:
//   Button "Play"*; Button "Options"; CheckButton "Vibration" on; Slider "" 0.8; Label "..."
#pragma once

#include <string>

#include "engine/scene/scene_fwd.h"

namespace tarvik {

class UiDump {
public:
    /// The controls under `root` that are visible in the tree and not faded out, joined
    /// by "; ".
    static std::string describe(Node* root);
};

}  // namespace tarvik
