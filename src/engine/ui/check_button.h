// CheckButton: a toggle button that draws a check box (or the theme's "checked" and
// "unchecked" icons) left of its text.
#pragma once

#include "engine/ui/button.h"

namespace tarvik {

class CheckButton : public Button {
    TARVIK_CLASS(CheckButton, Button)

public:
    CheckButton();
    explicit CheckButton(std::string text);

    /// Icons drawn in place of the plain box when set.
    std::shared_ptr<Texture> checked_icon;
    std::shared_ptr<Texture> unchecked_icon;

protected:
    Vector2 _extra_content_size() override;
    void _draw_extra(Canvas& canvas, const Rect2& content) override;
};

}  // namespace tarvik
