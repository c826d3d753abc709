/*
 * Gives a root the shared theme only when it has none, so repeated calls change nothing; the
 * format is installed before the load.
 */
#include "game/ui/menu_theme.h"

#include "engine/resource/resource_loader.h"
#include "engine/ui/control.h"
#include "engine/ui/theme.h"
#include "engine/ui/theme_format.h"
#include "game/ui/menu_paths.h"

namespace tarvik {

void MenuTheme::apply(Control* root) {
    if (root == nullptr || root->theme()) return;
    ThemeFormat::install();
    if (auto theme = ResourceLoader::load_as<Theme>(MenuPaths::THEME)) root->set_theme(theme);
}

}  // namespace tarvik
