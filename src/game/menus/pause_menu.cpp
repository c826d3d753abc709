#include "game/menus/pause_menu.h"

#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "game/core/role.h"
#include "game/menus/options_menu.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/ui/menu_ui.h"
#include "game/ui/run_actions.h"

namespace tarvik {

namespace {
constexpr const char* QUIT_KEY = "UI_QUIT_TO_MENU";
constexpr const char* LEAVE_KEY = "NET_LEAVE";
constexpr float OPTIONS_VEIL_ALPHA = 0.94f;
}  // namespace

void PauseMenu::_build() {
    column()->add_child(MenuUi::headline("UI_PAUSE"));
    add_button(
        "UI_RESUME", [this] { resume(); }, MenuUi::icon(MenuUi::ICON_PLAY), true);
    _restart = add_button(
        "UI_RESTART", [this] { RunActions::restart(this); }, MenuUi::icon(MenuUi::ICON_RETRY));
    _options_button = add_button(
        "UI_OPTIONS", [this] { _open_options(); }, MenuUi::icon(MenuUi::ICON_GEAR));
    _quit = add_button(
        QUIT_KEY, [this] { RunActions::quit_to_menu(this); }, MenuUi::icon(MenuUi::ICON_HOME));
    auto page = std::make_unique<OptionsMenu>();
    page->set_name("Options");
    // The page spans the screen and has no background of its own: over the HUD, which the
    // pause only dims, its frame would mingle with the lives and the weapon box. It brings a
    // veil of its own that hides them, first among its children so it lies behind the rest.
    auto veil = std::make_unique<Panel>();
    veil->set_name("Veil");
    auto fill = std::make_shared<StyleBox>();
    fill->bg_color = Color(dim_color.r, dim_color.g, dim_color.b, OPTIONS_VEIL_ALPHA);
    veil->add_theme_stylebox_override("panel", fill);
    veil->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    veil->set_mouse_filter(MOUSE_FILTER_IGNORE);
    page->add_child(std::move(veil));
    OptionsMenu* options = add_child(std::move(page));
    options->hide();
    options->closed.connect([this] { _options_closed(); }, this);
    _options = options;
}

Button* PauseMenu::button(const char* key) const {
    for (const auto& child : column()->children()) {
        auto* b = dynamic_cast<Button*>(child.get());
        if (b != nullptr && b->text() == key) return b;
    }
    if (_quit && (std::string(key) == QUIT_KEY || std::string(key) == LEAVE_KEY)) {
        return _quit.get();
    }
    return nullptr;
}

void PauseMenu::present() {
    const bool online = Role::of(this).is_online();
    if (Button* restart = _restart.get()) restart->set_visible(!online);
    if (Button* quit = _quit.get()) quit->set_text(online ? LEAVE_KEY : QUIT_KEY);
    panel()->show();
    OverlayScreen::present();
}

void PauseMenu::dismiss() {
    if (OptionsMenu* options = _options.get(); options && options->is_visible()) {
        options->close();
    }
    OverlayScreen::dismiss();
}

void PauseMenu::resume() {
    if (GameState* state = Services::of(this).game_state()) state->set_paused(false);
}

void PauseMenu::_open_options() {
    OptionsMenu* options = _options.get();
    if (options == nullptr) return;
    panel()->hide();
    options->open();
}

void PauseMenu::_options_closed() {
    // A dismiss closes the page too; the panel only comes back while the menu stays.
    if (!is_visible()) return;
    panel()->show();
    MenuUi::focus_quietly(_options_button.get());
}

void PauseMenu::_unhandled_input(InputEvent& event) {
    if (!is_visible_in_tree() || event.is_handled()) return;
    if (OptionsMenu* options = _options.get(); options && options->is_visible()) return;
    if (!MenuUi::is_back_event(this, event)) return;
    event.set_handled();
    MenuUi::play_back(this);
    resume();
}

}  // namespace tarvik
