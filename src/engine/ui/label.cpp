/*
 * Text passes through two forms here: set_text stores the raw string, and _translation_changed
 * derives _shown from it, which is what gets measured and drawn. _lines_for breaks _shown into
 * lines for a given width, and sizing, drawing and visible_lines all go through it and its
 * one-entry cache. Setters that can change the size queue a layout; the alignment setters do not,
 * since alignment only shifts lines at drawing time. Without a theme font there are no lines and
 * nothing is drawn.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/text/font.h"

namespace tarvik {

Label::Label() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

Label::Label(std::string text) : Label() {
    set_text(std::move(text));
}

void Label::bind(ClassBuilder<Label>& b) {
    b.property("text", &Label::text, &Label::set_text)
        .property("horizontal_alignment", &Label::horizontal_alignment,
                  &Label::set_horizontal_alignment)
        .property("vertical_alignment", &Label::vertical_alignment, &Label::set_vertical_alignment)
        .property("autowrap_mode", &Label::autowrap_mode, &Label::set_autowrap_mode)
        .property("max_lines_visible", &Label::max_lines_visible, &Label::set_max_lines_visible)
        .property("ellipsis", &Label::ellipsis, &Label::set_ellipsis)
        .property("clip_text", &Label::clip_text, &Label::set_clip_text);
}

void Label::set_text(std::string text) {
    // An equal string returns early, so setting the same text repeatedly forces no layout.
    if (text == _text) return;
    _text = std::move(text);
    _translation_changed();
    queue_layout();
}

void Label::_translation_changed() {
    _shown = tr(_text);
}

void Label::set_horizontal_alignment(int alignment) {
    _halign = std::clamp(alignment, static_cast<int>(HALIGN_LEFT), static_cast<int>(HALIGN_RIGHT));
}
void Label::set_vertical_alignment(int alignment) {
    _valign = std::clamp(alignment, static_cast<int>(VALIGN_TOP), static_cast<int>(VALIGN_BOTTOM));
}
void Label::set_autowrap_mode(int mode) {
    _wrap = std::clamp(mode, static_cast<int>(TextLayout::WRAP_OFF),
                       static_cast<int>(TextLayout::WRAP_WORD_SMART));
    queue_layout();
}
void Label::set_max_lines_visible(int lines) {
    _max_lines = lines;
    queue_layout();
}
void Label::set_ellipsis(bool on) {
    _ellipsis = on;
    queue_layout();
}
void Label::set_clip_text(bool clip) {
    _clip_text = clip;
    set_clip_contents(clip);
    // Clipping affects layout too: _minimum_size then reports a width of 0, so the label can be
    // made narrower than its text.
    queue_layout();
}

float Label::_line_height() {
    const auto font = theme_font("font");
    if (!font) return 0.0f;
    return font->line_height(theme_font_size("font_size")) +
           static_cast<float>(theme_constant("line_spacing"));
}

std::vector<std::string> Label::_lines_for(float width) {
    const auto font = theme_font("font");
    if (!font) return {};
    const int size = theme_font_size("font_size");
    LineCache& c = _cache;
    // The key holds what the lines depend on; line spacing is absent because it moves lines
    // without changing them. A new input to the wrapping must be added here and where the entry is
    // stored, or stale lines come back. The first call cannot match, as the cached font starts out
    // null.
    if (c.font == font && c.width == width && c.size == size && c.wrap == _wrap &&
        c.max_lines == _max_lines && c.ellipsis == _ellipsis && c.clip == _clip_text &&
        c.text == _shown) {
        return c.lines;
    }
    std::vector<std::string> lines =
        TextLayout::wrap(*font, size, _shown, width, static_cast<TextLayout::WrapMode>(_wrap));
    TextLayout::limit_lines(*font, size, lines, _max_lines, _ellipsis, width);
    // Runs after the line limit, so dropped lines are not measured here. A width of 0 skips this
    // step, which lets _minimum_size measure unwrapped lines in full.
    if (_ellipsis && (_clip_text || _wrap != TextLayout::WRAP_OFF) && width > 0.0f) {
        for (std::string& line : lines) line = TextLayout::ellipsize(*font, size, line, width);
    }
    c = {_shown, font, width, size, _wrap, _max_lines, _ellipsis, _clip_text, lines};
    return lines;
}

std::vector<std::string> Label::visible_lines() {
    return _lines_for(size().x);
}

Vector2 Label::_minimum_size() {
    const auto font = theme_font("font");
    if (!font || _shown.empty()) return {};
    const int size = theme_font_size("font_size");
    const bool wraps = _wrap != TextLayout::WRAP_OFF;
    // A wrapping label takes the width it is given and grows downward; its height follows
    // from the width of the last layout.
    const std::vector<std::string> lines = _lines_for(wraps ? this->size().x : 0.0f);
    float widest = 0.0f;
    for (const std::string& line : lines) {
        widest = std::max(widest, TextLayout::width_of(*font, size, line));
    }
    const float spacing = static_cast<float>(theme_constant("line_spacing"));
    // Spacing belongs between lines, so the one after the last is taken off: 3 lines with a font
    // height of 20 and a spacing of 4 give 3 * 24 - 4 = 68.
    const float height = static_cast<float>(lines.size()) * _line_height() - spacing;
    return {(wraps || _clip_text) ? 0.0f : std::ceil(widest), std::max(0.0f, height)};
}

void Label::_draw_control(Canvas& canvas) {
    const auto font = theme_font("font");
    if (!font || _shown.empty()) return;
    const Vector2 own = size();
    const std::vector<std::string> lines =
        _lines_for((_wrap != TextLayout::WRAP_OFF || (_clip_text && _ellipsis)) ? own.x : 0.0f);
    TextStyle style;
    style.size = theme_font_size("font_size");
    style.color = theme_color("font_color");
    style.outline_size = theme_constant("outline_size");
    style.outline_color = theme_color("font_outline_color");
    style.shadow_offset = {static_cast<float>(theme_constant("shadow_offset_x")),
                           static_cast<float>(theme_constant("shadow_offset_y"))};
    style.shadow_color = theme_color("font_shadow_color");
    const float line_h = _line_height();
    const float spacing = static_cast<float>(theme_constant("line_spacing"));
    const float total = static_cast<float>(lines.size()) * line_h - spacing;
    float y = 0.0f;
    // A label 100 high with 68 of text starts at 16. Text taller than the label gives a negative y
    // and sticks out at both ends.
    if (_valign == VALIGN_CENTER) y = std::floor((own.y - total) / 2);
    if (_valign == VALIGN_BOTTOM) y = own.y - total;
    const float ascent = font->ascent(style.size);
    for (const std::string& line : lines) {
        const float w = TextLayout::width_of(*font, style.size, line);
        float x = 0.0f;
        if (_halign == HALIGN_CENTER) x = std::floor((own.x - w) / 2);
        if (_halign == HALIGN_RIGHT) x = own.x - w;
        // y is the top of the line, and adding the ascent gives the baseline.
        canvas.draw_string(*font, {x, y + ascent}, line, style);
        y += line_h;
    }
}

}  // namespace tarvik
