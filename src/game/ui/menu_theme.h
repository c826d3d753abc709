// MenuTheme: puts the interface theme on a menu scene's root, so every control below it reads
// the menus' looks; a missing theme leaves the engine's own.
#pragma once

#include "engine/ui/ui_fwd.h"

namespace tarvik {

class MenuTheme {
public:
    MenuTheme() = delete;
    static void apply(Control* root);
};

}  // namespace tarvik
