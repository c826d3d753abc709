/*
 * Shows a list of texts and lets a pointer or the menu actions move one highlight, kept in
 * _highlight. Measuring, hit testing and drawing share item_height() and the same theme boxes, so
 * a row is hit exactly where it is drawn. Input ends in chosen, sent with the entry's index, or in
 * hide(), and closed is sent from the visibility change. Choosing does not hide the popup here;
 * that is up to whoever listens to chosen.
 */
#include "engine/ui/option_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/text/font.h"
#include "engine/ui/text_layout.h"

namespace tarvik {

OptionPopup::OptionPopup() {
    set_focus_mode(FOCUS_ALL);
}

void OptionPopup::set_items(std::vector<std::string> texts) {
    _items = std::move(texts);
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
    // order. A highlight of 5 becomes 2 when only three entries remain.
    _highlight = std::clamp(_highlight, 0, std::max(0, static_cast<int>(_items.size()) - 1));
    queue_layout();
}

void OptionPopup::set_highlighted(int index) {
    if (_items.empty()) return;
    _highlight = std::clamp(index, 0, static_cast<int>(_items.size()) - 1);
}

float OptionPopup::item_height() {
    const auto font = theme_font("font");
    const float text = font ? font->line_height(theme_font_size("font_size")) : 0.0f;
    // The highlight box's margins count for every row, highlighted or not, so all rows are equally
    // high and moving the highlight shifts no text.
    return text + theme_stylebox("item_selected")->minimum_size().y;
}

int OptionPopup::item_at(Vector2 local) {
    const Rect2 content = theme_stylebox("panel")->content_rect({{}, size()});
    if (!content.has_point(local)) return -1;
    // has_point has already ruled out points above the content, so the quotient is not negative.
    // With content starting at y 4 and rows 12 high, y 30 gives 26 / 12, which truncates to row 2.
    const auto index = static_cast<int>((local.y - content.position.y) / item_height());
    // Space below the last row belongs to no entry.
    return index < static_cast<int>(_items.size()) ? index : -1;
}

Vector2 OptionPopup::_minimum_size() {
    const auto font = theme_font("font");
    const int size = theme_font_size("font_size");
    float widest = 0.0f;
    for (const std::string& item : _items) {
        if (font) widest = std::max(widest, TextLayout::width_of(*font, size, item));
    }
    const Vector2 item_margins = theme_stylebox("item_selected")->minimum_size();
    return Vector2{widest + item_margins.x, item_height() * static_cast<float>(_items.size())} +
           theme_stylebox("panel")->minimum_size();
}

bool OptionPopup::_is_any(const InputEvent& event,
                          std::initializer_list<const char*> actions) const {
    const Input* map = input();
    if (map == nullptr) return false;
    return std::any_of(actions.begin(), actions.end(), [&](const char* action) {
        // has_action comes first, so an action the input map lacks counts as no match.
        return map->has_action(action) && map->is_action_event(event, action);
    });
}

void OptionPopup::_gui_input(InputEvent& event) {
    const bool pointer_press = (event.is<MouseButtonEvent>() &&
                                event.as<MouseButtonEvent>()->button == MouseButton::LEFT) ||
                               event.is<TouchEvent>();
    if (pointer_press || event.is<MouseMotionEvent>() || event.is<DragEvent>()) {
        const int at = item_at(event.position());
        if (at >= 0) set_highlighted(at);
        // The press only highlights; the choice waits for the release, so a finger can slide to
        // another entry first. Releasing off the rows chooses nothing.
        if (pointer_press && event.is_released() && at >= 0) chosen.emit(at);
        event.set_handled();
        return;
    }
    const Input* map = input();
    if (map == nullptr) return;
    if (map->has_action("ui_down") && map->is_action_pressed_event(event, "ui_down", true)) {
        // set_highlighted clamps, so the highlight stops at either end and does not wrap.
        set_highlighted(_highlight + 1);
    } else if (map->has_action("ui_up") && map->is_action_pressed_event(event, "ui_up", true)) {
        set_highlighted(_highlight - 1);
    } else if (map->has_action("ui_accept") && map->is_action_pressed_event(event, "ui_accept")) {
        if (!_items.empty()) chosen.emit(_highlight);
    } else if ((map->has_action("ui_cancel") && map->is_action_pressed_event(event, "ui_cancel")) ||
               (map->has_action("ui_back") && map->is_action_pressed_event(event, "ui_back"))) {
        // Cancelling sends closed without chosen.
        hide();
    } else if (!_is_any(event, {"ui_up", "ui_down", "ui_left", "ui_right", "ui_accept", "ui_cancel",
                                "ui_back", "ui_focus_next", "ui_focus_prev"})) {
        return;  // not the list's business: the game may have it
    }
    // The list is modal: navigation never leaves it while it is open.
    event.set_handled();
}

void OptionPopup::_draw_control(Canvas& canvas) {
    const Rect2 box{{}, size()};
    theme_stylebox("panel")->draw(canvas, box);
    const auto font = theme_font("font");
    if (!font) return;
    const Rect2 content = theme_stylebox("panel")->content_rect(box);
    const auto selected = theme_stylebox("item_selected");
    TextStyle style;
    style.size = theme_font_size("font_size");
    style.color = theme_color("font_color");
    const float h = item_height();
    for (size_t i = 0; i < _items.size(); ++i) {
        const Rect2 row{content.position.x, content.position.y + h * static_cast<float>(i),
                        content.size.x, h};
        if (static_cast<int>(i) == _highlight) selected->draw(canvas, row);
        const Rect2 text = selected->content_rect(row);
        // The text is placed by its baseline, hence the ascent added to the row's top.
        canvas.draw_string(*font, {text.position.x, text.position.y + font->ascent(style.size)},
                           _items[i], style);
    }
}

void OptionPopup::_visibility_changed() {
    Control::_visibility_changed();
    if (!is_visible()) closed.emit();
}

}  // namespace tarvik
