/*
 * Fills the button column of the main menu and switches between the home view and its pages. The
 * parts are looked up by node name on each use, and a missing one gives null, which the code here
 * mostly skips over. `open_page()` notes the focused control in `_return_focus` and hides home;
 * the page's `closed` signal runs `_show_home()`, which brings both back. Play and the bench leave
 * the menu for another scene.
 */
#include "game/menus/main_menu.h"

#include "engine/resource/resource_loader.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "game/data/level_data.h"
#include "game/menus/level_catalog.h"
#include "game/services/audio_manager.h"
#include "game/services/game_state.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/ui/menu_page.h"
#include "game/ui/menu_paths.h"
#include "game/ui/menu_theme.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

namespace {
// The pages the menu can open, by node name.
constexpr const char* PAGE_NAMES[] = {"LevelSelect", "CoopLobby", "Options", "Credits"};
constexpr int HINT_FONT_SIZE = 8;
}  // namespace

MainMenu::MainMenu() {
    // The root is stretched over the full area in `_ready()`, so it must not take the mouse
    // itself.
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void MainMenu::bind(ClassBuilder<MainMenu>& b) {
    b.property("music_key", &MainMenu::music_key).property("button_width", &MainMenu::button_width);
}

Control* MainMenu::home() const {
    return dynamic_cast<Control*>(find_child("Home"));
}

VBoxContainer* MainMenu::buttons() const {
    return dynamic_cast<VBoxContainer*>(find_child("Buttons"));
}

MenuPage* MainMenu::page(const char* name) const {
    return dynamic_cast<MenuPage*>(find_child(name));
}

Button* MainMenu::button(const std::string& key) const {
    const VBoxContainer* column = buttons();
    if (column == nullptr) return nullptr;
    for (const auto& child : column->children()) {
        auto* b = dynamic_cast<Button*>(child.get());
        // Compares with the key itself, so a lookup works only while `text()` holds the key given
        // to `MenuUi::button()` and not a translated caption.
        if (b != nullptr && b->text() == key) return b;
    }
    return nullptr;
}

void MainMenu::_ready() {
    MenuTheme::apply(this);
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_music(music_key);
    if (auto* hint = dynamic_cast<Label*>(find_child("Hint"))) {
        hint->add_theme_color_override("font_color", MenuUi::DIM_COLOR);
        hint->add_theme_font_size_override("font_size", HINT_FONT_SIZE);
    }

    _add_button("UI_PLAY", MenuUi::ICON_PLAY, &MainMenu::_play_pressed, true);
    // The mission map and the co-op lobby arrive as the scene's pages "LevelSelect" and
    // "CoopLobby"; while the scene holds neither, these two rows stay out of the column.
    _add_page_button("UI_LEVEL_SELECT", MenuUi::ICON_FLAG, "LevelSelect");
    _add_page_button("UI_COOP", MenuUi::ICON_PAD, "CoopLobby");
    _add_page_button("UI_OPTIONS", MenuUi::ICON_GEAR, "Options");
    _add_page_button("UI_CREDITS", MenuUi::ICON_SCROLL, "Credits");
    // The bench is offered in every build, once its scene is packaged.
    if (ResourceLoader::exists(MenuPaths::BENCH)) {
        _add_button("UI_BENCH", MenuUi::ICON_PAD, &MainMenu::_bench);
    }
    if (MenuUi::can_quit_app()) _add_button("UI_QUIT", MenuUi::ICON_QUIT, &MainMenu::_quit);

    for (const char* name : PAGE_NAMES) {
        if (MenuPage* p = page(name)) {
            // Pages start hidden, and the `closed` signal is the way back to the home view.
            p->hide();
            p->closed.connect([this] { _show_home(); }, this);
        }
    }
    // Chosen before the deferred `_show_home()` runs, so the first focus goes to Play.
    _return_focus = button("UI_PLAY");
    // Once the scene has finished starting, so Play takes the focus without the move sound.
    graph()->call_deferred([this] { _show_home(); }, this);
}

void MainMenu::_add_button(const std::string& key, const char* icon, void (MainMenu::*action)(),
                           bool primary) {
    VBoxContainer* column = buttons();
    if (column == nullptr) return;
    auto b = MenuUi::button(
        key, [this, action] { (this->*action)(); }, button_width, true, MenuUi::icon(icon),
        primary);
    b->set_h_size_flags(SIZE_SHRINK_CENTER);
    column->add_child(std::move(b));
}

void MainMenu::_add_page_button(const std::string& key, const char* icon, const char* name) {
    VBoxContainer* column = buttons();
    if (column == nullptr || page(name) == nullptr) return;
    // The lambda keeps only the pointer `name`, so the text must outlive the button; the calls in
    // `_ready()` pass string literals.
    auto b = MenuUi::button(
        key, [this, name] { open_page(name); }, button_width, true, MenuUi::icon(icon));
    b->set_h_size_flags(SIZE_SHRINK_CENTER);
    column->add_child(std::move(b));
}

void MainMenu::open_page(const char* name) {
    MenuPage* target = page(name);
    Control* home_screen = home();
    // A hidden home means that a page is already open, so a second one is refused and
    // `_return_focus` is not overwritten.
    if (target == nullptr || (home_screen != nullptr && !home_screen->is_visible())) return;
    GuiRouter* r = router();
    // Read before home is hidden, while the button that opened the page can still hold the focus.
    _return_focus = r != nullptr ? r->focus_owner() : nullptr;
    if (home_screen != nullptr) home_screen->hide();
    target->open();
}

void MainMenu::_show_home() {
    if (Control* home_screen = home()) home_screen->show();
    Control* target = _return_focus.get();
    // The noted control may be gone or hidden, or none was noted; the first focusable entry of the
    // column then takes its place.
    if (target == nullptr || !target->is_visible_in_tree())
        target = MenuUi::first_focusable(buttons());
    MenuUi::focus_quietly(target);
}

bool MainMenu::play() {
    const auto target = LevelCatalog::furthest_unlocked(this);
    // With no level to play nothing starts and the caller gets false; otherwise the result of
    // `start_new_run()` is passed on.
    if (!target) return false;
    return LevelCatalog::start_new_run(this, *target);
}

void MainMenu::_bench() {
    // The new game is set up before the scene change is asked for, so the bench does not start on
    // the state of an earlier run.
    if (GameState* state = Services::of(this).game_state()) state->new_game();
    if (SceneLoader* loader = Services::of(this).scene_loader()) {
        loader->change_scene(MenuPaths::BENCH);
    }
}

void MainMenu::_quit() {
    graph()->quit(0);
}

}  // namespace tarvik
