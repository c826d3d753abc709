/*
 * Sizes and draws the mark beside a toggle's text. Both hooks pick the icon by the same pressed
 * test, so the space reserved matches what is drawn.
 */
#include "engine/ui/check_button.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace tarvik {

CheckButton::CheckButton() {
    set_toggle_mode(true);
}

CheckButton::CheckButton(std::string text) : CheckButton() {
    set_text(std::move(text));
}

Vector2 CheckButton::_extra_content_size() {
    const std::shared_ptr<Texture>& icon = is_pressed() ? checked_icon : unchecked_icon;
    // The box stands in per state: with just checked_icon set, the unpressed button still shows
    // the theme-sized box.
    if (icon) return icon->size();
    const auto side = static_cast<float>(theme_constant("check_size"));
    return {side, side};
}

void CheckButton::_draw_extra(Canvas& canvas, const Rect2& content) {
    const Vector2 box = _extra_content_size();
    const Vector2 at{content.position.x,
                     content.position.y + std::floor((content.size.y - box.y) / 2)};
    const std::shared_ptr<Texture>& icon = is_pressed() ? checked_icon : unchecked_icon;
    if (icon) {
        canvas.draw_texture(*icon, at);
        return;
    }
    const Color frame = _state_font_color();
    canvas.draw_rect({at, box}, frame, false);
    if (is_pressed()) {
        // A check_size of 16 leaves a 12-pixel fill, inset 2 pixels on each side.
        canvas.draw_rect({at + Vector2{2, 2}, box - Vector2{4, 4}}, theme_color("check_color"));
    }
}

}  // namespace tarvik
