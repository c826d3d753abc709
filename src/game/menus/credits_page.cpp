/*
 * Joins the credit texts into one label inside a scroll container and moves that container a
 * little each frame. Opening the page reads the files again and starts from the top. Two numbers
 * drive the motion: _position, the exact offset the automatic scroll has reached, and _wait, the
 * seconds left of a pause begun by hand input. _input sets _wait, and _process counts it down
 * before it moves the text again.
 */
#include "game/menus/credits_page.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/v_box_container.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

namespace {

// Inner whitespace stays. Text made of whitespace alone gives an empty string, so find_last_not_of
// below always finds a character.
std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

CreditsPage::CreditsPage() = default;

void CreditsPage::bind(ClassBuilder<CreditsPage>& b) {
    b.property("credit_files", &CreditsPage::credit_files)
        .property("scroll_speed", &CreditsPage::scroll_speed)
        .property("manual_pause", &CreditsPage::manual_pause)
        .property("manual_step", &CreditsPage::manual_step);
}

void CreditsPage::_build() {
    VBoxContainer* content = make_frame(TITLE_KEY);
    auto* panel = content->add_new_child<PanelContainer>();
    panel->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* scroll = panel->add_new_child<ScrollContainer>();
    scroll->set_name("Scroll");
    scroll->set_v_size_flags(SIZE_EXPAND_FILL);
    _scroll = scroll;
    Label* text = scroll->add_child(MenuUi::value_label("", 0, Color(0, 0, 0, 0), HALIGN_LEFT));
    text->set_name("Text");
    text->set_vertical_alignment(VALIGN_TOP);
    text->set_autowrap_mode(TextLayout::WRAP_WORD_SMART);
    text->set_h_size_flags(SIZE_EXPAND_FILL);
    _text = text;
    set_process(true);
}

std::string CreditsPage::read_credits() const {
    std::string joined;
    for (const std::string& path : credit_files) {
        const auto file = ResourceLoader::data_root() / path;
        std::error_code error;
        // The error_code overload reports a failed query as "not a regular file" instead of
        // throwing, so one bad entry does not lose the other texts.
        if (path.empty() || !std::filesystem::is_regular_file(file, error)) continue;
        std::string text;
        if (!ResourceLoader::read_file(file, text, "CreditsPage")) continue;
        if (!joined.empty()) joined += "\n\n";
        joined += trimmed(text);
    }
    // Files that hold only whitespace trim to nothing, so a list of such files ends here too.
    if (joined.empty()) return TranslationServer::instance().translate(MISSING_KEY);
    return joined + "\n";
}

void CreditsPage::_on_open() {
    if (_text) _text->set_text(read_credits());
    _position = 0.0;
    _wait = 0.0;
    if (_scroll) _scroll->set_scroll_vertical(0.0f);
}

void CreditsPage::_process(double delta) {
    ScrollContainer* scroll = _scroll.get();
    if (scroll == nullptr || !is_visible_in_tree()) return;
    if (_wait > 0.0) {
        _wait -= delta;
        // Follows whatever the wheel, a finger or a key did to the container. Without this the
        // first frame after the pause would jump back to the old automatic offset.
        _position = scroll->scroll_vertical();
        return;
    }
    // The sum keeps its fractions and only the shown offset is floored. At 12 px/s a frame of 1/60
    // s adds 0.2 px, so the text moves one pixel about every five frames; adding to the floored
    // offset would never get past 0.
    _position += scroll_speed * delta;
    scroll->set_scroll_vertical(std::floor(static_cast<float>(_position)));
}

void CreditsPage::_input(InputEvent& event) {
    ScrollContainer* scroll = _scroll.get();
    const Input* map = input();
    if (scroll == nullptr || map == nullptr || !is_visible_in_tree()) return;
    const bool down = map->is_action_pressed_event(event, "ui_down", true);
    const bool up = !down && map->is_action_pressed_event(event, "ui_up", true);
    if (down || up) {
        // _position is left alone here: with a positive manual_pause, the next _process copies the
        // new offset into it.
        scroll->set_scroll_vertical(scroll->scroll_vertical() +
                                    (down ? manual_step : -manual_step));
        _wait = manual_pause;
        event.set_handled();
        return;
    }
    // Left to the scroll area, which scrolls by them.
    if (event.is<DragEvent>() || event.is<MouseButtonEvent>()) _wait = manual_pause;
}

}  // namespace tarvik
