/*
 * Entering the tree builds the widgets through `_build`; opening and closing then reuse them. The
 * frame's back button and an unhandled back event both end in close(), so sound, last work, hiding
 * and signal keep one order.
 */
#include "game/ui/menu_page.h"

#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "game/ui/menu_ui.h"
#include "game/ui/safe_area_margin.h"

namespace tarvik {

MenuPage::MenuPage() {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
}

void MenuPage::_ready() {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    _build();
}

void MenuPage::open() {
    show();
    _on_open();
    Control* target = default_focus.get();
    // A set default_focus is taken as it stands; the tree is searched only without one, after
    // _on_open() has had its chance to change what can be focused.
    MenuUi::focus_quietly(target != nullptr ? target : MenuUi::first_focusable(this));
}

void MenuPage::close() {
    if (!is_visible()) return;
    MenuUi::play_back(this);
    _on_close();
    hide();
    // Emitted last, so listeners find the page already hidden.
    closed.emit();
}

VBoxContainer* MenuPage::make_frame(const std::string& title_key) {
    auto* margin = add_new_child<SafeAreaMargin>();
    margin->set_name("Frame");
    auto* column = margin->add_new_child<VBoxContainer>();
    column->set_separation(6);

    auto* top = column->add_new_child<HBoxContainer>();
    top->set_name("TopRow");
    top->set_separation(4);
    Button* back = top->add_child(MenuUi::back_button([this] { close(); }));
    back->set_name("Back");
    auto* header = top->add_new_child<PanelContainer>();
    header->set_name("Header");
    header->set_theme_type_variation(MenuUi::HEADER_PANEL);
    header->set_h_size_flags(SIZE_SHRINK_BEGIN);
    // Size 0 leaves the font size to the theme.
    Label* title = header->add_child(MenuUi::label(title_key, 0, MenuUi::CREAM, HALIGN_LEFT));
    title->set_name("Title");

    auto* content = column->add_new_child<VBoxContainer>();
    content->set_name("Content");
    content->set_separation(4);
    content->set_v_size_flags(SIZE_EXPAND_FILL);
    return content;
}

void MenuPage::_unhandled_input(InputEvent& event) {
    // A closed page stays attached, so without the visibility test it would swallow back events
    // meant for others.
    if (!is_visible_in_tree() || !MenuUi::is_back_event(this, event)) return;
    event.set_handled();
    close();
}

}  // namespace tarvik
