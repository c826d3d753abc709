/*
 * Builds a complete Theme in code, with a default font and size first and then colours, constants
 * and style boxes filed under control type names. Controls find these entries by item name and
 * type, trying their own class and then its bases, so an entry for a base class also serves the
 * classes derived from it. Two local helpers make the boxes and fill in the set of looks a button
 * needs. Each call to create returns a new theme that shares no boxes with an earlier one.
 */
#include "engine/ui/default_theme.h"

#include "engine/resource/resource_loader.h"
#include "engine/text/font.h"
#include "engine/text/font_format.h"
#include "engine/ui/theme.h"

namespace tarvik {

namespace {

// Makes a new box each time, so a caller can go on to change its own, as the focus boxes do,
// without altering another entry. Border and margin are the same on all four sides.
std::shared_ptr<StyleBox> box(Color fill, Color border, int border_width, float margin) {
    auto b = std::make_shared<StyleBox>();
    b->bg_color = fill;
    b->border_color = border;
    b->set_border_width_all(border_width);
    b->set_content_margin_all(margin);
    return b;
}

// Every state has border width 1 and margin 4, so going from one state to another changes colours
// but not the space the box asks for.
void add_button_looks(Theme& t, const char* type) {
    const Color border = Color::rgba8(90, 90, 100);
    t.set_stylebox("normal", type, box(Color::rgba8(50, 50, 60), border, 1, 4));
    t.set_stylebox("hover", type, box(Color::rgba8(70, 70, 84), border, 1, 4));
    t.set_stylebox("pressed", type, box(Color::rgba8(30, 30, 38), border, 1, 4));
    t.set_stylebox("hover_pressed", type, box(Color::rgba8(40, 40, 50), border, 1, 4));
    t.set_stylebox("disabled", type, box(Color::rgba8(40, 40, 44), Color::rgba8(60, 60, 64), 1, 4));
    auto focus = box(Color{}, Color::rgba8(240, 200, 80), 1, 4);
    // With the centre off, the box is just a frame, and the fill colour passed above has no
    // effect.
    focus->draw_center = false;
    t.set_stylebox("focus", type, focus);
    t.set_color("font_color", type, Color::rgba8(230, 230, 230));
    t.set_color("font_hover_color", type, Color::rgba8(255, 255, 255));
    t.set_color("font_pressed_color", type, Color::rgba8(200, 200, 200));
    t.set_color("font_hover_pressed_color", type, Color::rgba8(255, 255, 255));
    t.set_color("font_focus_color", type, Color::rgba8(255, 255, 255));
    t.set_color("font_disabled_color", type, Color::rgba8(120, 120, 120));
    t.set_constant("h_separation", type, 4);
}

}  // namespace

std::shared_ptr<Theme> DefaultTheme::create() {
    auto t = std::make_shared<Theme>();
    // Installed before the load below, so that the font format is in place when the loader needs
    // it.
    FontFormat::install();
    t->set_default_font(ResourceLoader::load_as<Font>(FONT_PATH));
    // Must stay above 0, because theme_font_size treats a general size of 0 or less as unset.
    t->set_default_font_size(FONT_SIZE);

    t->set_color("font_color", "Label", Color::rgba8(230, 230, 230));
    t->set_color("font_outline_color", "Label", Color(0, 0, 0, 1));
    // Alpha 0 makes the shadow invisible until a theme or an override supplies a colour with some
    // alpha.
    t->set_color("font_shadow_color", "Label", Color(0, 0, 0, 0));

    // Classes derived from Button reach these entries through the class walk and need to add just
    // what differs.
    add_button_looks(*t, "Button");
    t->set_constant("check_size", "CheckButton", 8);
    t->set_color("check_color", "CheckButton", Color::rgba8(240, 200, 80));

    t->set_stylebox("panel", "Panel",
                    box(Color::rgba8(30, 30, 36), Color::rgba8(80, 80, 90), 1, 4));
    t->set_stylebox("panel", "PanelContainer",
                    box(Color::rgba8(30, 30, 36), Color::rgba8(80, 80, 90), 1, 4));
    t->set_constant("separation", "BoxContainer", 4);
    // GridContainer reads both names; without them theme_constant would give 0 and the cells would
    // touch.
    t->set_constant("h_separation", "GridContainer", 4);
    t->set_constant("v_separation", "GridContainer", 4);
    t->set_color("scroll_bar_color", "ScrollContainer", Color::rgba8(150, 150, 160));

    t->set_stylebox("slider", "Slider",
                    box(Color::rgba8(20, 20, 24), Color::rgba8(80, 80, 90), 1, 0));
    // The border colour is irrelevant at width 0, and the zero margin adds no space around the
    // content.
    t->set_stylebox("grabber_area", "Slider", box(Color::rgba8(200, 160, 60), Color{}, 0, 0));
    t->set_stylebox("grabber", "Slider", box(Color::rgba8(230, 230, 230), Color{}, 0, 0));
    auto slider_focus = box(Color{}, Color::rgba8(240, 200, 80), 1, 0);
    slider_focus->draw_center = false;
    t->set_stylebox("focus", "Slider", slider_focus);
    t->set_constant("grabber_width", "Slider", 4);

    t->set_stylebox("panel", "OptionPopup",
                    box(Color::rgba8(24, 24, 30), Color::rgba8(120, 120, 130), 1, 2));
    t->set_stylebox("item_selected", "OptionPopup", box(Color::rgba8(90, 70, 30), Color{}, 0, 2));
    t->set_color("font_color", "OptionPopup", Color::rgba8(230, 230, 230));

    t->set_stylebox("normal", "LineEdit",
                    box(Color::rgba8(16, 16, 20), Color::rgba8(90, 90, 100), 1, 3));
    t->set_stylebox("read_only", "LineEdit",
                    box(Color::rgba8(30, 30, 34), Color::rgba8(60, 60, 64), 1, 3));
    // The margin of 3 matches the normal and read_only boxes, so all three ask for the same space
    // around the text.
    auto edit_focus = box(Color{}, Color::rgba8(240, 200, 80), 1, 3);
    edit_focus->draw_center = false;
    t->set_stylebox("focus", "LineEdit", edit_focus);
    t->set_color("font_color", "LineEdit", Color::rgba8(240, 240, 240));
    t->set_color("font_placeholder_color", "LineEdit", Color::rgba8(120, 120, 120));
    t->set_color("caret_color", "LineEdit", Color::rgba8(240, 240, 240));
    t->set_constant("minimum_character_width", "LineEdit", 4);
    return t;
}

}  // namespace tarvik
