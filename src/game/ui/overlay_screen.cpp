/*
 * Builds a veil and, above it, a centred panel with a column, then lets the derived class fill
 * that column through `_build`. present() and dismiss() open and close the press gate together
 * with the visibility, while _input() feeds that gate.
 */
#include "game/ui/overlay_screen.h"

#include <utility>

#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "game/ui/safe_area_margin.h"

namespace tarvik {

namespace {
constexpr float OVERLAY_BUTTON_WIDTH = 180.0f;
}

OverlayScreen::OverlayScreen() {
    set_process_mode(ProcessMode::ALWAYS);
    // The overlay itself stops the mouse; the veil and the centring container ignore it.
    set_mouse_filter(MOUSE_FILTER_STOP);
}

void OverlayScreen::bind(ClassBuilder<OverlayScreen>& b) {
    b.property("dim_color", &OverlayScreen::dim_color)
        .property("panel_min_size", &OverlayScreen::panel_min_size);
}

void OverlayScreen::_ready() {
    set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    auto* veil = add_new_child<Panel>();
    veil->set_name("Dim");
    auto fill = std::make_shared<StyleBox>();
    // The colour is copied into the style here, so a later change to dim_color does not reach the
    // veil.
    fill->bg_color = dim_color;
    veil->add_theme_stylebox_override("panel", fill);
    veil->set_anchors_and_offsets_preset(PRESET_FULL_RECT);
    veil->set_mouse_filter(MOUSE_FILTER_IGNORE);

    auto* margin = add_new_child<SafeAreaMargin>();
    auto* center = margin->add_new_child<CenterContainer>();
    center->set_mouse_filter(MOUSE_FILTER_IGNORE);
    auto* panel = center->add_new_child<PanelContainer>();
    panel->set_name("Panel");
    panel->set_custom_minimum_size(panel_min_size);
    _panel = panel;
    auto* column = panel->add_new_child<VBoxContainer>();
    column->set_name("Column");
    column->set_separation(5);
    _column = column;

    hide();
    // Runs last because add_button() needs the column, which exists only from this point on.
    _build();
}

void OverlayScreen::present() {
    // The gate opens before the overlay shows and takes the focus, so input already under way is
    // judged from the start.
    _fresh.open();
    show();
    MenuUi::focus_quietly(MenuUi::first_focusable(_column.get()));
}

void OverlayScreen::dismiss() {
    _fresh.close();
    hide();
}

void OverlayScreen::_input(InputEvent& event) {
    // The gate is asked first on purpose: with the operands swapped, the short circuit would keep
    // events from it while the overlay is hidden, and it could not know what was already held.
    if (_fresh.holds_back(event) && is_visible_in_tree()) event.set_handled();
}

Button* OverlayScreen::add_button(const std::string& key, MenuUi::Callback on_press,
                                  std::shared_ptr<Texture> icon, bool primary) {
    // Null before _ready() has made the column, so callers must check the result if they may run
    // that early.
    if (!_column) return nullptr;
    auto button = MenuUi::button(key, std::move(on_press), OVERLAY_BUTTON_WIDTH, true,
                                 std::move(icon), primary);
    button->set_h_size_flags(SIZE_SHRINK_CENTER);
    return _column->add_child(std::move(button));
}

}  // namespace tarvik
