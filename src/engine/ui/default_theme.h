// DefaultTheme: the engine's built-in look (flat boxes, the bundled font at 10 px), so that
// every control draws sensibly before a game supplies its own theme.
#pragma once

#include <memory>

#include "engine/ui/ui_fwd.h"

namespace tarvik {

class DefaultTheme {
public:
    static constexpr const char* FONT_PATH = "assets/fonts/dejavu_sans";
    static constexpr int FONT_SIZE = 10;

    static std::shared_ptr<Theme> create();
};

}  // namespace tarvik
