// PauseMenu: the overlay over a paused level: resume, restart (alone only), the options page and
// the way out. Every way it closes (its button, a back press, the pause key, a scene change)
// ends in dismiss(), so the options page inside it is always closed with it.
#pragma once

#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "game/menus/options_menu.h"
#include "game/ui/overlay_screen.h"

namespace tarvik {

class PauseMenu : public OverlayScreen {
    TARVIK_CLASS(PauseMenu, OverlayScreen)

public:
    PauseMenu() = default;

    void present() override;
    /// Closes the options page first when it is open, then hides.
    void dismiss() override;
    /// Unpauses the game; the overlays close this menu when the notice of it arrives.
    void resume();

    OptionsMenu* options_page() const { return _options.get(); }
    Button* button(const char* key) const;

    void _unhandled_input(InputEvent& event) override;

protected:
    void _build() override;

private:
    void _open_options();
    void _options_closed();

    Ref<OptionsMenu> _options;
    Ref<Button> _restart;
    Ref<Button> _options_button;
    Ref<Button> _quit;
};

}  // namespace tarvik
