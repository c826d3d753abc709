/*
 * The field keeps its text as UTF-8 in _text and its caret as a character index; edits decode the
 * text, change the characters and encode them back. _gui_input is the entry point: a left click
 * places the caret, text events go to insert_text_at_caret and pressed keys to _handle_key. Edits
 * made there end in _changed, which queues a layout and emits text_changed. The caret must stay
 * between 0 and the character count, because erasing uses it as an index.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/text/font.h"
#include "engine/text/utf8_decoder.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/text_layout.h"

namespace tarvik {

namespace {

std::string encode(const std::u32string& chars) {
    std::string out;
    for (const char32_t c : chars) Utf8Decoder::append(out, c);
    return out;
}

bool is_control_char(char32_t c) {
    // Newline and tab fall in this range too, so text that is set or inserted stays on one line.
    return c < 0x20 || c == 0x7F;
}

/// Keys that type a character: while the field has the focus they belong to it, so that a
/// letter never also reaches the game (a shortcut, the pause key).
bool is_typing_key(Key key) {
    const auto code = static_cast<uint16_t>(key);
    // Both range tests depend on the order of the Key enum: a key placed between A and SLASH, or
    // between KP_DIVIDE and KP_PERIOD, counts as typing unless it is excluded by name.
    const bool main_block = code >= static_cast<uint16_t>(Key::A) &&
                            code <= static_cast<uint16_t>(Key::SLASH) && key != Key::ESCAPE &&
                            key != Key::TAB && key != Key::ENTER;
    const bool keypad = code >= static_cast<uint16_t>(Key::KP_DIVIDE) &&
                        code <= static_cast<uint16_t>(Key::KP_PERIOD) && key != Key::KP_ENTER;
    return main_block || keypad;
}

}  // namespace

LineEdit::LineEdit() {
    set_focus_mode(FOCUS_ALL);
}

void LineEdit::bind(ClassBuilder<LineEdit>& b) {
    b.property("text", &LineEdit::text, &LineEdit::set_text)
        .property("placeholder_text", &LineEdit::placeholder_text, &LineEdit::set_placeholder_text)
        .property("max_length", &LineEdit::max_length, &LineEdit::set_max_length)
        .property("alignment", &LineEdit::alignment, &LineEdit::set_alignment)
        .property("editable", &LineEdit::is_editable, &LineEdit::set_editable);
}

int LineEdit::length() const {
    return static_cast<int>(Utf8Decoder::decode(_text).size());
}

void LineEdit::set_text(const std::string& text) {
    std::u32string chars = Utf8Decoder::decode(text);
    std::erase_if(chars, is_control_char);
    if (_max_length > 0 && chars.size() > static_cast<size_t>(_max_length)) {
        chars.resize(static_cast<size_t>(_max_length));
    }
    _text = encode(chars);
    // Shorter text pulls the caret back to its end: caret 8 with a new text of 5 characters
    // becomes 5.
    _caret = std::min(_caret, static_cast<int>(chars.size()));
    queue_layout();
}

void LineEdit::set_placeholder_text(const std::string& text) {
    _placeholder = text;
    _translation_changed();
    queue_layout();
}

void LineEdit::_translation_changed() {
    _placeholder_shown = tr(_placeholder);
}

void LineEdit::set_max_length(int length) {
    _max_length = std::max(0, length);
    // Passing the current text through set_text cuts it to the new limit, without emitting
    // text_changed.
    set_text(_text);
}

void LineEdit::set_alignment(int alignment) {
    _alignment =
        std::clamp(alignment, static_cast<int>(HALIGN_LEFT), static_cast<int>(HALIGN_RIGHT));
}

void LineEdit::set_editable(bool editable) {
    _editable = editable;
    // Text input is otherwise switched when the focus changes, so a focused field has to apply the
    // new state itself.
    if (has_focus()) _focus_changed(true);
}

void LineEdit::set_caret_column(int column) {
    _caret = std::clamp(column, 0, length());
}

void LineEdit::insert_text_at_caret(const std::string& text) {
    std::u32string chars = Utf8Decoder::decode(_text);
    std::u32string typed = Utf8Decoder::decode(text);
    std::erase_if(typed, is_control_char);
    if (_max_length > 0) {
        // The inner min keeps the unsigned subtraction from wrapping around. With a limit of 10
        // and 8 characters present, room is 2, and typing "abc" inserts "ab".
        const size_t room = static_cast<size_t>(_max_length) -
                            std::min(chars.size(), static_cast<size_t>(_max_length));
        if (typed.size() > room) typed.resize(room);
    }
    if (typed.empty()) return;
    const auto at = static_cast<size_t>(std::clamp(_caret, 0, static_cast<int>(chars.size())));
    chars.insert(at, typed);
    _text = encode(chars);
    // Moved before _changed, so that text_changed listeners already see the caret behind the
    // inserted text.
    _caret = static_cast<int>(at + typed.size());
    _changed();
}

void LineEdit::_changed() {
    queue_layout();
    text_changed.emit(_text);
}

// Returns whether the field claims the key, not whether the text changed: Backspace at column 0
// edits nothing but still returns true, so _gui_input marks it handled and it goes no further.
bool LineEdit::_handle_key(const KeyEvent& key) {
    std::u32string chars = Utf8Decoder::decode(_text);
    const int n = static_cast<int>(chars.size());
    switch (key.key) {
        case Key::BACKSPACE:
            if (_caret > 0) {
                chars.erase(static_cast<size_t>(_caret - 1), 1);
                --_caret;
                _text = encode(chars);
                _changed();
            }
            return true;
        case Key::DELETE:
            if (_caret < n) {
                // The caret keeps its index, as the following character moves into the gap.
                chars.erase(static_cast<size_t>(_caret), 1);
                _text = encode(chars);
                _changed();
            }
            return true;
        case Key::LEFT:
            _caret = std::max(0, _caret - 1);
            return true;
        case Key::RIGHT:
            _caret = std::min(n, _caret + 1);
            return true;
        case Key::HOME:
            _caret = 0;
            return true;
        case Key::END:
            _caret = n;
            return true;
        case Key::ENTER:
        case Key::KP_ENTER:
            // Holding Enter down submits once; the repeats are still claimed.
            if (!key.echo) text_submitted.emit(_text);
            return true;
        default:
            // Nothing is inserted here, since the characters arrive as text events. With Ctrl, Alt
            // or Meta held the key is not claimed, which leaves shortcuts to later stages.
            return (key.modifiers & (MODIFIER_CTRL | MODIFIER_ALT | MODIFIER_META)) == 0 &&
                   is_typing_key(key.key);
    }
}

void LineEdit::_gui_input(InputEvent& event) {
    // Comes before the editable check, so a click also moves the caret in a read-only field.
    if (const auto* mouse = event.as<MouseButtonEvent>();
        mouse != nullptr && mouse->pressed && mouse->button == MouseButton::LEFT) {
        // The caret goes to the character boundary nearest the click.
        const auto font = theme_font("font");
        const int size = theme_font_size("font_size");
        const std::u32string chars = Utf8Decoder::decode(_text);
        const Rect2 content = theme_stylebox("normal")->content_rect({{}, this->size()});
        const float start = font ? _text_x(TextLayout::width_of(*font, size, _text), content) : 0;
        int best = 0;
        float best_distance = std::abs(event.position().x - start);
        // Measures whole prefixes, as _draw_control does for the caret, so both agree on where a
        // boundary lies. With boundaries at 0, 10 and 20, a click at 14 picks column 1; at 15 the
        // strict comparison keeps the earlier boundary, again 1. Without a font the caret goes to
        // 0.
        for (size_t i = 1; font && i <= chars.size(); ++i) {
            const float x = start + TextLayout::width_of(*font, size, encode(chars.substr(0, i)));
            if (std::abs(event.position().x - x) < best_distance) {
                best_distance = std::abs(event.position().x - x);
                best = static_cast<int>(i);
            }
        }
        _caret = best;
        event.set_handled();
        return;
    }
    if (!_editable) return;
    if (const auto* text = event.as<TextEvent>()) {
        insert_text_at_caret(text->text);
        event.set_handled();
        return;
    }
    if (const auto* key = event.as<KeyEvent>(); key != nullptr && key->pressed) {
        if (_handle_key(*key)) event.set_handled();
    }
}

void LineEdit::_focus_changed(bool focused) {
    if (GuiRouter* r = router()) r->input().set_text_input_active(focused && _editable);
}

// For content starting at 4 and 100 wide, text 30 wide starts at 4 when left-aligned, 39 when
// centred and 74 when right-aligned. Clicks and drawing both use this, so they must pass the same
// content rectangle.
float LineEdit::_text_x(float text_width, const Rect2& content) const {
    if (_alignment == HALIGN_CENTER)
        return content.position.x + std::floor((content.size.x - text_width) / 2);
    if (_alignment == HALIGN_RIGHT) return content.end().x - text_width;
    return content.position.x;
}

Vector2 LineEdit::_minimum_size() {
    const auto font = theme_font("font");
    const int size = theme_font_size("font_size");
    Vector2 min;
    if (font) {
        // The width is a multiple of the letter M and ignores the actual text, so typing does not
        // resize the field: an M of 10 and a constant of 4 ask for 40 plus the style box's own
        // minimum.
        min = {TextLayout::width_of(*font, size, "M") *
                   static_cast<float>(theme_constant("minimum_character_width")),
               font->line_height(size)};
    }
    return min + theme_stylebox("normal")->minimum_size();
}

void LineEdit::_draw_control(Canvas& canvas) {
    const Rect2 box{{}, size()};
    theme_stylebox(_editable ? "normal" : "read_only")->draw(canvas, box);
    if (has_focus()) theme_stylebox("focus")->draw(canvas, box);
    const auto font = theme_font("font");
    if (!font) return;
    const Rect2 content = theme_stylebox("normal")->content_rect(box);
    TextStyle style;
    style.size = theme_font_size("font_size");
    const bool placeholder = _text.empty();
    const std::string& shown = placeholder ? _placeholder_shown : _text;
    style.color = theme_color(placeholder ? "font_placeholder_color" : "font_color");
    const float line_h = font->line_height(style.size);
    const float y = content.position.y + std::floor((content.size.y - line_h) / 2);
    const float x = _text_x(TextLayout::width_of(*font, style.size, shown), content);
    canvas.draw_string(*font, {x, y + font->ascent(style.size)}, shown, style);
    if (!has_focus() || !_editable) return;
    const std::u32string chars = Utf8Decoder::decode(_text);
    // With an empty text x belongs to the placeholder, but the caret goes where typed text would
    // begin. A width of 0 gives that place, which is the middle of the content when centred.
    const float text_x = placeholder ? _text_x(0, content) : x;
    const float caret_x =
        text_x + TextLayout::width_of(*font, style.size,
                                      encode(chars.substr(0, static_cast<size_t>(_caret))));
    canvas.draw_rect({caret_x, y, 1.0f, line_h}, theme_color("caret_color"));
}

}  // namespace tarvik
